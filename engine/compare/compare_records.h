// compare_records: the score of one candidate pair, from the working copies
// of record 1 and record 2, into the results block.
//
// It walks the active entries of the weights table in a fixed order, adds
// each field's points to the running total (result 0) and stops early with
// the scores cleared (results 0-6 set to 0) as soon as a rule rejects the
// pair:
//   1. NAME active: the sex rule (must_match_sex on and household_matching
//      off), the suffix rule (must_match_suffix on), then NameScore;
//   2. COMPANY: CompanyScore (its verdict is result 7);
//   3. POSTCODE: PostcodeScore;  4. ZIP: ZipScore;
//   5. the other fields of other_fields() in their order, their points added
//      straight to the total; LOCALCODE's points are also TelephoneScore;
//   6. the address step: the address comparison is not part of the engine
//      yet, so the address is not compared and AddressScore stays 0.
// After every step of 1-5 the entry's cut-off check rejects the pair when the
// total is now below that entry's cut-off (0 as SetWeight leaves it), so a
// negative weight that drives the total below 0 rejects the pair. An
// inactive entry is neither scored nor checked. minimum_score is not applied
// to the final total: the host compares Score with its own threshold.
//
// Sex rule. A record is joint when NAME_field holds "&". Neither joint: two
// present (not NUL, not blank) SEX values that differ reject. Otherwise each
// record's sex is SEX when it is not blank, unless the second sex (DATAFLAG
// position 11) is not blank and differs from it, which gives none; else the
// second sex when not blank; else none. Two sexes that differ reject.
// Suffix rule: two non-empty Suffix values that are not identical reject.
// Suffixes compare in full (up to the field's 100 characters), as written,
// case included.
//
// Ownership: the caller owns the records, the tables and the workspace; the
// function writes only `results` (all nine values: it starts from a wiped
// block) and the workspace. No allocation. Single-threaded use of the
// workspace.
#pragma once

#include "compare/company_workspace.h"
#include "compare/matching_matrix.h"
#include "compare/name_workspace.h"
#include "compare/weights_table.h"
#include "object/engine_record.h"
#include "object/results_block.h"
#include "object/settings.h"

namespace lorvex {

// The flat work area of a Compare: about 3 KB, best kept as a member of the
// engine object so that it is not rebuilt on the stack per pair.
struct CompareWorkspace {
  NameWorkspace names;
  CompanyWorkspace companies;
};

// What a Compare reads besides the two records.
struct CompareTables {
  const ComparisonSettings& settings;
  const WeightsTable& weights;
  const MatchingMatrix& name_matrix;
  const MatchingMatrix& company_matrix;
};

// Result indexes of the block (results_block.h).
enum ResultIndex : int {
  kResultTotal = 0,
  kResultAddress = 1,
  kResultName = 2,
  kResultPostcode = 3,
  kResultZip = 4,
  kResultCompany = 5,
  kResultTelephone = 6,
  kResultCompanyVerdict = 7,
  kResultJobTitleVerdict = 8,
};

// Scores record1 against record2 into `results`. Returns false when a rule
// rejected the pair (every score then 0), true otherwise.
bool compare_records(const WorkingCopy& record1, const WorkingCopy& record2, const CompareTables& tables,
                     CompareWorkspace& workspace, ResultsBlock& results);

// The sex rule alone: true when the two records' sexes reject the pair.
bool sexes_differ(const WorkingCopy& record1, const WorkingCopy& record2);
// The suffix rule alone: true when the two Suffix values reject the pair.
bool suffixes_differ(const WorkingCopy& record1, const WorkingCopy& record2);

}  // namespace lorvex
