// Reference data: how long indexing the five files of a data folder takes,
// and how many keyed lookups a second each table answers, for keys it holds
// and keys it does not.
//
// The data folders are looked for in $TWINSIFT_BENCH_DATA, then in this
// build's bin folder, then in build/bin of the source tree; a nationality
// whose folder is missing is skipped with a message.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "com/com.h"
#include "lorvexactivex.h"
#include "object/class_factory.h"
#include "refdata/reference_data.h"
#include "refdata/reference_records.h"

namespace {

using lorvex::KeyColumns;
using lorvex::ReferenceData;
using lorvex::ReferenceFileLayout;
using lorvex::TableSlot;

struct Folder {
  std::string nationality;
  std::string path;
};

std::vector<Folder> find_folders() {
  std::vector<std::string> roots;
  if (const char* env = std::getenv("TWINSIFT_BENCH_DATA")) roots.emplace_back(env);
  roots.emplace_back(TWINSIFT_BIN_DIR);
  roots.emplace_back(std::string(TWINSIFT_SOURCE_DIR) + "/build/bin");
  std::vector<Folder> found;
  for (const char* nationality : {"DATUK", "DATUS"}) {
    bool have = false;
    for (const auto& root : roots) {
      const std::filesystem::path p = std::filesystem::path(root) / nationality;
      if (std::filesystem::exists(p / "NAMES.DAT")) {
        found.push_back({nationality, p.string()});
        have = true;
        break;
      }
    }
    if (!have) std::fprintf(stderr, "%s not found (looked under $TWINSIFT_BENCH_DATA, %s, %s/build/bin): skipped\n",
                            nationality, TWINSIFT_BIN_DIR, TWINSIFT_SOURCE_DIR);
  }
  return found;
}

long peak_rss_kb() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The keys a file holds, read straight from its lines.
std::vector<std::string> keys_of(const std::string& path, KeyColumns k) {
  std::vector<std::string> keys;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line) && !line.empty() && line != "\r") {
    if (k.first < line.size()) keys.push_back(line.substr(k.first, k.last - k.first + 1u));
  }
  return keys;
}

void load_folder(benchmark::State& state, const Folder& folder) {
  ReferenceData data;
  std::size_t records = 0;
  for (auto _ : state) {
    const auto outcome = data.load(folder.path);
    if (outcome.status != lorvex::LoadStatus::kLoaded) {
      state.SkipWithError(std::string(outcome.message).c_str());
      return;
    }
    records = 0;
    for (std::size_t s = 0; s < 5; ++s) records += data.table(s).entry_count();
    benchmark::DoNotOptimize(records);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records));
  state.counters["records"] = static_cast<double>(records);
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

// Initialise through the engine object, as a host calls it: checking and
// indexing the five files, then the end-of-Initialise steps (matrices,
// minimum score). Each call builds new tables on the same object.
void initialise_folder(benchmark::State& state, const Folder& folder) {
  lorvex::ILorvex2* e = nullptr;
  if (lorvex::lorvex2_class_factory().CreateInstance(nullptr, lorvex::IID_ILorvex2, reinterpret_cast<void**>(&e)) !=
      com::S_OK) {
    state.SkipWithError("no engine object");
    return;
  }
  com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder.path).c_str());
  for (auto _ : state) {
    if (e->Initialise(&path, nullptr) != com::S_OK) {
      state.SkipWithError("Initialise failed");
      break;
    }
  }
  com::SysFreeString(path);
  e->Release();
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

struct TableUnderTest {
  const char* name;
  TableSlot slot;
  const ReferenceFileLayout* layout;
  std::size_t index;
};

constexpr TableUnderTest kTables[] = {
    {"NAMES", TableSlot::kNames, &lorvex::kNamesFile, 0},
    {"NAMES2", TableSlot::kNames2, &lorvex::kNames2File, 0},
    {"SURNAMES", TableSlot::kSurnames, &lorvex::kSurnamesFile, 0},
    {"MAILSORT4", TableSlot::kMailsort, &lorvex::kMailsortFile, 0},
    {"MAILSORT5", TableSlot::kMailsort, &lorvex::kMailsortFile, 1},
    {"TOWNS", TableSlot::kTowns, &lorvex::kTownsFile, 0},
};

// Lookups cycle through the keys in a shuffled order so that the tree is
// walked along different paths, as a stream of records does.
void lookups(benchmark::State& state, ReferenceData* data, TableUnderTest t, std::vector<std::string> keys,
             bool expect_found) {
  if (keys.empty()) {
    state.SkipWithError("no keys");
    return;
  }
  lorvex::KeyedFileTable& table = data->table(t.slot);
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    hits += table.lookup(keys[i], t.index) ? 1 : 0;
    benchmark::DoNotOptimize(table.record().data());
    if (++i == keys.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  const double hit_rate = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["hit_rate"] = hit_rate;
  if (expect_found ? hit_rate < 1.0 : hit_rate > 0.0) state.SkipWithError("keys did not behave as chosen");
}

std::vector<std::string> shuffled(std::vector<std::string> keys) {
  std::uint32_t seed = 2463534242u;
  for (std::size_t n = keys.size(); n > 1; --n) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    std::swap(keys[n - 1], keys[seed % n]);
  }
  return keys;
}

// Keys near the real ones that the table does not hold. The first
// character is the least significant digit of the code, so changing it keeps
// a miss's code among the real ones and its search path as long as a hit's.
std::vector<std::string> misses(lorvex::KeyedFileTable& table, std::size_t index, const std::vector<std::string>& hits) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < hits.size() && out.size() < 20000; ++i) {
    std::string k = hits[i];
    if (k.empty()) continue;
    for (char c : {'Q', 'X', 'Z', 'J', 'V'}) {
      k[0] = c;
      if (!table.lookup(k, index)) {
        out.push_back(k);
        break;
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<Folder> folders = find_folders();
  if (folders.empty()) {
    std::fprintf(stderr, "no reference data: build the data folders first (see bench/README.md)\n");
    return 0;
  }
  // The tables live for the whole run, as in the engine.
  std::vector<std::unique_ptr<ReferenceData>> loaded;
  for (const Folder& f : folders) {
    benchmark::RegisterBenchmark(("load/" + f.nationality).c_str(), load_folder, f)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("initialise/" + f.nationality).c_str(), initialise_folder, f)
        ->Unit(benchmark::kMillisecond);
    auto data = std::make_unique<ReferenceData>();
    const auto outcome = data->load(f.path);
    if (outcome.status != lorvex::LoadStatus::kLoaded) {
      std::fprintf(stderr, "%s: %s\n", f.path.c_str(), std::string(outcome.message).c_str());
      continue;
    }
    for (const TableUnderTest& t : kTables) {
      const std::string file = f.path + "/" + std::string(t.layout->file_name);
      auto hit_keys = shuffled(keys_of(file, t.layout->keys[t.index]));
      if (hit_keys.empty()) {  // DATUS has no mailsort districts
        std::fprintf(stderr, "%s holds no records: its lookups are skipped\n", file.c_str());
        continue;
      }
      auto miss_keys = misses(data->table(t.slot), t.index, hit_keys);
      const std::string base = "lookup/" + f.nationality + "/" + t.name;
      benchmark::RegisterBenchmark((base + "/hit").c_str(), lookups, data.get(), t, hit_keys, true);
      benchmark::RegisterBenchmark((base + "/miss").c_str(), lookups, data.get(), t, miss_keys, false);
    }
    loaded.push_back(std::move(data));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
