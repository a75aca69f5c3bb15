#include "review/delete_matches.h"


#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "enginehost/parameters.h"
#include "import/work_table.h"
#include "matching/results.h"
#include "services/progress.h"
#include "tables/table.h"

namespace twinsift::review {
namespace {

// Rows marked, as a bit per row id: rows are numbered from 1 as they were
// appended, so the set of a million rows takes 125 KB.
class RowSet {
 public:
  explicit RowSet(qint64 rows) : bits_(static_cast<std::size_t>(std::max<qint64>(rows, 0)) + 1) {}
  void insert(qint64 row) {
    const auto i = static_cast<std::size_t>(row);
    if (i >= bits_.size()) bits_.resize(i + 1);
    bits_[i] = true;
  }
  bool contains(qint64 row) const {
    const auto i = static_cast<std::size_t>(row);
    return i < bits_.size() && bits_[i];
  }

 private:
  std::vector<bool> bits_;
};

const QString kMark = QStringLiteral("A");

QString uniqueRefIndex() { return QStringLiteral("UNIQUE_REF"); }
bool isSet(const QString& flag) { return !flag.trimmed().isEmpty(); }
bool isSet(std::string_view utf8) {
  return !utf8.empty() && isSet(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// The work table's rows by reference, read in one scan: every row's key in
// the UNIQUE_REF index, in the index's order, with its DELFLAG. `find`
// answers as a search of the index does (the first row whose key equals the
// reference's key), without asking the table once per pair.
class RowsByReference {
 public:
  RowsByReference(tables::Table& work, int delFlag)
      : expression_(work.indexExpression(uniqueRefIndex())), rows_(work.keyedRows({expression_.text()}, delFlag)) {}

  std::size_t size() const { return rows_.rowCount(); }
  qint64 rowId(std::uint32_t row) const { return rows_.rowId(row); }
  std::string_view delFlag(std::uint32_t row) const { return rows_.text(row); }

  std::optional<qint64> find(const QString& reference) const {
    const QByteArray key = expression_.partKey(0, reference).toUtf8();
    const std::string_view wanted(key.constData(), static_cast<std::size_t>(key.size()));
    // The first place whose key is not below the one wanted: among equal
    // keys the lowest row id, as the index search gives it.
    std::size_t low = 0, high = rows_.rowCount();
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (rows_.key(0, rows_.at(0, mid)) < wanted) low = mid + 1; else high = mid;
    }
    if (low == rows_.rowCount() || rows_.key(0, rows_.at(0, low)) != wanted) return std::nullopt;
    return rows_.rowId(rows_.at(0, low));
  }

 private:
  const tables::KeyExpression& expression_;
  tables::KeyedRows rows_;
};

}  // namespace

TDeleteMatches::TDeleteMatches(services::Prompt& prompt) : prompt_(prompt) {}

void TDeleteMatches::Connect(const JobContext& job) {
  results_ = job.results;
  progress_ = job.progress;
  engineHost_ = job.engineHost;
  parameters_ = job.parameters;
  workTable_ = job.workTable;
  ForgetTrial();
}

void TDeleteMatches::ForgetTrial() {
  lastTrialScore_ = 0;
  trialCount_ = 0;
}

int TDeleteMatches::Trial() {
  if (!workTable_ || !workTable_->WorkTable1() || !results_ || !results_->TblMatches()) return 0;
  const int count = pass(Mode::Trial);
  if (count > 0) {
    lastTrialScore_ = parameters_ ? parameters_->MinimumScore() : 0;
    trialCount_ = count;
  }
  return count;
}

int TDeleteMatches::GlobalDelete() {
  const QString caption = QLatin1String(kCaption);
  if (!workTable_ || !workTable_->WorkTable1()) {
    prompt_.message(QStringLiteral("Client table is not active."), caption, services::Prompt::Icon::Information);
    return kClientNotActiveOrNoMatches;
  }
  if (!results_ || !results_->TblMatches()) {
    prompt_.message(QStringLiteral("Matches table is not active."), caption, services::Prompt::Icon::Information);
    return kMatchesNotActive;
  }
  if (results_->TblMatches()->recordCount() == 0) {
    prompt_.message(QStringLiteral("There are no matches to delete."), caption, services::Prompt::Icon::Information);
    return kClientNotActiveOrNoMatches;
  }
  return pass(Mode::Deletion);
}

int TDeleteMatches::pass(Mode mode) {
  int score = parameters_ ? parameters_->MinimumScore() : 0;
  // The trial replaces the marks a copy would read; a deletion uses them
  // up. Either way no trial is valid afterwards unless this one sets it.
  const int trialScore = lastTrialScore_;
  lastTrialScore_ = 0;
  if (mode == Mode::Deletion) {
    const std::optional<int> asked =
        prompt_.number(QLatin1String(kCaption), QLatin1String(kScorePrompt), score, kLowestScore, kHighestScore, kScoreStep);
    if (!asked) return kCancelled;
    score = *asked;
  }
  beginStep(mode);
  if (mode == Mode::Deletion && score == trialScore && score >= 1) return copyTrial();
  return walkPairs(mode, score);
}

void TDeleteMatches::beginStep(Mode mode) {
  if (progress_) progress_->BeginStep(mode == Mode::Trial ? services::Step::Trial : services::Step::Deletion, 100, 0);
  lastPercent_ = -1;
}

bool TDeleteMatches::progress(qint64 done, qint64 total, int count) {
  const int percent = total > 0 ? static_cast<int>(100 * done / total) : 100;
  if (!progress_) return false;
  if (percent != lastPercent_) {
    progress_->StepDone(percent);
    progress_->RecordsDone(count);
  }
  lastPercent_ = percent;
  return progress_->StopRequested();
}

int TDeleteMatches::walkPairs(Mode mode, int score) {
  tables::Table& work = *workTable_->WorkTable1();
  tables::Table& pairs = *results_->TblMatches();
  const int delFlag = work.fieldIndex(QStringLiteral("DELFLAG"));
  const int trialFlag = work.fieldIndex(QStringLiteral("TDFLAG"));
  const int flag = mode == Mode::Trial ? trialFlag : delFlag;

  // The records marked before the walk, by row: those with DELFLAG set, and
  // in a deletion only those. The trial drops the marks of an earlier trial
  // on the way.
  const RowsByReference rows(work, delFlag);
  RowSet marked(work.recordCount());
  for (std::uint32_t i = 0; i < rows.size(); ++i)
    if (isSet(rows.delFlag(i))) marked.insert(rows.rowId(i));
  if (mode == Mode::Trial) {
    std::vector<qint64> earlier;
    for (const auto& [row, value] : work.nonEmpty(trialFlag))
      if (isSet(value)) earlier.push_back(row);
    work.setTexts(earlier, trialFlag, QString());
  }
  work.post();

  using matching::ResultsColumn;
  const qint64 total = pairs.recordCount();
  qint64 walked = 0;
  int count = 0;
  std::vector<qint64> toMark;
  // The pairs come in Ref1 order: a record's pairs follow each other, and its
  // row is searched once for all of them.
  QString lastRef1;
  bool searched = false;
  std::optional<qint64> keep;
  const std::vector<int> read = {matching::col(ResultsColumn::Ref1), matching::col(ResultsColumn::Ref2),
                                 matching::col(ResultsColumn::MatchScore), matching::col(ResultsColumn::DELFLAG),
                                 matching::col(ResultsColumn::TDFLAG)};
  for (tables::Cursor c = pairs.cursor(QStringLiteral("MatchRef"), read); !c.atEnd(); c.next()) {
    ++walked;
    const bool pairMarked = isSet(c.text(matching::col(ResultsColumn::DELFLAG))) ||
                            (mode == Mode::Trial && isSet(c.text(matching::col(ResultsColumn::TDFLAG))));
    if (c.integer(matching::col(ResultsColumn::MatchScore)) >= score && !pairMarked) {
      const QString ref1 = c.text(matching::col(ResultsColumn::Ref1));
      if (!searched || ref1 != lastRef1) {
        keep = rows.find(ref1);
        lastRef1 = ref1;
        searched = true;
      }
      if (keep && !marked.contains(*keep)) {
        const auto drop = rows.find(c.text(matching::col(ResultsColumn::Ref2)));
        if (drop && !marked.contains(*drop)) {
          marked.insert(*drop);
          toMark.push_back(*drop);
          ++count;
        }
      }
    }
    if (progress(walked, total, count)) break;
  }
  // The walk decides from `marked` alone; the flags are then written in row
  // order, so that each page of the table is written once, not once for
  // every record of it the pairs reach in their order.
  std::sort(toMark.begin(), toMark.end());
  work.setTexts(toMark, flag, kMark);
  work.post();
  return count;
}

int TDeleteMatches::copyTrial() {
  tables::Table& work = *workTable_->WorkTable1();
  const int delFlag = work.fieldIndex(QStringLiteral("DELFLAG"));
  const int trialFlag = work.fieldIndex(QStringLiteral("TDFLAG"));
  // Only the rows with a trial flag are read: in the order of the rows,
  // which is the order of their references.
  const std::vector<std::pair<qint64, QString>> flagged = work.nonEmpty(trialFlag);
  const auto total = static_cast<qint64>(flagged.size());
  qint64 walked = 0;
  int count = 0;
  // Decided first, then written together (in row order, as they come).
  std::vector<qint64> toMark;
  for (const auto& [row, value] : flagged) {
    ++walked;
    if (value == kMark) {
      toMark.push_back(row);
      ++count;
    }
    if (progress(walked, total, count)) break;
  }
  work.setTexts(toMark, delFlag, kMark);
  work.post();
  return count;
}

}  // namespace twinsift::review
