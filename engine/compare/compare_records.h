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
//   6. ADDRESS: only when the total so far plus the ADDRESS Sure weight
//      reaches minimum_score (else AddressScore stays 0) the address
//      comparison sets AddressScore; its premise veto rejects; the score is
//      added without a cut-off check;
//   7. the location rule, when match_on_location is on and ADDRESS,
//      POSTCODE or ZIP is active: P is PostcodeScore and T the POSTCODE Sure
//      weight when POSTCODE is active, else ZipScore and the ZIP Sure
//      weight; the pair is kept when P >= T, or AddressScore reaches the
//      ADDRESS Likely weight, or AddressScore and P are both non-zero. The
//      P >= T test needs POSTCODE or ZIP on and the two address tests need
//      ADDRESS on: an entry that is off vouches for nothing. An entry on with
//      zero weights takes part like any other (POSTCODE on with Sure 0
//      makes P >= T hold).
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
// block), the workspace and the reference tables' record buffers. No allocation. Single-threaded use of the
// workspace.
#pragma once

#include "compare/address_comparison.h"
#include "compare/company_workspace.h"
#include "compare/matching_matrix.h"
#include "compare/name_workspace.h"
#include "compare/weights_table.h"
#include "object/engine_record.h"
#include "object/results_block.h"
#include "object/settings.h"
#include "refdata/reference_data.h"

namespace lorvex {

// The flat work area of a Compare: about 45 KB, most of it the address
// comparison's words; keep it as a member of the engine object, not on the
// stack.
struct CompareWorkspace {
  NameWorkspace names;
  CompanyWorkspace companies;
  AddressComparison address;
};

// What a Compare reads besides the two records.
struct CompareTables {
  const ComparisonSettings& settings;
  const WeightsTable& weights;
  const MatchingMatrix& name_matrix;
  const MatchingMatrix& company_matrix;
  ReferenceData& reference;  // NAMES.DAT and NAMES2.DAT for the address words; their buffers change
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
