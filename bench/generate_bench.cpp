// Generate calls a second through the engine object, on a mix of UK
// records (names with titles, joint names, initials, a company line,
// addresses with postcodes, telephone numbers) with the reference data of
// bin/DATUK, and on a mix of US records (zips and states in the lines, PO
// box, suite, particles) with bin/DATUS; skipped with a message when the
// folder is missing.
//
// The object keeps the working copies of the last records it generated and
// copies one back when the same input comes again. So that every call of the
// mixes really generates, each call gives its record a telephone number of
// its own (1,024 numbers per record, more than the object keeps);
// generate/DATUK/uk_repeated runs the eight UK records as they are in slot 2
// (the slot whose records the object keeps), every call after the first
// eight answered from what the object keeps.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "com/com.h"
#include "lorvexactivex.h"
#include "object/class_factory.h"

namespace {

using lorvex::ILorvex2;

struct Record {
  const char16_t* addressee;
  const char16_t* address1;
  const char16_t* address2;
  const char16_t* address3;
  const char16_t* postcode;
  const char16_t* telephone;
};

constexpr std::array<Record, 8> kRecords = {{
    {u"Mr John Smith", u"12 High Street", u"Kings Heath", u"Birmingham", u"B14 7JZ", u"0121 444 1234"},
    {u"MRS M JONES", u"Flat 3", u"45 Park Road", u"Leeds", u"LS6 2AB", u""},
    {u"Dr. Jane A. Doe-Jones PhD", u"The Old Rectory", u"Church Lane", u"Little Snoring", u"NR21 0HX", u""},
    {u"Mr & Mrs J Smith", u"7 Argyle Street", u"Glasgow", u"", u"G2 8AD", u"0141 221 7000"},
    {u"Ronald Mac Donald", u"22 Victoria Avenue", u"Clifton", u"Bristol", u"bs81th", u""},
    {u"Acme Widgets Ltd", u"Unit 4 Trade Park", u"Reading", u"", u"RG1 5AQ", u"0118 958 1111"},
    {u"Elizabeth Thomas", u"9 Queen's Drive", u"Edinburgh", u"", u"EH8 8HG", u"0131 556 1234"},
    {u"Peter & Susan Taylor", u"5 Mill Lane", u"Cambridge", u"", u"CB2 1RX", u"01223 350000"},
}};

constexpr std::array<Record, 8> kUsRecords = {{
    {u"Mr John A Smith Jr", u"123 Main St", u"Springfield IL 62704-1234", u"", u"", u"(217) 555-0123"},
    {u"Ms Mary Johnson", u"Apt 4B", u"350 Fifth Avenue", u"New York NY 10118", u"", u""},
    {u"Robert & Linda Garcia", u"1600 Pennsylvania Avenue", u"Washington DC 20500", u"", u"", u"202 456 1111"},
    {u"Dr. James O'Connor MD", u"PO Box 1234", u"Springfield IL 62704", u"", u"", u""},
    {u"Acme Corporation", u"500 Industrial Blvd", u"Houston TX 77002", u"", u"", u"713-555-0199 ext 12"},
    {u"Mr John van der Berg", u"77 Sunset Blvd", u"Los Angeles CA 90028", u"", u"", u""},
    {u"Katherine Anne Wright", u"Suite 200, 1 Market Plaza", u"San Francisco CA 94105", u"", u"", u"415 555 0100"},
    {u"Estate of the late J Brown", u"12 Maple Ave", u"Portland OR 97205", u"", u"", u""},
}};

com::BSTR bstr(const char16_t* s) { return com::SysAllocString(s); }

constexpr std::size_t kNumbersPerRecord = 1024;

template <std::size_t N>
void generate_mix(benchmark::State& state, const char* data, const char* nationality,
                  const std::array<Record, N>& records, bool fresh = true) {
  const std::string folder = std::string(TWINSIFT_BIN_DIR) + "/" + data;
  if (!std::filesystem::exists(folder + "/NAMES.DAT")) {
    state.SkipWithError(("no reference data in " + folder).c_str());
    return;
  }
  ILorvex2* e = nullptr;
  lorvex::lorvex2_class_factory().CreateInstance(nullptr, lorvex::IID_ILorvex2, reinterpret_cast<void**>(&e));
  com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder).c_str());
  e->Initialise(&path, nullptr);
  com::SysFreeString(path);
  com::BSTR nat = com::SysAllocString(com::utf8_to_utf16(nationality).c_str());
  e->put_nationality_of_data(nat);
  com::SysFreeString(nat);
  if (!fresh) e->put_CurrentRecord(2);

  // The puts are part of what a host does per record, so they are timed too.
  std::vector<std::array<com::BSTR, 6>> values;
  for (std::size_t n = 0; n < (fresh ? kNumbersPerRecord : 1); ++n)
    for (const auto& r : records) {
      std::u16string telephone = r.telephone;
      if (fresh) {
        char digits[48];
        std::snprintf(digits, sizeof digits, "0%zu 55%04zu", 1000 + n, n);
        telephone = com::utf8_to_utf16(digits);
      }
      values.push_back({bstr(r.addressee), bstr(r.address1), bstr(r.address2), bstr(r.address3), bstr(r.postcode),
                        bstr(telephone.c_str())});
    }
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& v = values[i];
    e->WipeInputFields();
    e->put_Addressee(v[0]);
    e->put_Address1(v[1]);
    e->put_Address2(v[2]);
    e->put_Address3(v[3]);
    e->put_Postcode(v[4]);
    e->put_TelephoneNumber(v[5]);
    benchmark::DoNotOptimize(e->Generate());
    i = (i + 1) % values.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  for (auto& v : values)
    for (auto b : v) com::SysFreeString(b);
  e->Release();
}

}  // namespace

void BM_GenerateUk(benchmark::State& state) { generate_mix(state, "DATUK", "UK", kRecords); }
void BM_GenerateUs(benchmark::State& state) { generate_mix(state, "DATUS", "US", kUsRecords); }

void BM_GenerateUkRepeated(benchmark::State& state) { generate_mix(state, "DATUK", "UK", kRecords, false); }
BENCHMARK(BM_GenerateUk)->Name("generate/DATUK/uk_mix");
BENCHMARK(BM_GenerateUkRepeated)->Name("generate/DATUK/uk_repeated");
BENCHMARK(BM_GenerateUs)->Name("generate/DATUS/us_mix");
