// lorvex compare: the scores of pairs of records read from a CSV.
//
// The header names engine input properties prefixed with the record they
// fill: "1.Surname", "2.Surname" (the property in any letter case). Before
// the first row the matching level goes in exactly as the application puts
// it in when a user picks that level (its defaults for gender, premise and
// minimum score, the base settings, the weights, the matrix and
// matching_type), with POSTCODE as the postcode field unless the header has
// a Zipcode column and no Postcode column; then the user's --set values, so
// that they win over the level's. Both are in place before any record is
// generated, so every row is generated and scored with the same settings.
// For each row both slots are wiped, filled and generated, Compare runs and
// one output line carries Score, NameScore, AddressScore, PostcodeScore,
// CompanyScore, TelephoneScore, RestScore and ZipScore. Every row gives one
// output line, in order; a short row (a blank line included) is padded with
// empty values, so that output line N always scores input row N.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine_session.h"
#include "enginehost/matching_level.h"

namespace lorvex_cli {

// `session` was created without the --set values; `settings` are applied
// after the level. Throws CliError: kUsageError for a column that is not
// "1." or "2." and an input property, or a refused --set value;
// kInputError for input the CSV reader refuses (csv.h says which; the
// message says where); kOtherError when the engine fails on a row.
void run_compare(EngineSession& session, twinsift::MatchingLevel level,
                 const std::vector<std::pair<std::string, std::string>>& settings, std::istream& in,
                 const std::string& input_name, std::ostream& out);

}  // namespace lorvex_cli
