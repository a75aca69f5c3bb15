#include "generate_command.h"

#include <vector>

#include "cli_error.h"
#include "csv.h"
#include "engine_properties.h"
#include "enginehost/engine_calls.h"

namespace lorvex_cli {

void run_generate(EngineSession& session, std::istream& in, const std::string& input_name, std::ostream& out) {
  lorvex::ILorvex2& e = session.engine();
  CsvReader reader(in);
  std::vector<std::string> header;
  try {
    reader.read_header(header);
  } catch (const CsvError& x) {
    throw CliError(kInputError, input_name + ": " + x.what());
  }

  std::vector<const InputProperty*> columns;
  for (const auto& name : header) {
    const InputProperty* p = find_input_property(name);
    if (!p) throw CliError(kUsageError, input_name + ": column \"" + name + "\" is not an engine input property");
    columns.push_back(p);
  }

  std::vector<std::string> out_row(header);
  for (const auto& p : output_properties()) out_row.emplace_back(p.name);
  write_csv_record(out, out_row);

  std::vector<std::string> row;
  for (;;) {
    try {
      if (!reader.next(row)) break;
    } catch (const CsvError& x) {
      throw CliError(kInputError, input_name + ": " + x.what());
    }
    try {
      twinsift::check(e, e.WipeInputFields(), "WipeInputFields");
      for (std::size_t i = 0; i < columns.size(); ++i)
        twinsift::put_text(e, columns[i]->put, row[i], std::string(columns[i]->name).c_str());
      twinsift::check(e, e.Generate(), "Generate");
      out_row = row;
      for (const auto& p : output_properties())
        out_row.push_back(twinsift::get_text(e, p.get, std::string(p.name).c_str()));
    } catch (const twinsift::EngineError& x) {
      throw CliError(kOtherError, input_name + ": line " + std::to_string(reader.line()) + ": " + x.what());
    }
    write_csv_record(out, out_row);
  }
}

}  // namespace lorvex_cli
