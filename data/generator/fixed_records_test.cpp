/*
 * Checks the record formatter column by column, and that over-long values are refused with the
 * word, file and field in the error. Also checks the district numbering from place_tables.h, and
 * the make_refdata program end to end through std::system. One run over copied source lists with
 * an over-long title appended must exit 1 and leave existing output untouched. A run whose
 * --sources option has no value must exit 2.
 */
#include "fixed_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "place_tables.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace refdata {
namespace {

namespace fs = std::filesystem;

TEST(FixedRecords, NamesRecordPutsEveryFieldInItsColumns) {
  NamesRecord r;
  r.word_class = 'M';
  r.equivalent = "ROBERT";
  r.key = "BOB";
  r.second_class = 'M';
  r.code = "FN";
  r.cased = "Bob";
  r.neighbour = true;
  // Expected columns: class at 0, equivalent at 1 to 25, key at 26 to 35, second class at 36, code
  // at 37 to 38, cased form at 39 to 68, then the neighbour flag and CR LF.
  const std::string line = format_record(r);
  ASSERT_EQ(line.size(), kNamesRecordLength);
  EXPECT_EQ(line.substr(0, 1), "M");
  EXPECT_EQ(line.substr(1, 25), "ROBERT                   ");
  EXPECT_EQ(line.substr(26, 10), "BOB       ");
  EXPECT_EQ(line.substr(36, 1), "M");
  EXPECT_EQ(line.substr(37, 2), "FN");
  EXPECT_EQ(line.substr(39, 30), "Bob" + std::string(27, ' '));
  EXPECT_EQ(line.substr(69), "T\r\n");
}

TEST(FixedRecords, KeyKeepsItsFirstTenCharactersOnPurpose) {
  // A 14-character key keeps only its first 10 characters, while the 5-character text fits its
  // 10-character column after the code byte at position 10.
  SurnamesRecord s{"SCHWARZENEGGER", '3', "EGGER", "test"};
  const std::string line = format_record(s);
  ASSERT_EQ(line.size(), kSurnamesRecordLength);
  EXPECT_EQ(line.substr(0, 10), "SCHWARZENE");
  EXPECT_EQ(line.substr(11, 10), "EGGER     ");
}

// A value wider than its column is refused, and the message names the word,
// the file and the field so the list can be fixed.
TEST(FixedRecords, RefusesAWordThatDoesNotFitItsColumn) {
  // Each case builds one record whose only over-long field is the named one. It expects the
  // FieldError to report that word, file and field.
  struct Case {
    std::string (*format)();
    const char* word;
    const char* file;
    const char* field;
  } cases[] = {
      {[] {
         // The constructor puts 31 x's in the cased form, and the next line replaces them with
         // another 31-character value. Either way it exceeds the 30-character column, while the
         // equivalent, key and code all fit.
         NamesRecord r{'S', "X", "LONGNAME", ' ', "SS", std::string(31, 'x'), false, "t"};
         r.cased = "Abcdefghijklmnopqrstuvwxyzabcde";
         return format_record(r);
       },
       "LONGNAME", "NAMES.DAT", "cased form"},
      {[] { return format_record(NamesRecord{'S', std::string(26, 'E'), "EQUIV", ' ', "SS", "", false, "t"}); },
       "EQUIV", "NAMES.DAT", "equivalent name"},
      {[] { return format_record(Names2Record{'S', "", "PARTICLEXYZ", "NEXT", ' ', "PL", "", "t"}); }, "PARTICLEXYZ",
       "NAMES2.DAT", "word"},
      {[] { return format_record(MailsortRecord{'2', "SW1AB", ' ', "10000", "t"}); }, "SW1AB", "MAILSORT.DAT",
       "district"},
      {[] { return format_record(TownsRecord{'P', "LONDON", "1234", "t"}); }, "LONDON", "TOWNS.DAT", "code"},
      {[] { return format_record(SurnamesRecord{"VERYLONGSURNAMEWITHMORE", '3', "SURNAMEWITHMORE", "t"}); },
       "VERYLONGSURNAMEWITHMORE", "SURNAMES.DAT", "text"},
  };
  for (const auto& c : cases) {
    try {
      c.format();
      ADD_FAILURE() << c.word << " was accepted";
    } catch (const FieldError& e) {
      EXPECT_EQ(e.word(), c.word);
      EXPECT_EQ(e.file(), c.file);
      EXPECT_EQ(e.field(), c.field);
      // The word must also appear in the human-readable message, not only in the accessor.
      EXPECT_NE(std::string(e.what()).find(c.word), std::string::npos);
    }
  }
}

TEST(FixedRecords, DistrictNumbersBeginWithADigit) {
  // Expected values: 0 gives "100", 35 gives "10Z" and 36 gives "110", so the last two places step
  // through 36 symbols. 9*36*36-1 gives "9ZZ", and the next value throws length_error.
  EXPECT_EQ(district_number(0), "100");
  EXPECT_EQ(district_number(35), "10Z");
  EXPECT_EQ(district_number(36), "110");
  EXPECT_EQ(district_number(9 * 36 * 36 - 1), "9ZZ");
  EXPECT_THROW(district_number(9 * 36 * 36), std::length_error);
}

int run(const std::string& command) {
  const int status = std::system(command.c_str());
#ifdef _WIN32
  return status;
#else
  // On POSIX std::system returns a wait status. It is decoded to the exit code, and -1 is returned
  // when the child did not exit normally, for example when killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string read(const fs::path& p) {
  // Binary mode keeps CR LF bytes as they are, so comparisons see the exact file contents.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The generator run on the real lists plus one over-long title: it exits 1,
// names the word, file and field, and leaves the existing files untouched.
TEST(MakeRefdata, RefusesAnOverLongWordAndWritesNothing) {
  // The directory name includes gtest's random seed, and any leftover from an earlier run with the
  // same seed is removed first.
  const fs::path tmp = fs::temp_directory_path() / ("make_refdata_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  fs::copy(REFDATA_SOURCES_DIR, tmp / "sources", fs::copy_options::recursive);
  {
    std::ofstream titles(tmp / "sources" / "titles.tsv", std::ios::app);
    // A single-word title of 34 characters. Its key is cut to 10 characters, but its equivalent
    // exceeds the 25-character column, so the run is expected to fail on "equivalent name" in
    // NAMES.DAT.
    titles << "SUPERCALIFRAGILISTICEXPIALIDOCIOUS\tE\tpersonal\t\n";
  }
  fs::create_directories(tmp / "out" / "DATUK");
  { std::ofstream(tmp / "out" / "DATUK" / "NAMES.DAT") << "old"; }
  const fs::path log = tmp / "stderr.txt";
  const int rc = run("\"" MAKE_REFDATA_PATH "\" --sources \"" + (tmp / "sources").string() + "\" --out \"" +
                     (tmp / "out").string() + "\" > \"" + (tmp / "stdout.txt").string() + "\" 2> \"" + log.string() + "\"");
  EXPECT_EQ(rc, 1);
  const std::string message = read(log);
  EXPECT_NE(message.find("SUPERCALIFRAGILISTICEXPIALIDOCIOUS"), std::string::npos) << message;
  EXPECT_NE(message.find("NAMES.DAT"), std::string::npos) << message;
  EXPECT_NE(message.find("equivalent name"), std::string::npos) << message;
  // The source list appears in the message through the record's origin.
  EXPECT_NE(message.find("titles.tsv"), std::string::npos) << message;
  EXPECT_EQ(read(tmp / "out" / "DATUK" / "NAMES.DAT"), "old");
  // The absence of the second folder shows that nothing at all was written, not just that the
  // failing file was skipped.
  EXPECT_FALSE(fs::exists(tmp / "out" / "DATUS"));

  // "--sources" without a value is an unknown argument, which must give the usage exit status 2.
  EXPECT_EQ(run("\"" MAKE_REFDATA_PATH "\" --sources > \"" + log.string() + "\" 2>&1"), 2);
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace refdata
