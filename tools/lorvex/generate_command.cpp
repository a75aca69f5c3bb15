/*
 * Runs generate over a CSV. Every header name is resolved to an input property before any row is
 * read, so an unknown column stops the command with no output. The output header is the input
 * header followed by every output property name. Each row then goes through the one session
 * engine: wipe, put each cell into its column's property, Generate, and read every output property
 * back.
 */
#include "generate_command.h"

#include <vector>

#include "cli_error.h"
#include "csv_row_loop.h"
#include "engine_properties.h"
#include "enginehost/engine_calls.h"

namespace lorvex_cli {

void run_generate(EngineSession& session, std::istream& in, const std::string& input_name, std::ostream& out) {
  lorvex::ILorvex2& e = session.engine();
  CsvRowLoop rows(in, input_name);

  std::vector<const InputProperty*> columns;
  for (const auto& name : rows.header()) {
    const InputProperty* p = find_input_property(name);
    if (!p) throw CliError(kUsageError, input_name + ": column \"" + name + "\" is not an engine input property");
    columns.push_back(p);
  }

  std::vector<std::string> out_header(rows.header());
  for (const auto& p : output_properties()) out_header.emplace_back(p.name);

  rows.run(
      out_header,
      [&](const std::vector<std::string>& row, std::vector<std::string>& out_row) {
        // Wiping first keeps a value from an earlier row out of a row whose cell is empty.
        twinsift::check(e, e.WipeInputFields(), "WipeInputFields");
        for (std::size_t i = 0; i < columns.size(); ++i)
          twinsift::put_text(e, columns[i]->put, row[i], std::string(columns[i]->name).c_str());
        twinsift::check(e, e.Generate(), "Generate");
        out_row = row;
        for (const auto& p : output_properties())
          out_row.push_back(twinsift::get_text(e, p.get, std::string(p.name).c_str()));
      },
      out);
}

}  // namespace lorvex_cli
