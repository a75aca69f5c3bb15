// Phonetic codes a second: SOUNDIT in both variants, Soundex and the plain
// code, over a mix of British and American surnames and forenames.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "keys/phonetic_code.h"
#include "object/settings.h"

namespace {

// Forty upper-case surnames and forenames, some with Mac, Mc or apostrophe forms; every benchmark
// codes the same list in the same order.
constexpr std::array<std::string_view, 40> kWords = {
    "SMITH",    "JONES",     "WILLIAMS",  "TAYLOR",   "BROWN",    "DAVIES",   "EVANS",     "WILSON",
    "THOMAS",   "JOHNSON",   "ROBERTS",   "ROBINSON", "THOMPSON", "WRIGHT",   "WALKER",    "WHITE",
    "EDWARDS",  "HUGHES",    "GREEN",     "HALL",     "MACDONALD", "MCKENZIE", "O'BRIEN",  "GARCIA",
    "RODRIGUEZ", "MARTINEZ", "HERNANDEZ", "SCHMIDT",  "MUELLER",  "KNIGHT",   "WRIGHTSON", "PHILLIPS",
    "JOHN",     "MARY",      "ELIZABETH", "CHRISTOPHER", "SIOBHAN", "GEORGE", "KATHERINE", "STEPHEN"};

// Each iteration codes one word into the same PhoneticCode and moves to the next, wrapping after
// the last, so the time is averaged over the whole list; items processed equal iterations, which
// gives words a second.
void code_words(benchmark::State& state, std::int16_t type, lorvex::CodeVariant variant) {
  lorvex::PhoneticCode out;
  std::size_t i = 0;
  for (auto _ : state) {
    lorvex::phonetic_code(type, kWords[i], variant, out);
    // Without this the call's unused result could let the compiler drop the coding.
    benchmark::DoNotOptimize(out);
    i = (i + 1) % kWords.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The four benchmarks differ only in code type and variant; Soundex and the plain code are timed
// in the key variant alone.
void BM_SounditKey(benchmark::State& s) { code_words(s, lorvex::kPhoneticSoundit, lorvex::CodeVariant::kKey); }
void BM_SounditComparison(benchmark::State& s) {
  code_words(s, lorvex::kPhoneticSoundit, lorvex::CodeVariant::kComparison);
}
void BM_Soundex(benchmark::State& s) { code_words(s, lorvex::kPhoneticSoundex, lorvex::CodeVariant::kKey); }
void BM_PlainCode(benchmark::State& s) { code_words(s, lorvex::kPhoneticNone, lorvex::CodeVariant::kKey); }

}  // namespace

BENCHMARK(BM_SounditKey)->Name("phonetic/SOUNDIT/key");
BENCHMARK(BM_SounditComparison)->Name("phonetic/SOUNDIT/comparison");
BENCHMARK(BM_Soundex)->Name("phonetic/SOUNDEX");
BENCHMARK(BM_PlainCode)->Name("phonetic/NONE");
