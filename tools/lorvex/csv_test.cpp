/*
 * Tests CsvReader and the CSV helpers by feeding them in-memory text and comparing the records,
 * refusal messages, escapes and written text with expected values; each case carries the reason it
 * exists.
 */
#include "csv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lorvex_cli {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// No header is read, so records are neither padded nor checked for width.
Rows read_all(const std::string& text) {
  std::istringstream in(text);
  CsvReader r(in);
  Rows rows;
  std::vector<std::string> row;
  while (r.next(row)) rows.push_back(row);
  return rows;
}

// The message of the error reading `text` raises, or "" when it reads.
std::string read_error(const std::string& text) {
  try {
    read_all(text);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(Csv, ReadsFieldsLineEndsAndEncodings) {
  struct Case {
    std::string text;
    Rows rows;
    const char* why;
  };
  // In the Caf\xE9 then Caf\xC3\xA9 case, the first record settles Windows-1252, so C3 and A9 are
  // each converted as single bytes. The 70000-byte line fills the first block with plain ASCII,
  // which leaves the encoding to the later record.
  const Case cases[] = {
      {"\xEF\xBB\xBF" "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, "the byte-order mark is skipped"},
      {"\"Smith, J\",\"say \"\"hi\"\"\",\n", {{"Smith, J", "say \"hi\"", ""}}, ""},
      {"\"two\nlines\",x", {{"two\nlines", "x"}}, "no final line end"},
      {"", {}, ""},
      {"a\n\n\"\"\nb\n", {{"a"}, {""}, {""}, {"b"}}, "a blank line is a record, as \"\" is"},
      {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}, "CR alone ends the lines of an old Mac file"},
      {"a\r\n\"x\ny\"\r\n", {{"a"}, {"x\ny"}}, "a quoted line break need not be the file's line end"},
      {"Surname\nCaf\xC3\xA9\n", {{"Surname"}, {"Caf\xC3\xA9"}}, "UTF-8"},
      {"Surname\nCaf\xE9\n\x80" "5\n", {{"Surname"}, {"Caf\xC3\xA9"}, {"\xE2\x82\xAC" "5"}}, "not UTF-8: Windows-1252"},
      {"Surname\nCaf\xE9\nCaf\xC3\xA9\n", {{"Surname"}, {"Caf\xC3\xA9"}, {"Caf\xC3\x83\xC2\xA9"}},
       "the first record holding a byte above 0x7F settles the encoding, as in the application"},
      {std::string(70000, 'a') + "\nCaf\xE9\n", {{std::string(70000, 'a')}, {"Caf\xC3\xA9"}},
       "past the first block too"},
      {"\x81\x8D\n", {{"\xC2\x81\xC2\x8D"}}, "unassigned Windows-1252 bytes keep their value, as in the application"},
      {"a\x01" "bcdefghijklmnopqrstuvwxyz\n", {{"a\x01" "bcdefghijklmnopqrstuvwxyz"}}, "a rare control byte is text"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_all(c.text), c.rows) << c.why;
}

// Each refusal names the line (and the column and byte where they help), so
// the user can find the fault in a file of a million rows.
TEST(Csv, RefusesWhatIsNotCsvTextSayingWhere) {
  // Byte offsets are 1-based. In the NUL case the first two lines take 31 bytes and "Smi" 3 more,
  // so the NUL is byte 35, and one control byte in 41 stays under the binary threshold. In the ELF
  // case 0x7F is not a control byte, so the first control is byte 5. In the PK case the signature
  // only adds its guess once the control count has made the input binary. 262144 is
  // kMaxRecordBytes.
  const std::pair<std::string, const char*> cases[] = {
      {std::string("\xFF\xFES\0u\0r\0\n\0", 10), "UTF-16 text (it begins with the byte-order mark FF FE)"},
      {std::string("\xFE\xFF\0S\0u\0r\0\n", 10), "UTF-16 text (it begins with the byte-order mark FE FF)"},
      {std::string("S\0u\0r\0n\0a\0m\0e\0\n\0S\0m\0i\0t\0h\0\n\0", 28),
       "UTF-16 text without a byte-order mark (NUL bytes between the characters)"},
      {std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0", 24),
       "binary data, not CSV text: byte 5 (line 1) is the control byte 0x02"},
      {std::string("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 14),
       "binary data, not CSV text: byte 3 (line 1) is the control byte 0x03; it looks like an Excel workbook"},
      {std::string("Surname,Postcode\nSmith,B14 7JZ\nSmi\0th,B1\n", 41),
       "line 3, column 1: a NUL byte (byte 35 of the input); a value cannot hold one"},
      {"Surname\nCaf\xC3\xA9\n" + std::string(70000, 'x') + "\nCaf\xE9\n",
       "line 4, column 1: \"Caf\xE9\" is not UTF-8, though the input before it is"},  // the first block was UTF-8
      {"h\n\"a\nb\"\n\"open\n", "line 4, column 1: a quoted field is not closed by the end of the input"},
      {"a,b\nc,\"d\ne\n", "line 2, column 2: a quoted field is not closed by the end of the input"},
      {"a\r\nb\nc\r\n", "line 2 ends with LF, but line 1 with CR LF"},
      {"a\nb\rc\n", "line 2 ends with CR, but line 1 with LF"},
      {"a\nb\r", "line 2 ends with CR, but line 1 with LF"},
      {"a\n" + std::string(300000, 'x') + "\n", "line 2, column 1: a record longer than 262144 bytes"},
      {"a\n\"" + std::string(300000, 'x') + "\n",
       "line 2, column 1: a quoted field opened here runs past 262144 bytes; is its closing quote missing?"},
  };
  // A case that reads without error gives "", in which no message is found, so that case fails.
  for (const auto& [text, message] : cases) EXPECT_NE(read_error(text).find(message), std::string::npos)
      << message << "\n" << read_error(text);
}

TEST(Csv, PrintableEscapesWhatATerminalWouldActOn) {
  const std::pair<std::string, std::string> cases[] = {
      {"Smith, J", "Smith, J"},
      {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xC3\xA9 \xE2\x82\xAC"},          // UTF-8 stays
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("\x1B[31m\0\x7F", 7), "\\x1B[31m\\x00\\x7F"},
      {"Caf\xE9 \xC3", "Caf\\xE9 \\xC3"},                                    // not UTF-8, or cut short
      {"\xC2\x85\xC2\x9B", "\\u0085\\u009B"},                               // C1 controls in UTF-8
  };
  // The expected strings hold literal backslashes, because printable() writes its escapes as text.
  for (const auto& [text, shown] : cases) EXPECT_EQ(printable(text), shown);
}

TEST(Csv, CountsLinesAcrossQuotedLineBreaks) {
  std::istringstream in("h\n\"a\nb\"\nc\n");
  CsvReader r(in);
  std::vector<std::string> row;
  ASSERT_TRUE(r.next(row));
  ASSERT_TRUE(r.next(row));
  EXPECT_EQ(r.line(), 2);
  ASSERT_TRUE(r.next(row));
  EXPECT_EQ(r.line(), 4);
}

TEST(Csv, WritesWhatItReads) {
  const std::vector<std::string> fields = {"plain", "with,comma", "with \"quote\"", "two\nlines", ""};
  std::ostringstream out;
  write_csv_record(out, fields);
  // The empty last field follows the final comma with nothing, then LF.
  EXPECT_EQ(out.str(), "plain,\"with,comma\",\"with \"\"quote\"\"\",\"two\nlines\",\n");
  // Reading back gives the same fields, the quoted line break included.
  EXPECT_EQ(read_all(out.str()), Rows{fields});
}

}  // namespace
}  // namespace lorvex_cli
