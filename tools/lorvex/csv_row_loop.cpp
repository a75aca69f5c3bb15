/*
 * Drives CsvReader row by row. A CsvError becomes CliError kInputError prefixed with the input
 * name, and an EngineError from make_row becomes kOtherError naming the line where the failing row
 * began. Each output row is written as soon as it is made.
 */
#include "csv_row_loop.h"

#include "cli_error.h"
#include "enginehost/engine_calls.h"

namespace lorvex_cli {

CsvRowLoop::CsvRowLoop(std::istream& in, const std::string& input_name) : reader_(in), input_name_(input_name) {
  try {
    reader_.read_header(header_);
  } catch (const CsvError& x) {
    throw CliError(kInputError, input_name_ + ": " + x.what());
  }
}

void CsvRowLoop::run(const std::vector<std::string>& output_header, const MakeRow& make_row, std::ostream& out) {
  write_csv_record(out, output_header);
  std::vector<std::string> row;
  std::vector<std::string> out_row;
  for (;;) {
    try {
      if (!reader_.next(row)) break;
    } catch (const CsvError& x) {
      throw CliError(kInputError, input_name_ + ": " + x.what());
    }
    // make_row is promised an empty output.
    out_row.clear();
    try {
      make_row(row, out_row);
    } catch (const twinsift::EngineError& x) {
      throw CliError(kOtherError, input_name_ + ": line " + std::to_string(reader_.line()) + ": " + x.what());
    }
    write_csv_record(out, out_row);
  }
}

}  // namespace lorvex_cli
