// The lorvex program as a user runs it: arguments, exit status, output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

TEST(LorvexCommand, AMissingDataFolderExitsWithOne) {
  const ProgramRun r = lorvex("generate --data /nonexistent/DATUK /dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("data folder /nonexistent/DATUK does not exist"), std::string::npos) << r.err;
}

}  // namespace
