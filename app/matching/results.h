// TResults: owner of the results table MATCHES, one row per pair of work
// table records that a matching run found to score at least the minimum.
//
// The file is MATCHES.db in the per-user work folder. CreateResultsTable
// builds it anew at the start of every matching run, with the indexes
// MatchScore, Ref1, Ref2 and MatchRef ("Ref1 + Ref2"). The run then opens it
// exclusively (OpenForRun), tests pairs through MatchRef (HasPair), appends
// them (AppendPair) and ends with FinishRun (a stopped run too: the pairs
// stored so far are kept), which leaves the table complete and open shared
// for the inspector, the global delete and the reports.
//
// During a run the table has no indexes: the pairs are appended without
// them, and FinishRun builds all four at once. HasPair answers from memory:
// the MatchRef keys of the pairs appended since OpenForRun are kept in a
// hash set, so its answer is exactly what a search of the MatchRef index
// would give. A key whose two parts are all digits (as the work table's
// UNIQUE_REFs always are) is kept as its two numbers, 16 bytes; any other
// as its text, about a hundred bytes.
//
// The job controller creates the one instance and frees it. User-interface
// thread only. Table-layer errors (tables::TableError) are not caught here.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "matching/number_pair_set.h"
#include "tables/table.h"

namespace twinsift::matching {

// The widths of the key name and the key value a pair is stored with.
inline constexpr int kIndexNameWidth = 50;
inline constexpr int kIndexValWidth = 20;

// Column positions in the results table.
enum class ResultsColumn {
  Ref1, Ref2, MatchScore, Run_Number, Index_Name, Index_Val, NameScore, AddrScore,
  PostScore, CoyScore, PhoneScore, RestScore, DELFLAG, TDFLAG
};
constexpr int col(ResultsColumn c) { return static_cast<int>(c); }

struct MatchPair {
  QString ref1, ref2;  // ref1 is the lower reference
  int matchScore = 0;
  int runNumber = 1;
  QString indexName;   // the pass's key name
  QString indexVal;    // the group key; kept to 20 characters
  int nameScore = 0, addrScore = 0, postScore = 0, coyScore = 0, phoneScore = 0, restScore = 0;
};

class TResults {
 public:
  static constexpr const char* kFileName = "MATCHES.db";

  explicit TResults(const QString& workFolder) : workFolder_(workFolder) {}

  // An empty results table with Ref1 and Ref2 `referenceWidth` characters
  // wide, replacing the previous one; PotentialDeletions := 0.
  // Throws TableError (e.g. a width outside 1 to 254).
  void CreateResultsTable(int referenceWidth);

  // Opens the table exclusively (closing a shared handle first) and empties it.
  void OpenForRun();
  // Requires: OpenForRun. The pair is already stored (as a search of the
  // MatchRef index would find it).
  bool HasPair(const QString& ref1, const QString& ref2) const;
  // Requires: OpenForRun.
  void AppendPair(const MatchPair& pair);
  // Builds the indexes, marks the table complete and reopens it shared.
  // Requires: OpenForRun.
  void FinishRun();

  // The handle on the table; null while closed.
  tables::Table* TblMatches() { return table_.get(); }
  void OpenTable(tables::Table::Mode mode);
  void CloseTable() { table_.reset(); }
  // Closes the table and deletes its file (at exit).
  void DeleteTable();
  QString TablePath() const;

  qint32 PotentialDeletions = 0;

 private:
  // The pair's key in the MatchRef index.
  QString pairKey(const QString& ref1, const QString& ref2) const;
  // The number a reference's MatchRef part stands for when the part is all
  // digits (its first referenceWidth characters, at most 18); -1 otherwise.
  std::int64_t numericPart(const QString& ref) const;

  QString workFolder_;
  std::unique_ptr<tables::Table> table_;
  tables::KeyExpression matchRef_;       // the MatchRef index's expression, during a run
  int referenceWidth_ = 0;               // of Ref1 and Ref2, during a run
  std::unordered_set<QString> stored_;   // the MatchRef keys of the run's pairs, but
  NumberPairSet storedNumeric_;          // those of two numbers
  tables::Record row_;
};

}  // namespace twinsift::matching
