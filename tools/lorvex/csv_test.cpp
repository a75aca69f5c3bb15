#include "csv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lorvex_cli {
namespace {

std::vector<std::vector<std::string>> read_all(const std::string& text) {
  std::istringstream in(text);
  CsvReader r(in);
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  while (r.next(row)) rows.push_back(row);
  return rows;
}

TEST(Csv, ReadsQuotedFieldsLineEndsAndAByteOrderMark) {
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(read_all("\xEF\xBB\xBF" "a,b\r\n1,2\n"), (Rows{{"a", "b"}, {"1", "2"}}));
  EXPECT_EQ(read_all("\"Smith, J\",\"say \"\"hi\"\"\",\n"), (Rows{{"Smith, J", "say \"hi\"", ""}}));
  EXPECT_EQ(read_all("\"two\nlines\",x"), (Rows{{"two\nlines", "x"}}));  // no final line end
  EXPECT_EQ(read_all(""), Rows{});
}

TEST(Csv, CountsLinesAcrossQuotedLineBreaksAndReportsAnOpenQuote) {
  std::istringstream in("h\n\"a\nb\"\n\"open\n");
  CsvReader r(in);
  std::vector<std::string> row;
  ASSERT_TRUE(r.next(row));
  ASSERT_TRUE(r.next(row));
  EXPECT_EQ(r.line(), 2);
  try {
    r.next(row);
    FAIL() << "an open quote must be reported";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "line 4: a quoted field is not closed");
  }
}

TEST(Csv, WritesWhatItReads) {
  const std::vector<std::string> fields = {"plain", "with,comma", "with \"quote\"", "two\nlines", ""};
  std::ostringstream out;
  write_csv_record(out, fields);
  EXPECT_EQ(out.str(), "plain,\"with,comma\",\"with \"\"quote\"\"\",\"two\nlines\",\n");
  EXPECT_EQ(read_all(out.str()), std::vector<std::vector<std::string>>{fields});
}

}  // namespace
}  // namespace lorvex_cli
