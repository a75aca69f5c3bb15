// The lorvex program as a user runs it: arguments, exit status, output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "enginehost/matching_level.h"

namespace {

// status is -1 when popen fails or the program did not exit normally, so any check against 0, 1 or
// 2 then fails.
struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the built program through the shell, with args spliced in unquoted, so quotes inside args
// are the shell's. Standard output comes through the pipe. Standard error goes to a temporary file
// named by process id, read back once the program has exited and then removed.
ProgramRun lorvex(const std::string& args) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string err_file = (dir / ("lorvex_err_" + std::to_string(::getpid()))).string();
  const std::string command = std::string(TWINSIFT_BIN_DIR) + "/lorvex " + args + " 2>" + err_file;
  ProgramRun r{-1, {}, {}};
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int raw = ::pclose(p);
  // A program killed by a signal has no exit status; it is reported as -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream e(err_file);
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  std::filesystem::remove(err_file);
  return r;
}

TEST(LorvexCommand, UsageErrorsExitWithTwoAndSayWhat) {
  // Each case must exit with 2, contain its message, and be followed by the usage on standard
  // error. Surname is an input property, not a setting, so it is refused as a setting name.
  const std::pair<const char*, const char*> cases[] = {
      {"", "no command given"},
      {"frobnicate", "unknown command: frobnicate"},
      {"generate --data /tmp --bogus", "unknown option for generate: --bogus"},
      {"generate --data /tmp --set nonsense=1", "unknown engine setting: nonsense"},
      {"generate --data /tmp --set Surname=x", "unknown engine setting: Surname"},
      {"generate --data /tmp --nationality FR", "--nationality takes UK or US"},
      {"compare --data /tmp --level village", "--level takes person, family, household or company"},
      {"generate --data", "--data needs a value"},
      {"generate a.csv b.csv --data /tmp", "more than one input file"},
  };
  for (const auto& [args, message] : cases) {
    const ProgramRun r = lorvex(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << args << "\n" << r.err;
    EXPECT_NE(r.err.find("usage: lorvex generate"), std::string::npos) << args;
  }
}

// Help is asked for, not a mistake: the usage on standard output, status 0.
TEST(LorvexCommand, HelpPrintsTheUsageAndExitsWithZero) {
  // Help wins wherever it stands: "stringtype --data /tmp --help" gives help before stringtype's
  // missing TEXT is checked.
  for (const char* args : {"--help", "-h", "generate --help", "compare -h", "stringtype --data /tmp --help"}) {
    const ProgramRun r = lorvex(args);
    EXPECT_EQ(r.status, 0) << args;
    // rfind with position 0 tests that the output begins with the usage line.
    EXPECT_EQ(r.out.rfind("usage: lorvex generate", 0), 0u) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("lorvex stringtype"), std::string::npos) << args;
    EXPECT_EQ(r.err, "") << args;
  }
}

// Written in binary mode so CR LF line ends and NUL bytes reach the file exactly as given.
std::string write_temp(const std::string& name, const std::string& content) {
  const auto path = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".csv");
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

// One CSV record split into its fields; quoted fields may hold commas.
std::vector<std::string> csv_fields(const std::string& line) {
  // Starts with one field, so an empty line gives one empty field. Example: a,"b,""c""" gives a
  // and b,"c". The comma inside the quotes is kept, each doubled quote becomes one, and a CR is
  // dropped wherever it appears.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// Tests whose results need no reference data use this folder; the rest use generated_folder and
// skip when it is absent.
const std::string kEmptyData = std::string(TWINSIFT_SOURCE_DIR) + "/tests/fixtures/refdata_empty";

TEST(LorvexCommand, GenerateWritesTheInputColumnsThenTheWorkingCopy) {
  // The lower-case "surname" checks that header lookup ignores letter case. The quoted "1, High
  // St" checks that a comma inside a field survives into the output.
  const std::string input = write_temp("gen", "surname,Address1,Postcode\r\nSmith,\"1, High St\",B14 7JZ\r\nJones,,\r\n");
  const ProgramRun r = lorvex("generate --data " + kEmptyData + " --set proper_address=0 " + input);
  std::filesystem::remove(input);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  std::string header, first, second, extra;
  std::getline(out, header);
  std::getline(out, first);
  std::getline(out, second);
  EXPECT_FALSE(std::getline(out, extra));
  EXPECT_EQ(header.rfind("surname,Address1,Postcode,Addressee,Prefix,", 0), 0u) << header;
  // NAMEKEY and ADDRESSKEY must appear among the appended output property names.
  EXPECT_NE(header.find(",NAMEKEY,ADDRESSKEY,"), std::string::npos);
  EXPECT_EQ(first.rfind("Smith,\"1, High St\",B14 7JZ,", 0), 0u) << first;
  // Jones has empty Address1 and Postcode, so the row starts with three empty input cells'
  // separators before the first output value.
  EXPECT_EQ(second.rfind("Jones,,,", 0), 0u) << second;
}

// True when a terminal shows `text` as it is: printable ASCII and line ends.
bool printable_ascii(const std::string& text) {
  // Bytes are read as unsigned, so every byte from 0x80 up fails, as do tab and CR; only LF is
  // allowed below 0x20.
  for (const unsigned char c : text)
    if (c != '\n' && (c < 0x20 || c >= 0x7F)) return false;
  return true;
}

// Bad input exits with 1 (a column the engine does not know is a usage
// error, 2) and a message naming the file and the place; whatever the input
// holds, the message is printable.
TEST(LorvexCommand, BadInputIsReportedWithTheFileAndPlace) {
  struct Case {
    std::string content;
    int status;
    std::string message;
    bool from_standard_input = false;
  };
  // The explicit length of 28 keeps the embedded NULs: 14 characters ("Surname", LF, "Smith", LF)
  // at two bytes each.
  const std::string utf16le("S\0u\0r\0n\0a\0m\0e\0\n\0S\0m\0i\0t\0h\0\n\0", 28);
  const Case cases[] = {
      {"Surname,Colour\nSmith,red\n", 2, "column \"Colour\" is not an engine input property"},
      {"Sur\x1Bname,Postcode,Address1\nSmith,B14 7JZ,1 High St\n", 2, "column \"Sur\\x1Bname\" is not"},
      {"Surname\nSmith\nJones,extra\n", 1, "line 3 has 2 fields, the header 1"},
      {"Surname\n\"Smith\n", 1, "line 2, column 1 (Surname): a quoted field is not closed by the end of the input"},
      {"Surname\r\nSmith\nJones\r\n", 1, "line 2 ends with LF, but line 1 with CR LF"},
      {"", 1, "no header line"},
      {"\nSurname\nSmith\n", 1, "line 1: the header line is blank"},
      {"\xFF\xFE" + utf16le, 1, "this is UTF-16 text (it begins with the byte-order mark FF FE)"},
      {utf16le, 1, "standard input: this is UTF-16 text without a byte-order mark", true},
      {std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0", 24), 1,
       "this is binary data, not CSV text: byte 5 (line 1) is the control byte 0x02"},
      {std::string("Surname,Postcode\nSmith,B14 7JZ\nSmi\0th,B1\n", 41), 1,
       "line 3, column 1 (Surname): a NUL byte (byte 35 of the input); a value cannot hold one"},
      {"Surname\nCaf\xC3\xA9\n" + std::string(70000, 'x') + "\nCaf\xE9\n", 1,
       "line 4, column 1 (Surname): \"Caf\\xE9\" is not UTF-8, though the input before it is"},
  };
  for (const Case& c : cases) {
    const std::string input = write_temp("bad", c.content);
    const ProgramRun r = lorvex("generate --data " + kEmptyData + (c.from_standard_input ? " - <" : " ") + input);
    std::filesystem::remove(input);
    EXPECT_EQ(r.status, c.status) << c.message;
    // For a named file, the message must follow the path and a colon; standard-input messages
    // carry "standard input" in their own text.
    EXPECT_NE(r.err.find((c.from_standard_input ? "" : input + ": ") + c.message), std::string::npos) << r.err;
    EXPECT_TRUE(printable_ascii(r.err)) << r.err;
  }
  // A missing path and a folder must both exit with 1 before any CSV is read.
  const std::pair<std::string, std::string> not_files[] = {
      {"/nonexistent/in.csv", "cannot open /nonexistent/in.csv: No such file or directory"},
      {std::string(TWINSIFT_SOURCE_DIR) + "/tests", "cannot read " + std::string(TWINSIFT_SOURCE_DIR) + "/tests: it is a folder"},
  };
  for (const auto& [path, message] : not_files) {
    const ProgramRun r = lorvex("generate --data " + kEmptyData + " " + path);
    EXPECT_EQ(r.status, 1) << path;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

// Whatever the input's encoding, the engine gets its characters and the
// output is UTF-8.
TEST(LorvexCommand, GenerateReadsWindows1252AndWritesUtf8) {
  // 0xE9 alone is not UTF-8, so the file can only be read as Windows-1252; each é must come out as
  // the two UTF-8 bytes C3 A9.
  const std::string input = write_temp("cp1252", "Surname,Forenames\nCaf\xE9,Ren\xE9\n");
  const ProgramRun r = lorvex("generate --data " + kEmptyData + " " + input);
  std::filesystem::remove(input);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  std::string line;
  std::getline(out, line);
  const std::vector<std::string> header = csv_fields(line);
  std::getline(out, line);
  const std::vector<std::string> row = csv_fields(line);
  ASSERT_EQ(row.size(), header.size());
  EXPECT_EQ(row[0], "Caf\xC3\xA9");
  EXPECT_EQ(row[1], "Ren\xC3\xA9");
  // The working copy's Forenames, after the two input columns: the engine had the é.
  const auto forenames = std::find(header.begin() + 2, header.end(), "Forenames");
  ASSERT_NE(forenames, header.end());
  EXPECT_EQ(row[static_cast<std::size_t>(forenames - header.begin())], "Ren\xC3\xA9");
}

TEST(LorvexCommand, ARefusedSettingValueIsAUsageError) {
  // /dev/null is enough here: generate applies --set values in the constructor, before any input
  // is read.
  const ProgramRun r = lorvex("generate --data " + kEmptyData + " --set phonetic_type=LOUD /dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the engine refused phonetic_type=LOUD: Bad value passed to phonetic type parameter"),
            std::string::npos) << r.err;
}

// Output row N answers input row N, so a script can paste the two side by
// side: a row of one empty field ("") and a blank line are rows like any
// other (a blank line is how a one-column file holds an empty value, and a
// short row is padded with empty values).
TEST(LorvexCommand, EveryInputRowGivesOneOutputRow) {
  struct Case {
    const char* command;
    const char* input;
    std::vector<std::string> first_fields;  // of the output rows after the header
  };
  const Case cases[] = {
      {"generate", "Surname\nSmith\n\"\"\n\nJones\n", {"Smith", "", "", "Jones"}},
      {"generate", "Surname,Postcode\r\nSmith,B14 7JZ\r\n\"\"\r\n\r\nJones,\r\n", {"Smith", "", "", "Jones"}},
      {"generate", "Surname\n\n", {""}},
      {"compare", "1.Surname,2.Surname\nSmith,Smith\n\"\"\n\nJones,Jones\n", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    const std::string input = write_temp("rows", c.input);
    const ProgramRun r = lorvex(std::string(c.command) + " --data " + kEmptyData + " " + input);
    std::filesystem::remove(input);
    ASSERT_EQ(r.status, 0) << c.input << "\n" << r.err;
    std::istringstream out(r.out);
    std::string line;
    std::getline(out, line);
    const std::size_t width = csv_fields(line).size();
    std::vector<std::string> first;
    while (std::getline(out, line)) {
      const std::vector<std::string> row = csv_fields(line);
      // Every output row must have as many fields as the header, however short its input row was.
      EXPECT_EQ(row.size(), width) << line;
      first.push_back(std::string(c.command) == "compare" ? "" : row[0]);
    }
    EXPECT_EQ(first, c.first_fields) << c.input;
  }
}

// The eight scores of each output line after the header, which must be the score names.
std::vector<std::vector<int>> score_lines(const std::string& out) {
  // Checks the header and parses each later line into integers; std::stoi throws on a non-numeric
  // field, which fails the test.
  std::istringstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "Score,NameScore,AddressScore,PostcodeScore,CompanyScore,TelephoneScore,RestScore,ZipScore");
  std::vector<std::vector<int>> rows;
  while (std::getline(in, line)) {
    std::vector<int> row;
    std::istringstream fields(line);
    // A plain split on commas is enough because score fields are bare integers.
    for (std::string f; std::getline(fields, f, ',');) row.push_back(std::stoi(f));
    EXPECT_EQ(row.size(), 8u) << line;
    rows.push_back(row);
  }
  return rows;
}

// The order follows the score header checked in score_lines, so these values index a parsed row.
enum ScoreColumn { kScore, kName, kAddress, kPostcode, kCompany, kTelephone, kRest, kZip };

// Every level weighs an identical pair with its own Sure weights.
TEST(LorvexCommand, CompareAppliesTheLevelsWeights) {
  // Row 1 is an identical pair. Row 2 differs only in a missing 2.Postcode, which exercises the
  // one-empty weight. The lower-case "1.forenames" checks that lookup ignores letter case.
  const std::string input = write_temp(
      "cmp", "1.Surname,1.forenames,1.Company,1.Postcode,2.Surname,2.Forenames,2.Company,2.Postcode\n"
             "Smith,John,Acme Widgets Ltd,B14 7JZ,Smith,John,Acme Widgets Ltd,B14 7JZ\n"
             "Smith,John,Acme Widgets Ltd,B14 7JZ,Smith,John,Acme Widgets Ltd,\n");
  // The same input runs once per level in the level table, each with its own expected weights.
  for (const twinsift::LevelRule& rule : twinsift::level_table()) {
    const std::string level(rule.option_name);
    const ProgramRun r = lorvex("compare --data " + kEmptyData + " --level " + level + " " + input);
    ASSERT_EQ(r.status, 0) << level << ": " << r.err;
    const auto rows = score_lines(r.out);
    ASSERT_EQ(rows.size(), 2u) << level << "\n" << r.out;
    for (const auto& row : rows) {
      EXPECT_EQ(row[kName], rule.name.sure) << level;
      EXPECT_EQ(row[kCompany], rule.company.sure) << level;
      EXPECT_EQ(row[kZip], 0) << level;
      // The overall score must equal the sum of the seven part scores.
      EXPECT_EQ(row[kScore], row[kName] + row[kAddress] + row[kPostcode] + row[kCompany] + row[kTelephone] +
                                 row[kRest] + row[kZip]) << level;
    }
    EXPECT_EQ(rows[0][kPostcode], rule.postcode_field.sure) << level;
    // Only the postcode score differs between the rows: the sure weight for row 1 and the
    // one-empty weight for row 2.
    EXPECT_EQ(rows[1][kPostcode], rule.postcode_field.one_empty) << level << ": one postcode missing";
  }
  std::filesystem::remove(input);
}

TEST(LorvexCommand, CompareWeighsTheZipWhenTheRecordsHaveNoPostcode) {
  const std::string input = write_temp("zip", "1.Surname,1.Zipcode,2.Surname,2.Zipcode\nSmith,10001-1234,Smith,10001-1234\n");
  // US nationality is set through --set rather than --nationality, which compare does not accept.
  const ProgramRun r = lorvex("compare --data " + kEmptyData + " --set nationality_of_data=US " + input);
  std::filesystem::remove(input);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = score_lines(r.out);
  ASSERT_EQ(rows.size(), 1u);
  // With no postcodes, the zip score must carry the person level's postcode-field sure weight, and
  // PostcodeScore must stay 0.
  EXPECT_EQ(rows[0][kZip], twinsift::level_rule(twinsift::MatchingLevel::Person).postcode_field.sure);
  EXPECT_EQ(rows[0][kPostcode], 0);
}

TEST(LorvexCommand, CompareRefusesColumnsWithoutARecordNumber) {
  // These cases cover no record number, a number other than 1 or 2, an unknown property, and a
  // prefix with nothing after it.
  for (const char* column : {"Surname", "3.Surname", "1.Colour", "1."}) {
    const std::string input = write_temp("cmpbad", std::string(column) + ",2.Surname\nSmith,Smith\n");
    const ProgramRun r = lorvex("compare --data " + kEmptyData + " " + input);
    std::filesystem::remove(input);
    EXPECT_EQ(r.status, 2) << column;
    EXPECT_NE(r.err.find("column \"" + std::string(column) + "\" is not 1. or 2. followed by an engine input property"),
              std::string::npos) << r.err;
  }
}

// The generated data folder beside the programs, or in the main build.
std::string generated_folder(const char* name) {
  // NAMES.DAT marks a generated folder. The bin directory is tried first, then the main build's
  // bin.
  for (const std::string& bin : {std::string(TWINSIFT_BIN_DIR), std::string(TWINSIFT_SOURCE_DIR) + "/build/bin"})
    if (std::filesystem::exists(bin + "/" + name + "/NAMES.DAT")) return bin + "/" + name;
  return {};
}

TEST(LorvexCommand, StringtypePrintsOneLetterPerText) {
  const std::string uk = generated_folder("DATUK"), us = generated_folder("DATUS");
  if (uk.empty() || us.empty()) GTEST_SKIP() << "DATUK and DATUS have not been generated (build the refdata target)";
  // The shell makes 'J. R.' and 'Mr John Smith' single arguments and '' an empty one, so ten texts
  // must give ten lines.
  ProgramRun r = lorvex("stringtype --data " + uk + " SW1 BFPO @ UNITED 'J. R.' Y 'Mr John Smith' 10001 1234 ''");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "P\nP\nE\nO\nI\nU\nN\nH\nU\nU\n");
  r = lorvex("stringtype --data " + us + " --nationality US 10001 100011234 1234");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Z\nZ\nU\n");
}

// The user's --set values go in after the level and win over its defaults.
TEST(LorvexCommand, CompareSetValuesOverrideTheLevel) {
  const std::string uk = generated_folder("DATUK");
  if (uk.empty()) GTEST_SKIP() << "DATUK has not been generated (build the refdata target)";
  const std::string input =
      write_temp("cmpsex", "1.Addressee,1.Postcode,2.Addressee,2.Postcode\nMr J Smith,B14 7JZ,Mrs J Smith,B14 7JZ\n");
  // The expected name weight is the person level's sure value, the level compare uses when --level
  // is not given.
  const int name_sure = twinsift::level_rule(twinsift::MatchingLevel::Person).name.sure;
  ProgramRun r = lorvex("compare --data " + uk + " " + input);
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = score_lines(r.out);
  ASSERT_EQ(rows.size(), 1u);
  // Without any --set, the pair with different titles must score zero everywhere at the person
  // level.
  EXPECT_EQ(rows[0], std::vector<int>(8, 0)) << "the person level matches gender";
  // The same pair with must_match_sex=0 put after the level must then get the full name weight.
  r = lorvex("compare --data " + uk + " --set must_match_sex=0 " + input);
  ASSERT_EQ(r.status, 0) << r.err;
  rows = score_lines(r.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][kName], name_sure);
  std::filesystem::remove(input);
}

TEST(LorvexCommand, GenerateShowsTheParsedNameFieldsOfAnAddresseeColumn) {
  const std::string uk = generated_folder("DATUK");
  if (uk.empty()) GTEST_SKIP() << "DATUK has not been generated (build the refdata target)";
  const std::string input =
      write_temp("addressee", "Addressee\nMr John Smith\nDr. Jane A. Doe-Jones PhD\nMr & Mrs J Smith\nJohn Smith Jr\n");
  const ProgramRun r = lorvex("generate --data " + uk + " " + input);
  std::filesystem::remove(input);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  std::string line;
  ASSERT_TRUE(std::getline(out, line));
  const std::vector<std::string> header = csv_fields(line);
  // The search starts at 1 to skip the one input column. On a miss it records a failure and
  // returns 0, so the comparison uses the input cell and fails visibly.
  auto column = [&](const char* name) {  // the output column, after the one input column
    for (std::size_t i = 1; i < header.size(); ++i)
      if (header[i] == name) return i;
    ADD_FAILURE() << name << " is not in the header";
    return std::size_t{0};
  };
  struct Expected {
    const char *prefix, *forenames, *initials, *surname, *suffix, *qualification, *name_field;
  };
  const Expected expected[] = {
      {"Mr", "John", "", "Smith", "", "", "SMITH,JOHN,"},
      {"Dr", "Jane", "A", "Doe-Jones", "", "PhD", "DOE-JONES,JANE,A"},
      {"Mr & Mrs", "", "J", "Smith", "", "", "SMITH,J,"},
      {"Mr", "John", "", "Smith", "Jr", "", "SMITH,JOHN,"},
  };
  for (const Expected& e : expected) {
    ASSERT_TRUE(std::getline(out, line));
    const std::vector<std::string> row = csv_fields(line);
    ASSERT_EQ(row.size(), header.size()) << line;
    SCOPED_TRACE(row[0]);
    EXPECT_EQ(row[column("Prefix")], e.prefix);
    EXPECT_EQ(row[column("Forenames")], e.forenames);
    EXPECT_EQ(row[column("Initials")], e.initials);
    EXPECT_EQ(row[column("Surname")], e.surname);
    EXPECT_EQ(row[column("Suffix")], e.suffix);
    EXPECT_EQ(row[column("Qualification")], e.qualification);
    EXPECT_EQ(row[column("NAME_field")], e.name_field);
  }
}

TEST(LorvexCommand, AMissingDataFolderExitsWithOne) {
  // A missing folder is refused by the constructor before any library is loaded. The second path
  // exists but lacks the data files, so Initialise fails and the engine's own message is relayed
  // with status 1.
  ProgramRun r = lorvex("generate --data /nonexistent/DATUK /dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("data folder /nonexistent/DATUK does not exist"), std::string::npos) << r.err;
  r = lorvex("generate --data " + std::string(TWINSIFT_SOURCE_DIR) + "/tests /dev/null");  // a folder without the files
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("The NAMES.DAT file in the path supplied doesn't exist"), std::string::npos) << r.err;
}

}  // namespace
