/*
 * Checks parseBatchOptions end to end on command lines split at spaces. One line uses every option
 * in mixed case, one is bare, and a table of faulty lines must each give an error that begins with
 * a given text.
 */
#include "shell/batch_options.h"

#include <gtest/gtest.h>

namespace twinsift::shell {
namespace {

// SkipEmptyParts stops a double space from producing an empty argument, which the parser would
// read as a second input file.
QStringList split(const char* line) { return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

TEST(BatchOptions, ReadsEveryOption) {
  // The mixed-case values show the normalising: "us" is stored as "US", "Household" as "household"
  // and "YES" as true. "2=lastname" becomes LAST NAME, and "r.HTML" passes the extension check
  // while keeping its own case.
  const BatchParse p = parseBatchOptions(
      split("--batch in.csv --nationality us --level Household --min-score 70 --delete-score 90 "
            "--match-gender no --match-premise YES --no-one-empty-premise yes --role 3=surname --role Post=postcode --role 2=lastname "
            "--header no --unique u.csv --deleted d.csv --all a.csv --pairs p.csv --work w.csv "
            "--summary-report s.pdf --pairs-report r.HTML --quiet"));
  ASSERT_TRUE(p.options) << p.error.toStdString();
  const BatchOptions& o = *p.options;
  EXPECT_EQ(o.input, QStringLiteral("in.csv"));
  EXPECT_EQ(o.nationality, QStringLiteral("US"));
  EXPECT_EQ(o.level, QStringLiteral("household"));
  EXPECT_EQ(o.minScore, 70);
  EXPECT_EQ(o.deleteScore, 90);
  EXPECT_EQ(o.matchGender, false);
  EXPECT_EQ(o.matchPremise, true);
  EXPECT_EQ(o.noOneEmptyPremise, true);
  ASSERT_EQ(o.roles.size(), 3u);
  EXPECT_EQ(o.roles[0].column, QStringLiteral("3"));
  EXPECT_EQ(o.roles[0].role, QStringLiteral("SURNAME"));
  EXPECT_EQ(o.roles[1].column, QStringLiteral("Post"));
  EXPECT_EQ(o.roles[2].role, QStringLiteral("LAST NAME"));
  EXPECT_EQ(o.header, false);
  EXPECT_EQ(o.uniqueFile, QStringLiteral("u.csv"));
  EXPECT_EQ(o.deletedFile, QStringLiteral("d.csv"));
  EXPECT_EQ(o.allFile, QStringLiteral("a.csv"));
  EXPECT_EQ(o.pairsFile, QStringLiteral("p.csv"));
  EXPECT_EQ(o.workFile, QStringLiteral("w.csv"));
  EXPECT_EQ(o.summaryReport, QStringLiteral("s.pdf"));
  EXPECT_EQ(o.pairsReport, QStringLiteral("r.HTML"));
  EXPECT_TRUE(o.quiet);

  // --batch need not come first, and options left out stay unset (nullopt) rather than taking
  // defaults.
  const BatchParse bare = parseBatchOptions(split("in.csv --batch"));
  ASSERT_TRUE(bare.options);
  EXPECT_FALSE(bare.options->nationality);
  EXPECT_FALSE(bare.options->minScore);
  EXPECT_TRUE(bare.options->roles.empty());
}

TEST(BatchOptions, UsageErrorsNameWhatIsWrong) {
  // Each line has one fault, and each message is compared only as a prefix, so the role error's
  // list of names need not be spelt out. "--batch" alone shows that the input check runs after the
  // loop.
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"--batch", "no input file"},
      {"--batch a.csv b.csv", "more than one input file: a.csv and b.csv"},
      {"--batch a.csv --nationality FR", "--nationality is UK or US, not FR"},
      {"--batch a.csv --level street", "--level is person, family, household or company, not street"},
      {"--batch a.csv --min-score 1000", "--min-score is a whole number from 0 to 999, not 1000"},
      {"--batch a.csv --delete-score x", "--delete-score is a whole number from 0 to 999, not x"},
      {"--batch a.csv --match-gender maybe", "--match-gender is yes or no, not maybe"},
      {"--batch a.csv --role 3", "--role is COLUMN=ROLE, not 3"},
      {"--batch a.csv --role 3=NAME", "--role 3=NAME: NAME is no role"},
      {"--batch a.csv --summary-report s.doc", "--summary-report s.doc: the report's format follows its extension"},
      {"--batch a.csv --colour red", "unknown option --colour"},
      {"--batch a.csv --unique", "--unique needs a value"},
  };
  for (const auto& c : cases) {
    const BatchParse p = parseBatchOptions(split(c.line));
    EXPECT_FALSE(p.options) << c.line;
    EXPECT_TRUE(p.error.startsWith(QString::fromUtf8(c.says))) << c.line << " -> " << p.error.toStdString();
  }
}

}  // namespace
}  // namespace twinsift::shell
