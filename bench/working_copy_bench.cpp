// Saved working copies (ILorvexWorkingCopy): strings saved and restored a
// second, and their sizes, on the sample records generated once each.
//
// The records are those of samples/uk_sample.csv with bin/DATUK and of
// samples/us_sample.csv with bin/DATUS (nationality US), all 3,000 of each
// (the record generator's output for seed 1); $TWINSIFT_BENCH_SAMPLES names
// another folder holding a uk_sample.csv and a us_sample.csv of the same
// columns, such as larger make_records files. UK records are put as Prefix,
// Forenames, Surname, Company, Address1 to Address3, PostTown, County,
// Postcode and TelephoneNumber; US records as Addressee, Company, Address1,
// Address2, PostTown, State, Zipcode and TelephoneNumber. Each record is
// generated in slot 1 and saved once, before timing; the counters give the
// strings' shortest, mean, median, 99th-percentile and longest length in
// bytes over the file.
//
// working_copy/<folder>/save: save_working_copy over the first 256
//   generated working copies in turn (1.1 MB, which stays in the cache, as
//   a record a host saves just after Generate does), into one buffer of
//   kWorkingCopyMaxBytes: what SaveWorkingCopy runs once the settings'
//   identity is known.
// working_copy/<folder>/save_object: SaveWorkingCopy through the interface
//   on the record in slot 1, the call a host makes.
// working_copy/<folder>/restore: RestoreWorkingCopy through the interface,
//   every saved string of the file in turn into slot 2.
// Compare them with generate/<folder>/..._mix (generate_bench.cpp), which
// is what a restore replaces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "com/com.h"
#include "lorvexactivex.h"
#include "object/class_factory.h"
#include "object/lorvex2.h"
#include "object/working_copy_codec.h"

namespace {

using lorvex::ILorvex2;
using Setter = com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR);

constexpr std::size_t kKeptWorkingCopies = 256;

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == ',') out.emplace_back();
    else if (c != '\r') out.back() += c;
  }
  return out;
}

struct Nationality {
  const char* folder;
  const char* name;
  const char* file;
  std::vector<Setter> setters;  // one per column of the file
};

const Nationality kUk{"DATUK",
                      "UK",
                      "uk_sample.csv",
                      // Title,Forename,Surname,Company,Address 1,Address 2,Address 3,Town,County,Postcode,Telephone
                      {&ILorvex2::put_Prefix, &ILorvex2::put_Forenames, &ILorvex2::put_Surname, &ILorvex2::put_Company,
                       &ILorvex2::put_Address1, &ILorvex2::put_Address2, &ILorvex2::put_Address3,
                       &ILorvex2::put_PostTown, &ILorvex2::put_County, &ILorvex2::put_Postcode,
                       &ILorvex2::put_TelephoneNumber}};
const Nationality kUs{"DATUS",
                      "US",
                      "us_sample.csv",
                      // Name,Company,Address,Address 2,City,State,Zip,Phone
                      {&ILorvex2::put_Addressee, &ILorvex2::put_Company, &ILorvex2::put_Address1,
                       &ILorvex2::put_Address2, &ILorvex2::put_PostTown, &ILorvex2::put_State, &ILorvex2::put_Zipcode,
                       &ILorvex2::put_TelephoneNumber}};

struct Saved {
  ILorvex2* engine = nullptr;
  std::vector<lorvex::WorkingCopy> working;  // the first kKeptWorkingCopies
  std::vector<std::vector<std::uint8_t>> strings;
  std::size_t shortest = 0, longest = 0, total = 0, median = 0, p99 = 0;
};

// The engine on the nationality's folder and its file's records, generated
// and saved; null engine when the folder or the file is missing.
Saved& saved(const Nationality& n) {
  static Saved uk, us;
  Saved& s = &n == &kUk ? uk : us;
  if (s.engine) return s;
  const std::string folder = std::string(TWINSIFT_BIN_DIR) + "/" + n.folder;
  const char* samples = std::getenv("TWINSIFT_BENCH_SAMPLES");
  std::ifstream csv((samples ? std::string(samples) : std::string(TWINSIFT_SOURCE_DIR) + "/samples") + "/" + n.file);
  std::string line;
  if (!std::filesystem::exists(folder + "/NAMES.DAT") || !std::getline(csv, line)) return s;
  ILorvex2* e = nullptr;
  lorvex::lorvex2_class_factory().CreateInstance(nullptr, lorvex::IID_ILorvex2, reinterpret_cast<void**>(&e));
  com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder).c_str());
  e->Initialise(&path, nullptr);
  com::SysFreeString(path);
  com::BSTR nationality = com::SysAllocString(com::utf8_to_utf16(n.name).c_str());
  e->put_nationality_of_data(nationality);
  com::SysFreeString(nationality);
  lorvex::ILorvexWorkingCopy* w = nullptr;
  e->QueryInterface(lorvex::IID_ILorvexWorkingCopy, reinterpret_cast<void**>(&w));
  const auto& object = static_cast<const lorvex::Lorvex2&>(*e);
  std::vector<std::uint8_t> buffer(lorvex::kWorkingCopyMaxBytes);
  s.shortest = lorvex::kWorkingCopyMaxBytes;
  while (std::getline(csv, line)) {
    const auto fields = split(line);
    e->WipeInputFields();
    for (std::size_t i = 0; i < n.setters.size() && i < fields.size(); ++i) {
      if (fields[i].empty()) continue;
      com::BSTR b = com::SysAllocString(com::utf8_to_utf16(fields[i]).c_str());
      (e->*n.setters[i])(b);
      com::SysFreeString(b);
    }
    e->Generate();
    std::uint32_t length = 0;
    w->SaveWorkingCopy(buffer.data(), lorvex::kWorkingCopyMaxBytes, &length);
    s.strings.emplace_back(buffer.begin(), buffer.begin() + length);
    if (s.working.size() < kKeptWorkingCopies) s.working.push_back(object.slot(1).Working);
    s.shortest = std::min<std::size_t>(s.shortest, length);
    s.longest = std::max<std::size_t>(s.longest, length);
    s.total += length;
  }
  w->Release();
  std::vector<std::size_t> lengths;
  for (const auto& b : s.strings) lengths.push_back(b.size());
  std::sort(lengths.begin(), lengths.end());
  if (!lengths.empty()) {
    s.median = lengths[lengths.size() / 2];
    s.p99 = lengths[lengths.size() * 99 / 100];
  }
  s.engine = e;
  return s;
}

bool ready(benchmark::State& state, const Saved& s, const Nationality& n) {
  if (s.engine && !s.strings.empty()) return true;
  state.SkipWithError((std::string("no reference data ") + n.folder + " or no " + n.file).c_str());
  return false;
}

void sizes(benchmark::State& state, const Saved& s) {
  state.counters["bytes_min"] = static_cast<double>(s.shortest);
  state.counters["bytes_mean"] = static_cast<double>(s.total) / static_cast<double>(s.strings.size());
  state.counters["bytes_median"] = static_cast<double>(s.median);
  state.counters["bytes_p99"] = static_cast<double>(s.p99);
  state.counters["bytes_max"] = static_cast<double>(s.longest);
  state.counters["records"] = static_cast<double>(s.strings.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

lorvex::WorkingCopyIdentity identity_of(const std::vector<std::uint8_t>& b) {
  auto word = [&b](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(b[at + k]) << (8 * k);
    return v;
  };
  return {word(1), word(5)};
}

void save(benchmark::State& state, const Nationality& n) {
  Saved& s = saved(n);
  if (!ready(state, s, n)) return;
  const lorvex::WorkingCopyIdentity id = identity_of(s.strings.front());
  std::vector<std::uint8_t> buffer(lorvex::kWorkingCopyMaxBytes);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lorvex::save_working_copy(s.working[i], id, buffer.data(), buffer.size()));
    benchmark::ClobberMemory();
    if (++i == s.working.size()) i = 0;
  }
  sizes(state, s);
}

void save_object(benchmark::State& state, const Nationality& n) {
  Saved& s = saved(n);
  if (!ready(state, s, n)) return;
  lorvex::ILorvexWorkingCopy* w = nullptr;
  s.engine->QueryInterface(lorvex::IID_ILorvexWorkingCopy, reinterpret_cast<void**>(&w));
  s.engine->put_CurrentRecord(1);
  std::vector<std::uint8_t> buffer(lorvex::kWorkingCopyMaxBytes);
  std::uint32_t length = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(w->SaveWorkingCopy(buffer.data(), lorvex::kWorkingCopyMaxBytes, &length));
    benchmark::ClobberMemory();
  }
  w->Release();
  sizes(state, s);
}

void restore(benchmark::State& state, const Nationality& n) {
  Saved& s = saved(n);
  if (!ready(state, s, n)) return;
  lorvex::ILorvexWorkingCopy* w = nullptr;
  s.engine->QueryInterface(lorvex::IID_ILorvexWorkingCopy, reinterpret_cast<void**>(&w));
  s.engine->put_CurrentRecord(2);
  std::size_t i = 0;
  std::int64_t refused = 0;
  for (auto _ : state) {
    const auto& b = s.strings[i];
    refused += w->RestoreWorkingCopy(b.data(), static_cast<std::uint32_t>(b.size())) != com::S_OK;
    if (++i == s.strings.size()) i = 0;
  }
  if (refused) state.SkipWithError("a saved string was refused");
  s.engine->put_CurrentRecord(1);
  w->Release();
  sizes(state, s);
}

}  // namespace

void BM_SaveUk(benchmark::State& state) { save(state, kUk); }
void BM_SaveObjectUk(benchmark::State& state) { save_object(state, kUk); }
void BM_RestoreUk(benchmark::State& state) { restore(state, kUk); }
void BM_SaveUs(benchmark::State& state) { save(state, kUs); }
void BM_SaveObjectUs(benchmark::State& state) { save_object(state, kUs); }
void BM_RestoreUs(benchmark::State& state) { restore(state, kUs); }
BENCHMARK(BM_SaveUk)->Name("working_copy/DATUK/save");
BENCHMARK(BM_SaveObjectUk)->Name("working_copy/DATUK/save_object");
BENCHMARK(BM_RestoreUk)->Name("working_copy/DATUK/restore");
BENCHMARK(BM_SaveUs)->Name("working_copy/DATUS/save");
BENCHMARK(BM_SaveObjectUs)->Name("working_copy/DATUS/save_object");
BENCHMARK(BM_RestoreUs)->Name("working_copy/DATUS/restore");
