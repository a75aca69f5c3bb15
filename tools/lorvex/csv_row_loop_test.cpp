#include "csv_row_loop.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "cli_error.h"
#include "enginehost/engine_calls.h"

namespace lorvex_cli {
namespace {

// An engine call that fails on a row: the engine cannot be made to fail on
// demand through the program, so the loop's answer is checked here with a
// row maker that fails where it is told to.
TEST(CsvRowLoop, AnEngineFailureNamesTheInputAndTheRowsLineAfterTheRowsBefore) {
  struct Case {
    const char* input;
    const char* output;   // written before the failure
    const char* message;  // of the CliError, status 3
    const char* why;
  };
  const Case cases[] = {
      {"a\nfail\nx\n", "out\n", "in.csv: line 2: engine call Generate failed (0x80004005): no room",
       "the first row fails: only the output header is written"},
      {"a\nx\n\nfail\n", "out\nX\n<>\n", "in.csv: line 4: engine call Generate failed (0x80004005): no room",
       "a blank line is a row and is counted"},
      {"a\n\"two\nlines\"\nfail\n", "out\n\"TWO\nLINES\"\n",
       "in.csv: line 4: engine call Generate failed (0x80004005): no room",
       "a value over two lines: the failing row begins on line 4"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    CsvRowLoop rows(in, "in.csv");
    const CsvRowLoop::MakeRow make_row = [](const std::vector<std::string>& input, std::vector<std::string>& output) {
      if (input[0] == "fail") throw twinsift::EngineError("Generate", com::E_FAIL, "no room");
      std::string value = input[0].empty() ? "<>" : input[0];
      for (char& ch : value) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      output.push_back(value);
    };
    try {
      rows.run({"out"}, make_row, out);
      ADD_FAILURE() << c.why << ": no error";
    } catch (const CliError& e) {
      EXPECT_EQ(e.status(), kOtherError) << c.why;
      EXPECT_EQ(std::string(e.what()), c.message) << c.why;
    }
    EXPECT_EQ(out.str(), c.output) << c.why;
  }
}

}  // namespace
}  // namespace lorvex_cli
