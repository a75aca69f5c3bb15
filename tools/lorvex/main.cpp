// lorvex: the engine on the command line.
//
//   lorvex generate --data DIR [--nationality UK|US] [--set NAME=VALUE]... [FILE|-]
//   lorvex compare  --data DIR [--level person|family|household|company] [--set NAME=VALUE]... [FILE|-]
//   lorvex stringtype --data DIR [--nationality UK|US] TEXT...
//   lorvex --help, lorvex COMMAND --help
//
// Results go to standard output as CSV (generate, compare) or one class
// letter a line (stringtype); messages go to standard error. Exit status:
// 0 done, 1 the input or the data folder could not be used, 2 a usage
// error, 3 any other failure. Asking for help is no error: the usage goes
// to standard output and the status is 0, so `lorvex --help | less` works.
// Messages quote the input (a column name, a value, the file's name), so they
// pass through printable() here, the one place that writes them: no input
// can put raw bytes on the user's terminal.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli_error.h"
#include "compare_command.h"
#include "csv.h"
#include "engine_session.h"
#include "enginehost/engine_calls.h"
#include "generate_command.h"

namespace {

using namespace lorvex_cli;

const char* const kUsage =
    "usage: lorvex generate --data DIR [--nationality UK|US] [--set NAME=VALUE]... [FILE|-]\n"
    "       lorvex compare --data DIR [--level person|family|household|company] [--set NAME=VALUE]... [FILE|-]\n"
    "       lorvex stringtype --data DIR [--nationality UK|US] TEXT...\n";

// What --help adds to the synopsis.
const char* const kHelp =
    "\n"
    "generate   keys for every row of a CSV whose header names engine input properties\n"
    "compare    the scores of the pair of records on every row (columns 1.Property, 2.Property)\n"
    "stringtype the class letter of each TEXT\n"
    "\n"
    "FILE is a CSV file in UTF-8 or Windows-1252; - or none reads standard input.\n"
    "Every input row gives one output row, in order, a blank line included.\n"
    "Exit status: 0 done, 1 the input or the data folder could not be used,\n"
    "2 a usage error, 3 any other failure.\n";

struct Arguments {
  std::string command;
  SessionOptions session;
  std::string level = "person";
  std::vector<std::string> operands;
  bool help = false;  // --help or -h: nothing else is checked
};

bool is_help(const std::string& arg) { return arg == "--help" || arg == "-h"; }

Arguments parse(int argc, char** argv) {
  Arguments a;
  if (argc < 2) throw CliError(kUsageError, "no command given");
  a.command = argv[1];
  if (is_help(a.command)) {
    a.help = true;
    return a;
  }
  if (a.command != "generate" && a.command != "compare" && a.command != "stringtype")
    throw CliError(kUsageError, "unknown command: " + a.command);
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw CliError(kUsageError, arg + " needs a value");
      return argv[++i];
    };
    if (is_help(arg)) {
      a.help = true;
      return a;
    }
    if (arg == "--data") {
      a.session.data_folder = value();
    } else if (arg == "--nationality" && a.command != "compare") {
      a.session.nationality = value();
      if (a.session.nationality != "UK" && a.session.nationality != "US")
        throw CliError(kUsageError, "--nationality takes UK or US");
    } else if (arg == "--level" && a.command == "compare") {
      a.level = value();
      if (a.level != "person" && a.level != "family" && a.level != "household" && a.level != "company")
        throw CliError(kUsageError, "--level takes person, family, household or company");
    } else if (arg == "--set" && a.command != "stringtype") {
      const std::string nv = value();
      const auto eq = nv.find('=');
      if (eq == std::string::npos || eq == 0) throw CliError(kUsageError, "--set takes NAME=VALUE");
      a.session.settings.emplace_back(nv.substr(0, eq), nv.substr(eq + 1));
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      throw CliError(kUsageError, "unknown option for " + a.command + ": " + arg);
    } else {
      a.operands.push_back(arg);
    }
  }
  if (a.command != "stringtype" && a.operands.size() > 1) throw CliError(kUsageError, "more than one input file");
  if (a.command == "stringtype" && a.operands.empty()) throw CliError(kUsageError, "stringtype needs a TEXT");
  return a;
}

int run(const Arguments& a) {
  if (a.help) {
    std::cout << kUsage << kHelp;
    std::cout.flush();
    return std::cout ? kDone : kOtherError;
  }
  SessionOptions options = a.session;
  options.settings_later = a.command == "compare";  // they go in after the matching level
  EngineSession session(options);
  if (a.command == "stringtype") {
    lorvex::ILorvex2& e = session.engine();
    for (const auto& text : a.operands) {
      try {
        twinsift::put_text(e, &lorvex::ILorvex2::put_Stringtype, text, "Stringtype");
        std::cout << twinsift::get_text(e, &lorvex::ILorvex2::get_Stringtype, "Stringtype") << '\n';
      } catch (const twinsift::EngineError& x) {
        throw CliError(kOtherError, x.what());
      }
    }
    return kDone;
  }
  const std::string name = a.operands.empty() ? "-" : a.operands[0];
  std::ifstream file;
  if (name != "-") {
    std::error_code ec;
    // A folder opens like a file on some systems and then fails to read.
    if (std::filesystem::is_directory(name, ec)) throw CliError(kInputError, "cannot read " + name + ": it is a folder");
    file.open(name, std::ios::binary);
    if (!file)
      throw CliError(kInputError, "cannot open " + name + ": " + std::generic_category().message(errno));
  }
  std::istream& in = name == "-" ? std::cin : file;
  const std::string input_name = name == "-" ? "standard input" : name;
  if (a.command == "compare")
    run_compare(session, *twinsift::level_from_option_name(a.level), a.session.settings, in, input_name, std::cout);
  else
    run_generate(session, in, input_name, std::cout);
  std::cout.flush();
  if (!std::cout) throw CliError(kOtherError, "cannot write the output");
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  try {
    return run(parse(argc, argv));
  } catch (const CliError& e) {
    std::cerr << "lorvex: " << printable(e.what()) << '\n';
    if (e.status() == kUsageError) std::cerr << kUsage;
    return e.status();
  } catch (const std::exception& e) {
    std::cerr << "lorvex: " << printable(e.what()) << '\n';
    return kOtherError;
  }
}
