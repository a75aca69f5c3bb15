// Compare calls a second on realistic candidate pairs, with the reference
// data of bin/DATUK and each matching level set by the host's level rules.
//
// The records are the first 1,000 of samples/uk_sample.csv (the record
// generator's output: typing errors, nicknames, initials, joint names,
// households, neighbours, companies), each generated once through the
// engine object. Each record is paired with the next record of its cluster
// (a duplicate), of its household (a relative) and with a record 97 places
// on (a stranger); the three kinds are timed over together, in that mix.
//
// compare/DATUK/<level>: compare_records on the working copies, with the
//   engine object's settings, weights and matrices, the reference tables
//   loaded from the same folder and a work area of its own, which is what
//   Lorvex2::Compare runs after WipeResults; items are pairs.
// compare/DATUK/object: Lorvex2::Compare through ILorvex2 on one pair left
//   in the slots (a duplicate with a full address), the call a host makes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/com.h"
#include "compare/compare_records.h"
#include "enginehost/apply_matching_level.h"
#include "lorvexactivex.h"
#include "object/class_factory.h"
#include "object/lorvex2.h"
#include "refdata/reference_data.h"

namespace {

using lorvex::ILorvex2;

constexpr std::size_t kRecords = 1000;

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == ',') out.emplace_back();
    else if (c != '\r') out.back() += c;
  }
  return out;
}

void put(ILorvex2& e, com::HRESULT (COM_CALL ILorvex2::*setter)(com::BSTR), const std::string& value) {
  if (value.empty()) return;
  com::BSTR b = com::SysAllocString(com::utf8_to_utf16(value).c_str());
  (e.*setter)(b);
  com::SysFreeString(b);
}

// Generates one sample line in slot `slot`.
void generate(ILorvex2& e, std::int16_t slot, const std::vector<std::string>& f) {
  // Title,Forename,Surname,Company,Address 1,Address 2,Address 3,Town,County,Postcode,Telephone
  using S = com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR);
  static const S setters[] = {&ILorvex2::put_Prefix,   &ILorvex2::put_Forenames, &ILorvex2::put_Surname,
                              &ILorvex2::put_Company,  &ILorvex2::put_Address1,  &ILorvex2::put_Address2,
                              &ILorvex2::put_Address3, &ILorvex2::put_PostTown,  &ILorvex2::put_County,
                              &ILorvex2::put_Postcode, &ILorvex2::put_TelephoneNumber};
  e.put_CurrentRecord(slot);
  e.WipeInputFields();
  for (std::size_t i = 0; i < std::size(setters) && i < f.size(); ++i) put(e, setters[i], f[i]);
  e.Generate();
}

struct Sample {
  std::vector<lorvex::WorkingCopy> records;
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
};

// Reads and generates the sample records once; empty when a file is missing.
const Sample& sample(ILorvex2& e) {
  static Sample s;
  if (!s.records.empty()) return s;
  const std::string dir = std::string(TWINSIFT_SOURCE_DIR) + "/samples/";
  std::ifstream csv(dir + "uk_sample.csv"), clusters(dir + "uk_sample.clusters.csv");
  std::string line;
  if (!std::getline(csv, line) || !std::getline(clusters, line)) return s;
  std::vector<std::string> cluster_of, household_of;
  const auto& object = static_cast<const lorvex::Lorvex2&>(e);
  while (s.records.size() < kRecords && std::getline(csv, line)) {
    generate(e, 1, split(line));
    s.records.push_back(object.slot(1).Working);
    std::string c;
    std::getline(clusters, c);
    const auto f = split(c);  // Ref,Cluster,Household
    cluster_of.push_back(f.size() > 1 ? f[1] : "");
    household_of.push_back(f.size() > 2 ? f[2] : "");
  }
  const std::size_t n = s.records.size();
  std::map<std::string, std::size_t> last_in_cluster, last_in_household;
  for (std::size_t i = 0; i < n; ++i) {
    if (auto it = last_in_cluster.find(cluster_of[i]); it != last_in_cluster.end()) s.pairs.emplace_back(it->second, i);
    if (auto it = last_in_household.find(household_of[i]); it != last_in_household.end())
      s.pairs.emplace_back(it->second, i);
    last_in_cluster[cluster_of[i]] = i;
    last_in_household[household_of[i]] = i;
    s.pairs.emplace_back(i, (i + 97) % n);
  }
  return s;
}

ILorvex2* engine_on(const std::string& folder) {
  ILorvex2* e = nullptr;
  lorvex::lorvex2_class_factory().CreateInstance(nullptr, lorvex::IID_ILorvex2, reinterpret_cast<void**>(&e));
  com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder).c_str());
  e->Initialise(&path, nullptr);
  com::SysFreeString(path);
  return e;
}

void compare_pairs(benchmark::State& state, twinsift::MatchingLevel level) {
  const std::string folder = std::string(TWINSIFT_BIN_DIR) + "/DATUK";
  if (!std::filesystem::exists(folder + "/NAMES.DAT")) {
    state.SkipWithError(("no reference data in " + folder).c_str());
    return;
  }
  ILorvex2* e = engine_on(folder);
  twinsift::apply_level_with_defaults(*e, level, twinsift::PostcodeField::Postcode);
  const Sample& s = sample(*e);
  if (s.pairs.empty()) {
    state.SkipWithError("no samples/uk_sample.csv");
    e->Release();
    return;
  }
  auto& object = static_cast<lorvex::Lorvex2&>(*e);
  // The work area and tables as the object hands them to Compare; the
  // workspace is large, so it lives on the heap as it does in the object.
  auto workspace = std::make_unique<lorvex::CompareWorkspace>();
  auto reference = std::make_unique<lorvex::ReferenceData>();
  reference->load(folder);
  const lorvex::CompareTables tables{object.settings().comparison, object.weights(), object.name_matrix(),
                                     object.company_matrix(), *reference};
  lorvex::ResultsBlock results{};
  std::size_t i = 0;
  std::int64_t scored = 0;
  for (auto _ : state) {
    const auto& [a, b] = s.pairs[i];
    scored += lorvex::compare_records(s.records[a], s.records[b], tables, *workspace, results) ? 1 : 0;
    benchmark::DoNotOptimize(results);
    if (++i == s.pairs.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["pairs"] = static_cast<double>(s.pairs.size());
  benchmark::DoNotOptimize(scored);
  e->Release();
}

void BM_CompareObject(benchmark::State& state) {
  const std::string folder = std::string(TWINSIFT_BIN_DIR) + "/DATUK";
  if (!std::filesystem::exists(folder + "/NAMES.DAT")) {
    state.SkipWithError(("no reference data in " + folder).c_str());
    return;
  }
  ILorvex2* e = engine_on(folder);
  twinsift::apply_level_with_defaults(*e, twinsift::MatchingLevel::Person, twinsift::PostcodeField::Postcode);
  generate(*e, 1, split("Mr,John,Smith,,12 High Street,Harborne,,BIRMINGHAM,West Midlands,B17 9NP,0121 444 1234"));
  generate(*e, 2, split("Mr,Jon,Smyth,,12 High St,Harborne,,Birmingham,,B17 9NP,"));
  for (auto _ : state) benchmark::DoNotOptimize(e->Compare());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  e->Release();
}

}  // namespace

BENCHMARK_CAPTURE(compare_pairs, person, twinsift::MatchingLevel::Person)->Name("compare/DATUK/person");
BENCHMARK_CAPTURE(compare_pairs, family, twinsift::MatchingLevel::Family)->Name("compare/DATUK/family");
BENCHMARK_CAPTURE(compare_pairs, household, twinsift::MatchingLevel::Household)->Name("compare/DATUK/household");
BENCHMARK_CAPTURE(compare_pairs, company, twinsift::MatchingLevel::Company)->Name("compare/DATUK/company");
BENCHMARK(BM_CompareObject)->Name("compare/DATUK/object");
