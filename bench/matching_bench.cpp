// The matching run (TFindMatches::FindMatches: three passes, the pass
// indexes, the comparisons and the results table) over a generated UK work
// table of 10,000 and 100,000 records, in both engine loadings:
//   matching/reuse_slots/<records>       the run's default
//   matching/every_comparison/<records>  the anchor generated for every
//                                        anchor step, the partner for every
//                                        comparison
//   matching/pass_indexes/<records>      building the three pass indexes
//                                        and dropping the last, alone
// The list comes from matching/matching_sample.h with the name, street and
// district lists of data/sources (surnames by their frequency, 400 postcode
// districts), 10% of the records a second record of an earlier person. The
// work table is loaded once per size (not timed). Counters: pairs stored,
// comparisons, Generate calls. Needs bin/DATUK; skipped without it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <filesystem>
#include <map>
#include <memory>

#include "enginehost/lorvex_control.h"
#include "enginehost/parameters.h"
#include "import/import_source.h"
#include "import/work_table.h"
#include "matching/find_matches.h"
#include "matching/matching_sample.h"
#include "tables/table.h"
#include "object/class_factory.h"
#include "services/scripted_prompt.h"
#include "services/status.h"

namespace {

using namespace twinsift;
using matching::TFindMatches;

QStringList readColumn(const char* file, int column, int every = 1, int limit = 1 << 30,
                       std::function<bool(const QStringList&)> keep = {}) {
  QStringList out;
  QFile f(QStringLiteral(TWINSIFT_SOURCE_DIR "/data/sources/") + QLatin1String(file));
  if (!f.open(QIODevice::ReadOnly)) return out;
  QTextStream in(&f);
  in.readLine();  // header
  for (int n = 0; !in.atEnd() && out.size() < limit; ++n) {
    const QStringList cells = in.readLine().split(QLatin1Char('\t'));
    if (n % every || (keep && !keep(cells))) continue;
    out << (column < 0 ? cells.mid(0, 2).join(QLatin1Char('\t')) : cells.value(column));
  }
  return out;
}

QString cased(const QString& upper) { return upper.left(1) + upper.mid(1).toLower(); }

matching::sample::SampleLists benchLists() {
  matching::sample::SampleLists l;
  l.maleForenames = readColumn("forenames_en.tsv", 0, 1, 400, [](const QStringList& c) { return c.value(1) == "M"; });
  l.femaleForenames = readColumn("forenames_en.tsv", 0, 1, 400, [](const QStringList& c) { return c.value(1) == "F"; });
  QFile f(QStringLiteral(TWINSIFT_SOURCE_DIR "/data/sources/surnames.tsv"));
  if (f.open(QIODevice::ReadOnly)) {
    QTextStream in(&f);
    in.readLine();
    std::uint64_t total = 0;
    while (!in.atEnd() && l.surnames.size() < 5000) {
      const QStringList c = in.readLine().split(QLatin1Char('\t'));
      l.surnames << cased(c.value(0));
      total += c.value(1).toULongLong();
      l.surnameTotals.push_back(total);
    }
  }
  QFile towns(QStringLiteral(TWINSIFT_SOURCE_DIR "/data/sources/uk_towns.txt"));
  if (towns.open(QIODevice::ReadOnly)) {
    QTextStream in(&towns);
    for (int n = 0; !in.atEnd(); ++n) {
      const QString t = in.readLine();
      if (n % 8 == 0) l.streets << t;  // street names taken from place names
    }
  }
  l.districts = readColumn("uk_postcode_districts.tsv", -1, 8, 400);
  return l;
}

// One work table per size, loaded once for the whole program.
struct Job {
  QTemporaryDir dir;
  services::ScriptedPrompt prompt;
  std::unique_ptr<services::TStatus> status;
  std::unique_ptr<TLorvexControl> host;
  std::unique_ptr<TParameters> params;
  std::unique_ptr<import::TWorkTable> work;
  import::ImportSource source;
  std::unique_ptr<matching::TResults> results;
  std::unique_ptr<TFindMatches> run;
};

std::filesystem::path dataFolder() { return std::filesystem::path(TWINSIFT_BIN_DIR) / "DATUK"; }

// Emptied at the end of main, while the engine's class factory still lives.
std::map<int, std::unique_ptr<Job>> jobs;

Job& jobFor(int records) {
  auto& j = jobs[records];
  if (j) return *j;
  j = std::make_unique<Job>();
  auto user = std::make_unique<QSettings>(j->dir.filePath("u.ini"), QSettings::IniFormat);
  user->setValue("matchlevel", "Person (contact)");
  user->setValue("minimumscore", 80);
  user->setValue("matchgender", 1);
  user->setValue("matchpremise", 0);
  user->setValue("optionsalways", 0);
  user->sync();
  j->status = std::make_unique<services::TStatus>(std::make_unique<services::SettingsStore>(
      std::move(user), std::make_unique<QSettings>(j->dir.filePath("m.ini"), QSettings::IniFormat)));
  j->host = std::make_unique<TLorvexControl>(lorvex::lorvex2_class_factory());
  j->host->InitialiseEngine(QString::fromStdString(dataFolder().string()));
  j->params = std::make_unique<TParameters>(j->prompt);
  j->params->Setup(j->host.get(), j->status.get());
  j->work = std::make_unique<import::TWorkTable>(j->dir.path());
  const import::TWorkTable* table = j->work.get();
  j->params->SetFieldLookup([table](const QString& name) { return table->HasField(name); });
  j->params->ApplyMatchingLevel();
  matching::sample::loadSample(*j->work, j->source, *j->host,
                               matching::sample::sampleUkRecords(records, 2026, 0.10, benchLists()),
                               j->dir.filePath("list.txt"));
  j->results = std::make_unique<matching::TResults>(j->dir.path());
  j->run = std::make_unique<TFindMatches>(j->prompt);
  j->run->Connect({j->results.get(), j->status.get(), j->host.get(), j->params.get(), j->work.get(), j->status.get(), &j->source});
  return *j;
}

void findMatches(benchmark::State& state, TFindMatches::EngineLoading loading) {
  if (!std::filesystem::exists(dataFolder() / "NAMES.DAT")) {
    state.SkipWithError(("no reference data in " + dataFolder().string()).c_str());
    return;
  }
  Job& j = jobFor(static_cast<int>(state.range(0)));
  j.run->SetEngineLoading(loading);
  int pairs = 0;
  for (auto _ : state) pairs = j.run->FindMatches();
  state.counters["pairs"] = pairs;
  state.counters["comparisons"] = static_cast<double>(j.run->Comparisons());
  state.counters["generates"] = static_cast<double>(j.run->GenerateCalls());
  state.counters["restores"] = static_cast<double>(j.run->Restores());
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void reuseSlots(benchmark::State& state) { findMatches(state, TFindMatches::EngineLoading::ReuseSlots); }
void everyComparison(benchmark::State& state) { findMatches(state, TFindMatches::EngineLoading::EveryComparison); }

// Every pass's keys read in one scan and sorted in memory, as a run does.
void passIndexes(benchmark::State& state) {
  if (!std::filesystem::exists(dataFolder() / "NAMES.DAT")) {
    state.SkipWithError(("no reference data in " + dataFolder().string()).c_str());
    return;
  }
  Job& j = jobFor(static_cast<int>(state.range(0)));
  j.work->OpenWorkTable1(tables::Table::Mode::Shared);
  j.params->ApplyMatchingLevel();
  for (auto _ : state) {
    j.run->ReadPassKeys();
  }
}

BENCHMARK(passIndexes)->Name("matching/pass_keys")->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(reuseSlots)->Name("matching/reuse_slots")->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(everyComparison)->Name("matching/every_comparison")->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  jobs.clear();
  return 0;
}
