// The lorvex program as a user runs it: arguments, exit status, output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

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
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream e(err_file);
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  std::filesystem::remove(err_file);
  return r;
}

TEST(LorvexCommand, UsageErrorsExitWithTwoAndSayWhat) {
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

std::string write_temp(const std::string& name, const std::string& content) {
  const auto path = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".csv");
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

const std::string kEmptyData = std::string(TWINSIFT_SOURCE_DIR) + "/tests/fixtures/refdata_empty";

TEST(LorvexCommand, GenerateWritesTheInputColumnsThenTheWorkingCopy) {
  const std::string input = write_temp("gen", "surname,Address1,Postcode\r\nSmith,\"1, High St\",B14 7JZ\r\n\r\nJones,,\n");
  const ProgramRun r = lorvex("generate --data " + kEmptyData + " --set proper_address=0 " + input);
  std::filesystem::remove(input);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  std::string header, first, second, extra;
  std::getline(out, header);
  std::getline(out, first);
  std::getline(out, second);
  EXPECT_FALSE(std::getline(out, extra)) << "the blank line is no record";
  EXPECT_EQ(header.rfind("surname,Address1,Postcode,Addressee,Prefix,", 0), 0u) << header;
  EXPECT_NE(header.find(",NAMEKEY,ADDRESSKEY,"), std::string::npos);
  EXPECT_EQ(first.rfind("Smith,\"1, High St\",B14 7JZ,", 0), 0u) << first;
  EXPECT_EQ(second.rfind("Jones,,,", 0), 0u) << second;
}

TEST(LorvexCommand, BadInputIsReportedWithTheFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"Surname,Colour\nSmith,red\n", "column \"Colour\" is not an engine input property"},
      {"Surname\nSmith\nJones,extra\n", "line 3 has 2 fields, the header 1"},
      {"Surname\n\"Smith\n", "line 2: a quoted field is not closed"},
      {"", "no header line"},
  };
  for (const auto& [content, message] : cases) {
    const std::string input = write_temp("bad", content);
    const ProgramRun r = lorvex("generate --data " + kEmptyData + " " + input);
    std::filesystem::remove(input);
    EXPECT_NE(r.status, 0) << content;
    EXPECT_NE(r.err.find(input), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

TEST(LorvexCommand, ARefusedSettingValueIsAUsageError) {
  const ProgramRun r = lorvex("generate --data " + kEmptyData + " --set phonetic_type=LOUD /dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the engine refused phonetic_type=LOUD: Bad value passed to phonetic type parameter"),
            std::string::npos) << r.err;
}

// The generated data folder beside the programs, or in the main build.
std::string generated_folder(const char* name) {
  for (const std::string& bin : {std::string(TWINSIFT_BIN_DIR), std::string(TWINSIFT_SOURCE_DIR) + "/build/bin"})
    if (std::filesystem::exists(bin + "/" + name + "/NAMES.DAT")) return bin + "/" + name;
  return {};
}

TEST(LorvexCommand, StringtypePrintsOneLetterPerText) {
  const std::string uk = generated_folder("DATUK"), us = generated_folder("DATUS");
  if (uk.empty() || us.empty()) GTEST_SKIP() << "DATUK and DATUS have not been generated (build the refdata target)";
  ProgramRun r = lorvex("stringtype --data " + uk + " SW1 BFPO @ UNITED 'J. R.' Y 'Mr John Smith' 10001 1234 ''");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "P\nP\nE\nO\nI\nU\nN\nH\nU\nU\n");
  r = lorvex("stringtype --data " + us + " --nationality US 10001 100011234 1234");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Z\nZ\nU\n");
}

TEST(LorvexCommand, AMissingDataFolderExitsWithOne) {
  ProgramRun r = lorvex("generate --data /nonexistent/DATUK /dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("data folder /nonexistent/DATUK does not exist"), std::string::npos) << r.err;
  r = lorvex("generate --data " + std::string(TWINSIFT_SOURCE_DIR) + "/tests /dev/null");  // a folder without the files
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("The NAMES.DAT file in the path supplied doesn't exist"), std::string::npos) << r.err;
}

}  // namespace
