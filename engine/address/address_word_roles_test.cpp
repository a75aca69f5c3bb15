/*
 * Runs assign_word_roles, and apply_default_thoroughfare where a row asks for it, over small
 * hand-built word lists, one table row per option. ListedWords supplies the word list the rule
 * templates read, built from three strings aligned word by word; every word is live, and
 * neighbours are the adjacent indexes. Each row runs under one of two preset option sets, then on
 * a fresh list with only its option flipped. Each run compares the tracks, the marks and, for some
 * rows, one word's cased form. The lookup tables come from the AddressTables fixture.
 */
#include "address/address_word_roles.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "address/address_tables_fixture.h"

namespace lorvex {
namespace {

// A word list of the test's own, given word by word: the text as written,
// the class and the line code. Like the analyser's list, it keeps the class
// in the track until a role replaces it.
class ListedWords {
 public:
  // Splits the text at single blanks, and word k takes classes[k] and lines[k]. at() throws when
  // either string is shorter than the word count, and the checks at the end catch one that is
  // longer.
  ListedWords(std::string_view text, std::string_view classes, std::string_view lines) {
    std::size_t k = 0;
    while (!text.empty()) {
      const std::size_t end = text.find(' ');
      const std::string_view word = text.substr(0, end);
      // The last word has no blank after it: find gives npos, substr takes the rest, and the text
      // empties to end the loop.
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
      // The track starts as the class, which is what the rules expect before any role is given.
      Word w{std::string(word), classes.at(k), lines.at(k), {}};
      std::string_view bare = word;
      while (bare.size() > 1 && (bare.back() == ',' || bare.back() == '.')) bare.remove_suffix(1);
      set_word_text(w.reading, bare);
      w.reading.cls = w.track;
      w.reading.cased.assign(bare);  // as the tables would give it
      words_.push_back(w);
      ++k;
    }
    EXPECT_EQ(k, classes.size());
    EXPECT_EQ(k, lines.size());
  }

  int count() const noexcept { return static_cast<int>(words_.size()); }
  // No word is ever dead, and next_live and prev_live return the adjacent indexes, so hidden words
  // play no part in these cases.
  bool live(int i) const noexcept { return i >= 0 && i < count(); }
  int next_live(int i) const noexcept { return i + 1 < count() ? i + 1 : kNoWord; }
  int prev_live(int i) const noexcept { return i > 0 ? i - 1 : kNoWord; }
  char track(int i) const noexcept { return at(i).track; }
  void set_track(int i, char c) noexcept { at(i).track = c; }
  char line(int i) const noexcept { return at(i).line; }
  std::string_view bare(int i) const noexcept { return at(i).reading.upper.view(); }
  bool ends_with_comma(int i) const noexcept { return at(i).text.back() == ','; }
  // The class the rules read is whatever the track holds at that moment.
  char word_class(int i) const noexcept { return track(i); }
  bool is_hyphen(int i) const noexcept { return track(i) == '-'; }
  static bool is_letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  NameWord& reading(int i) noexcept { return at(i).reading; }
  WordRoleMarks& marks() noexcept { return marks_; }

  // One character per word, in order, which is the form of Outcome::tracks.
  std::string tracks() const {
    std::string t;
    for (const Word& w : words_) t += w.track;
    return t;
  }
  // "p0 f5 t2 c- s- o-": premise, flat, thoroughfare type, county, state,
  // country.
  std::string marks_text() const {
    std::string t;
    const std::pair<char, int> marks[] = {{'p', marks_.premise}, {'f', marks_.flat}, {'t', marks_.thoroughfare_type},
                                          {'c', marks_.county},  {'s', marks_.state}, {'o', marks_.country}};
    for (const auto& [letter, index] : marks) {
      if (!t.empty()) t += ' ';
      t += letter;
      // Missing marks print as '-'.
      t += index == kNoWord ? std::string("-") : std::to_string(index);
    }
    return t;
  }

 private:
  struct Word {
    std::string text;
    char track;
    char line;
    NameWord reading;
  };
  Word& at(int i) { return words_[static_cast<std::size_t>(i)]; }
  const Word& at(int i) const { return words_[static_cast<std::size_t>(i)]; }

  std::vector<Word> words_;
  WordRoleMarks marks_;
};

// Building fails if ListedWords stops meeting the requirements the rule templates place on a word
// list.
static_assert(AddressRoleWords<ListedWords>);

// cased is compared only for rows that set read_word.
struct Outcome {
  std::string_view tracks, marks, cased{};
};

// One option at a time: the words under one caller's options (`base`), then
// with only that option set as the other caller has it.
struct OptionCase {
  const char* option;
  // When true, the base is kGenerateWordRoles; otherwise it is kCompareWordRoles.
  bool generate_base;
  // Changes the one option under test in place.
  void (*flip)(WordRoleOptions&);
  std::string_view words, classes, lines;
  Outcome as_base, flipped;
  const char* why;
  bool uk = true;
  bool country_given = false;
  int default_line = 0;  // apply_default_thoroughfare on that line afterwards
  int read_word = -1;    // whose cased form the outcomes give
};

const OptionCase kOptionCases[] = {
    {"premise_line_reach", true, [](WordRoleOptions& o) { o.premise_line_reach = 1; },
     "12 High Street Leeds Flat 3", "0UAUU0", "111233",
     {"ptabdf", "p0 f5 t2 c- s- o-"}, {"ptabb0", "p0 f- t2 c- s- o-"},
     "FLAT 3 two lines below the first number: the flat with a reach of 2, past the scan with 1"},
    {"trailing_number_rule", true, [](WordRoleOptions& o) { o.trailing_number_rule = false; },
     "Rose Cottage 12 Leeds 7", "UU0U0", "11122",
     {"bb0b0", "p- f- t- c- s- o-"}, {"bbpb0", "p2 f- t- c- s- o-"},
     "a number ending the address keeps 12, among the last three words, from being the premise"},
    {"box_number_counts", true, [](WordRoleOptions& o) { o.box_number_counts = true; },
     "PO Box 123 Leeds", "UA0U", "1112",
     {"ta0b", "p- f- t1 c- s- o-"}, {"tapb", "p2 f- t1 c- s- o-"},
     "the number after BOX, past the address word, counts only with the BOX rule"},
    {"lost_flat_back_to_premise", true, [](WordRoleOptions& o) { o.lost_flat_back_to_premise = true; },
     "12 3 - 5 High Street Flat 7", "00-0UAU0", "p1111122",
     {"fppptadf", "p3 f7 t5 c- s- o-"}, {"pppptadf", "p3 f7 t5 c- s- o-"},
     "the Premise field's 12 became the flat at the range 3-5 and lost it to 7: it keeps f, or is p again"},
    {"state_read_as_state", true, [](WordRoleOptions& o) { o.state_read_as_state = false; },
     "5 Elm Grove Hartford Ct", "0UUUA", "11122",
     {"pbbbs", "p0 f- t- c- s4 o-", "CT"}, {"pbbbs", "p0 f- t- c- s4 o-", "Ct"},
     "CT ending a US address is the state; it takes the state's cased form, or keeps the street type's",
     false, false, 0, 4},
    {"type_not_on_a_town", true, [](WordRoleOptions& o) { o.type_not_on_a_town = false; },
     "12 High Street New York", "0UAUA", "11122",
     {"pbbbb", "p0 f- t- c- s- o-"}, {"phhta", "p0 f- t4 c- s- o-"},
     "the UK address word YORK stands on a line that is a town, NEW YORK, so it is no type"},
    {"type_before_number_uk", true, [](WordRoleOptions& o) { o.type_before_number_uk = false; },
     "Box 123 Leeds", "A0U", "112",
     {"a0b", "p- f- t0 c- s- o-"}, {"b0b", "p- f- t- c- s- o-"},
     "an A word first on its line, then a number ending it, is a type for UK data too"},
    {"type_before_continued_number", true, [](WordRoleOptions& o) { o.type_before_continued_number = false; },
     "Park Lane 4 Leeds", "A>0U", "1112",
     {"a>0b", "p- f- t0 c- s- o-"}, {"b>0b", "p- f- t- c- s- o-"},
     "an A word, its continuation, then a number ending the line"},
    {"county_line", false, [](WordRoleOptions& o) { o.county_line = kNoLine; },
     "12 High Street Leeds West Yorkshire", "0UAUUC", "111wcc",
     {"ptabcc", "p0 f- t2 c4 s- o-"}, {"ptabbb", "p0 f- t2 c- s- o-"},
     "the County field's first word is the county; without it YORKSHIRE after WEST is none"},
    {"country_line", false, [](WordRoleOptions& o) { o.country_line = 'c'; },
     "12 High Street Narnia", "0UAU", "111o",
     {"ptao", "p0 f- t2 c- s- o3"}, {"ptab", "p0 f- t2 c- s- o-"},
     "the Country field's first word is the country, whatever its class; on another line it is none"},
    {"country_word_as_written", true, [](WordRoleOptions& o) { o.country_word_as_written = false; },
     "12 High Street Narnia", "0UAU", "111c",
     {"ptao", "p0 f- t2 c- s- o3", ""}, {"ptao", "p0 f- t2 c- s- o3", "Narnia"},
     "a Country field word that is no country is written as given, without the tables' forms",
     true, true, 0, 3},
    {"country_followers", true,
     [](WordRoleOptions& o) { o.country_followers = CountryFollowers::kNumbersOnItsLine; },
     "12 High Street Ireland Leeds Dublin", "0UAOUU", "111234",
     {"ptabbb", "p0 f- t2 c- s- o-"}, {"ptaoqq", "p0 f- t2 c- s- o3"},
     "two lines after IRELAND: no country with the zip rule; nothing after it on its line, a country with the other"},
    {"role_after_county", true, [](WordRoleOptions& o) { o.role_after_county = 'c'; },
     "12 High Street Leeds, Kent Southeast", "0UAUCU", "111223",
     {"ptabcd", "p0 f- t2 c4 s- o-"}, {"ptabcc", "p0 f- t2 c4 s- o-"},
     "a word after the county stays in its line, or is a county word"},
    {"default_keeps_marked_words", true, [](WordRoleOptions& o) { o.default_keeps_marked_words = false; },
     "Flat 3 Leeds", "U0U", "112",
     {"dpb", "p1 f- t- c- s- o-"}, {"tpb", "p1 f- t- c- s- o-"},
     "the default thoroughfare on line 1 leaves FLAT in its line, or takes it in", true, false, 1},
    {"default_clears_type", true, [](WordRoleOptions& o) { o.default_clears_type = true; },
     "12 Street Leeds", "0AU", "111",
     {"ptt", "p0 f- t1 c- s- o-"}, {"ptt", "p0 f- t- c- s- o-"},
     "the default thoroughfare takes in STREET: it stays the type, or the record has none", true, false, 1},
};

class WordRoleOptionsTest : public testing::AddressTables {};

TEST_F(WordRoleOptionsTest, EachOptionAlone) {
  for (const OptionCase& c : kOptionCases) {
    SCOPED_TRACE(c.option);
    // There is one options copy per row, and the flip changes only that copy, so the two runs
    // differ only by the option under test.
    WordRoleOptions options = c.generate_base ? kGenerateWordRoles : kCompareWordRoles;
    for (const Outcome* expected : {&c.as_base, &c.flipped}) {
      if (expected == &c.flipped) c.flip(options);
      // Each run gets a fresh list, since the rules write tracks and marks in place.
      ListedWords words(c.words, c.classes, c.lines);
      WordRoleRecord record;
      record.uk = c.uk;
      record.country_given = c.country_given;
      assign_word_roles(words, record, options, tables);
      // The default thoroughfare runs after the roles, because it reads the 't' tracks they leave.
      if (c.default_line != 0) apply_default_thoroughfare(words, c.default_line, options);
      const char* run = expected == &c.as_base ? "as the caller has it" : "flipped";
      EXPECT_EQ(words.tracks(), expected->tracks) << run << ": " << c.why;
      EXPECT_EQ(words.marks_text(), expected->marks) << run << ": " << c.why;
      if (c.read_word >= 0) {
        EXPECT_EQ(words.reading(c.read_word).cased.view(), expected->cased) << run << ": " << c.why;
      }
    }
  }
}

}  // namespace
}  // namespace lorvex
