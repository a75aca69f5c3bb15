// The loop both CSV commands of lorvex run: read the input's header, then
// for every input row make one output row with the engine and write it, in
// order, so that output row N always answers input row N.
//
// What goes wrong is told the same way in both commands: input the CSV
// reader refuses (csv.h) is a CliError kInputError naming the input and the
// place; an engine call that fails on a row (twinsift::EngineError) is a
// CliError kOtherError naming the input and the row's line. The rows before
// the failing one have been written. One thread.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "csv.h"

namespace lorvex_cli {

class CsvRowLoop {
 public:
  // The output row for an input row; `output` is empty on the call. May throw
  // twinsift::EngineError.
  using MakeRow = std::function<void(const std::vector<std::string>& input, std::vector<std::string>& output)>;

  // Reads the header. Throws CliError kInputError when the reader refuses it.
  CsvRowLoop(std::istream& in, const std::string& input_name);
  CsvRowLoop(const CsvRowLoop&) = delete;
  CsvRowLoop& operator=(const CsvRowLoop&) = delete;

  // The input's column names.
  const std::vector<std::string>& header() const { return header_; }

  // Writes `output_header`, then the output row `make_row` makes of every
  // input row (a short row comes padded with empty values). Throws CliError
  // as said above.
  void run(const std::vector<std::string>& output_header, const MakeRow& make_row, std::ostream& out);

 private:
  CsvReader reader_;
  std::string input_name_;
  std::vector<std::string> header_;
};

}  // namespace lorvex_cli
