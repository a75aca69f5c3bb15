/*
 * Tests how a company line is cut into words, and the company analysis built on that cut. It
 * checks which words key the record, whether each key is coded by sound, and the text and casing
 * marker written. It also checks how settings change these results. The word tests call
 * cut_company_words directly. The analysis tests build an AnalysisUnderTest on the fixture's
 * loaded tables, call analyse_company, and then read the company result and the analysis's found
 * flags. Each case in a table carries a reason that is printed when the case fails.
 */
#include "address/company.h"

#include <gtest/gtest.h>

#include "address/company_fixture.h"

namespace lorvex {
namespace {

using testing::AnalysisUnderTest;

// Adds nothing to the fixture; the analysis tests use its `tables` member.
class CompanyAnalysis : public testing::CompanyTablesFixture {};

TEST(CompanyWords, CuttingKeepsFullStopsAndSlashesOnTheirWord) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  // A "." ends its word and stays on it, so "A.B.C." gives three words. "&", "(", ")" and "-"
  // stand alone. ";" and "," are dropped. A blank-only text gives no words at all.
  const Case cases[] = {
      {"A.B.C. Ltd", {"A.", "B.", "C.", "Ltd"}},
      {"A/S Widgets", {"A/", "S", "Widgets"}},
      {"Rolls-Royce (UK), plc", {"Rolls", "-", "Royce", "(", "UK", ")", "plc"}},
      {"Marks&Spencer;Ltd", {"Marks", "&", "Spencer", "Ltd"}},
      {"  ", {}},
  };
  for (const auto& c : cases) {
    CompanyWords words;
    // The delimiter is ',', which is already a dropped separator, so these cases show the cutting
    // rules alone.
    cut_company_words(c.text, ',', words);
    std::vector<std::string> got;
    // Only the first n entries of w belong to this cut.
    for (std::size_t i = 0; i < words.n; ++i) got.emplace_back(words.w[i].text.view());
    EXPECT_EQ(got, c.words) << c.text;
  }
}

TEST(CompanyWords, TheNameDelimiterNeverStaysInAWord) {
  CompanyWords words;
  // Here ';' is the delimiter, and "Acme;Widgets" must split into exactly two words, neither of
  // which holds the ';'.
  cut_company_words("Acme;Widgets", ';', words);
  ASSERT_EQ(words.n, 2u);
  EXPECT_EQ(words.w[0].text.view(), "Acme");
}

// keys are the three key-word slots, with "" where a slot stays unused; sound[k] is the expected
// sound flag of slot k.
struct AnalysisCase {
  const char* text;
  const char* company;  // the Company text written
  const char* keys[3];
  bool sound[3];
  const char* why;
};

TEST_F(CompanyAnalysis, KeyWordsSoundFlagsAndCompanyText) {
  const AnalysisCase cases[] = {
      {"I B M LTD", "IBM Ltd", {"IBM", "", ""}, {false, true, true}, "initials merge; LTD is no key word"},
      {"THE ACME COMPANY", "ACME Company", {"ACME", "", ""}, {true, true, true},
       "a first business word is left out of the text"},
      {"A.B.C. Ltd", "A.B.C. Ltd", {"ABC", "", ""}, {false, true, true},
       "dotted initials merge and key by their letters; Ltd. and A. read without the stop"},
      {"Marks & Spencer plc", "Marks & Spencer plc", {"MARKS", "SPENCER", ""}, {true, true, true},
       "a forename of one sex is a key word"},
      {"3M", "3M", {"3M", "", ""}, {false, true, true}, "two letters and digits: plain"},
      {"Smith & Sons Builders", "Smith & Sons Builders", {"SMITH", "", ""}, {true, true, true},
       "a surname with a cased form is coded by sound"},
      {"I B M BT Acme", "IBM BT Acme", {"IBM", "BT", "ACME"}, {false, false, true}, "three key words"},
      {"Acme Bolt Nut Screw", "Acme Bolt Nut Screw", {"ACME", "BOLT", "NUT"}, {true, true, true},
       "a fourth key word is written but keys nothing"},
      {"JONES", "JONES", {"JONES", "", ""}, {false, true, true}, "a surname word without a cased form"},
      {"HSBC Ltd", "HSBC Ltd", {"HSBC", "", ""}, {false, true, true}, "a surname word cased in capitals"},
      {"XKCD Ltd", "XKCD Ltd", {"XKCD", "", ""}, {false, true, true}, "no vowel (Y counts as one)"},
      {"Ltd", "Ltd", {"LTD", "", ""}, {true, true, true}, "no key word: the first word keys"},
      {"Jean Ltd", "Jean Ltd", {"LTD", "", ""}, {true, true, true}, "... after the leading N words; a forename first stays in the text"},
      {"Jean", "Jean", {"JEAN", "", ""}, {true, true, true}, "... or the first when all are N"},
      {"Bill Ltd", "Bill Ltd", {"WILLIAM", "", ""}, {true, true, true},
       "a word without a cased form keys as its equivalent name"},
      {"A B/ C Ltd", "AB/C Ltd", {"ABC", "", ""}, {false, true, true}, "a run goes on over a slash"},
      {"Rolls-Royce", "Rolls-Royce", {"ROLLS", "ROYCE", ""}, {true, true, true}, "the hyphen is written, unkeyed"},
      {"Occupier Acme", "Acme", {"ACME", "", ""}, {true, true, true}, "an excluded word is dropped"},
  };
  for (const auto& c : cases) {
    // A fresh analysis for each case, so a company written by one case cannot block the next. This
    // matters because a later company does not replace the first (see the empty-text test).
    AnalysisUnderTest t(tables, field_switches(GenerationSettings{}));
    // Flags the Company field as supplied by the host, as it is when the text comes from that
    // field.
    t.analysis.supplied.company = true;
    EXPECT_EQ(analyse_company(c.text, t.analysis), LineType::kCompany) << c.text;
    EXPECT_EQ(t.company.Company.view(), c.company) << c.text << ": " << c.why;
    // All three slots are compared, so an unused slot must be empty and must keep the sound value
    // listed.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(t.company.key_words[k].view(), c.keys[k]) << c.text << " key " << k + 1 << ": " << c.why;
      EXPECT_EQ(t.company.sound[k], c.sound[k]) << c.text << " sound " << k + 1 << ": " << c.why;
    }
    EXPECT_TRUE(t.company.present);
    EXPECT_TRUE(t.analysis.found.company);
  }
}

// Only "ICI" in capitals with consider_casing on gets sound false. Mixed case ("Ici"), casing off,
// a second word ("ICI Acme") or five letters ("ACMES") each leave it coded by sound.
TEST_F(CompanyAnalysis, ASingleShortUnknownWordInCapitalsIsAnAcronymWithConsiderCasing) {
  struct Case {
    const char* text;
    bool consider_casing;
    bool sound;
  };
  const Case cases[] = {
      {"ICI", true, false}, {"Ici", true, true}, {"ICI", false, true}, {"ICI Acme", true, true}, {"ACMES", true, true},
  };
  for (const auto& c : cases) {
    // No line switches are on, so nothing is handed to another analyser.
    AnalysisUnderTest t(tables, {});
    t.settings.consider_casing = c.consider_casing;
    analyse_company(c.text, t.analysis);
    EXPECT_EQ(t.company.sound[0], c.sound) << c.text << " consider_casing " << c.consider_casing;
  }
}

// With proper_address off, the words keep their written form. With DropExcludedWords off, OCCUPIER
// stays: it is written, and it becomes the first key. The excluded flag is still set.
TEST_F(CompanyAnalysis, WithoutProperAddressWordsAreWrittenAsGivenAndExcludedWordsMayStay) {
  AnalysisUnderTest t(tables, {});
  t.settings.proper_address = 0;
  t.settings.DropExcludedWords = 0;
  analyse_company("OCCUPIER smith & sons", t.analysis);
  EXPECT_EQ(t.company.Company.view(), "OCCUPIER smith & sons");
  // Four words, each marked F because no cased form is used.
  EXPECT_EQ(t.company.CompanyMarker.view(), "FFFF");
  EXPECT_EQ(t.company.key_words[0].view(), "OCCUPIER");
  EXPECT_EQ(t.company.key_words[1].view(), "SMITH");
  EXPECT_TRUE(t.company.excluded_word);
}

TEST_F(CompanyAnalysis, MarkersFollowTheCasedForms) {
  AnalysisUnderTest t(tables, {});
  analyse_company("ACME WIDGETS LTD", t.analysis);
  EXPECT_EQ(t.company.Company.view(), "ACME Widgets Ltd");
  // ACME is written as given (F), while WIDGETS and LTD take their cased forms "Widgets" and "Ltd"
  // (T, T).
  EXPECT_EQ(t.company.CompanyMarker.view(), "FTT");
}

TEST_F(CompanyAnalysis, NoWordsWriteNothingAndTheFirstCompanyStays) {
  AnalysisUnderTest t(tables, {});
  // " , ; " cuts into no words at all; the call still reports kCompany but writes nothing and sets
  // no found flag.
  EXPECT_EQ(analyse_company(" , ; ", t.analysis), LineType::kCompany);
  EXPECT_FALSE(t.company.present);
  EXPECT_FALSE(t.analysis.found.company);

  // Once "Acme Ltd" is written, the second company leaves the text and keys unchanged.
  analyse_company("Acme Ltd", t.analysis);
  analyse_company("Widgets Bolt Ltd", t.analysis);
  EXPECT_EQ(t.company.Company.view(), "Acme Ltd");
  EXPECT_EQ(t.company.key_words[0].view(), "ACME");
}

TEST_F(CompanyAnalysis, AnOverlongCompanyIsCutAtAWordsEnd) {
  AnalysisUnderTest t(tables, {});
  std::string text;
  // Builds 24 words of 8 letters plus a blank. With n whole words written, the size is 9n - 1. For
  // n = 11 that is 98, which fits in 100; for n = 12 it would be 107. So 98 characters are
  // expected, and 98 % 9 == 8.
  for (int i = 0; i < 24; ++i) text += "Abcdefgh ";
  analyse_company(text, t.analysis);
  const std::string_view written = t.company.Company.view();
  EXPECT_LE(written.size(), 100u);
  EXPECT_EQ(written.size() % 9, 8u) << written;  // whole words only
  EXPECT_EQ(t.company.key_words[2].view(), "ABCDEFGH");
}

}  // namespace
}  // namespace lorvex
