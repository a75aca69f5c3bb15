/*
 * Scores pairs of records read from CSV with the engine and writes one row of scores per input
 * row. Each header column must name a record slot and an engine input property, as in 1.Postcode
 * or 2.Zipcode. run_compare first applies the matching level, using zip in place of postcode when
 * only Zipcode columns appear, and then the given settings. For each row it loads both slots,
 * calls Compare and reads every score property. A bad header column fails with a usage status, and
 * a level the engine rejects fails with the other-error status.
 */
#include "compare_command.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "cli_error.h"
#include "csv_row_loop.h"
#include "engine_properties.h"
#include "enginehost/apply_matching_level.h"
#include "enginehost/engine_calls.h"
#include "enginehost/score_properties.h"

namespace lorvex_cli {

namespace {

struct Column {
  std::int16_t slot;  // 1 or 2
  const InputProperty* property;
};

Column read_column(const std::string& name, const std::string& input_name) {
  // The length check refuses a bare "1." or "2." that names no property.
  const bool prefixed = name.size() > 2 && (name[0] == '1' || name[0] == '2') && name[1] == '.';
  const InputProperty* p = prefixed ? find_input_property(std::string_view(name).substr(2)) : nullptr;
  if (!p)
    throw CliError(kUsageError, input_name + ": column \"" + name +
                                    "\" is not 1. or 2. followed by an engine input property");
  // Subtracting '0' turns the prefix character '1' or '2' into slot 1 or 2.
  return Column{static_cast<std::int16_t>(name[0] - '0'), p};
}

// ZIP takes the postcode's place when the records carry a zip and no postcode.
twinsift::PostcodeField postcode_field_of(const std::vector<Column>& columns) {
  bool zip = false, postcode = false;
  for (const Column& c : columns) {
    zip = zip || c.property->name == "Zipcode";
    postcode = postcode || c.property->name == "Postcode";
  }
  // Zip is chosen only when some column in either slot is Zipcode and no column is Postcode.
  return zip && !postcode ? twinsift::PostcodeField::Zip : twinsift::PostcodeField::Postcode;
}

void fill_slot(lorvex::ILorvex2& e, std::int16_t slot, const std::vector<Column>& columns,
               const std::vector<std::string>& row) {
  twinsift::check(e, e.put_CurrentRecord(slot), "CurrentRecord");
  // Wiping the fields first keeps values from the previous row out of fields this row leaves
  // unset.
  twinsift::check(e, e.WipeInputFields(), "WipeInputFields");
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].slot == slot)
      twinsift::put_text(e, columns[i].property->put, row[i], std::string(columns[i].property->name).c_str());
  twinsift::check(e, e.Generate(), "Generate");
}

}  // namespace

void run_compare(EngineSession& session, twinsift::MatchingLevel level,
                 const std::vector<std::pair<std::string, std::string>>& settings, std::istream& in,
                 const std::string& input_name, std::ostream& out) {
  lorvex::ILorvex2& e = session.engine();
  CsvRowLoop rows(in, input_name);
  std::vector<Column> columns;
  for (const auto& name : rows.header()) columns.push_back(read_column(name, input_name));

  try {
    twinsift::apply_level_with_defaults(e, level, postcode_field_of(columns));
  } catch (const twinsift::EngineError& x) {
    throw CliError(kOtherError, std::string("cannot apply the matching level: ") + x.what());
  }
  // The settings come after the level, so they are applied on top of the level's defaults.
  session.apply_settings(settings);

  std::vector<std::string> out_header;
  // The output header follows kScoreProperties order, and each row's values are read in that same
  // order, so the columns line up.
  for (const auto& s : twinsift::kScoreProperties) out_header.emplace_back(s.name);

  rows.run(
      out_header,
      [&](const std::vector<std::string>& row, std::vector<std::string>& out_row) {
        // Both slots are filled from the same CSV row, with each column routed by its slot number.
        fill_slot(e, 1, columns, row);
        fill_slot(e, 2, columns, row);
        twinsift::check(e, e.Compare(), "Compare");
        for (const auto& s : twinsift::kScoreProperties) {
          std::int32_t value = 0;
          twinsift::check(e, (e.*s.get)(&value), std::string(s.name));
          out_row.push_back(std::to_string(value));
        }
      },
      out);
}

}  // namespace lorvex_cli
