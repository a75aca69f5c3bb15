/*
 * Tests find_postcode_in_words against a mailsort fixture: a two-word postcode extracted out of
 * its line, a copied one that stays in place, a one-word postcode found past words that do not
 * qualify, and cases that must leave both words and result untouched. The selection codes expected
 * are whatever the fixture holds for each district.
 */
#include "address/postcode_search.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "address/mailsort_fixture.h"
#include "object/settings.h"

namespace lorvex {
namespace {

// Words as (text, line code), every one of class U.
AddressWords words_of(std::initializer_list<std::pair<const char*, char>> list) {
  AddressWords w;
  // Giving every word class U lets the tests see which words the search rewrote, since taken words
  // become x or d.
  for (const auto& [text, line] : list) w.add(text, 'U', line);
  return w;
}

TEST(PostcodeInWords, TwoWordsExtractedLeaveTheirLine) {
  testing::MailsortFixture mailsort;
  AddressWords w = words_of({{"12", '1'}, {"High", '1'}, {"Street", '1'}, {"London", '2'}, {"sw1a", '2'},
                             {"1aa", '2'}});
  PostcodeResult r{};
  const PostcodeInWords found = find_postcode_in_words(w.span(), kExtract, mailsort.table(), r);
  ASSERT_TRUE(found.found());
  EXPECT_EQ(found.line_code, '2');
  EXPECT_EQ(found.first_word, 4);
  EXPECT_EQ(found.word_count, 2);
  // The search reads each word's upper-cased form, so the lower-case sw1a and 1aa still give an
  // upper-case Postcode.
  for (std::size_t i : {4u, 5u}) {
    EXPECT_EQ(w.words[i].word_class, 'x');
    EXPECT_EQ(w.words[i].line_code, '-');
    EXPECT_EQ(w.words[i].kept, '-');
  }
  EXPECT_EQ(w.words[3].word_class, 'U');
  EXPECT_EQ(w.words[3].line_code, '2');
  EXPECT_EQ(r.Postcode.view(), "SW1A 1AA");
  EXPECT_EQ(r.PostOut.view(), "SW1A");
  EXPECT_EQ(r.PostIn.view(), "1AA");
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "12345");
  EXPECT_EQ(r.RESIDUECODE, 'A');
  EXPECT_TRUE(r.present);
}

TEST(PostcodeInWords, CopiedPostcodeStaysInItsLine) {
  testing::MailsortFixture mailsort;
  AddressWords w = words_of({{"London", '3'}, {"W1", '3'}, {"4AB,", '3'}, {"England", '3'}});
  PostcodeResult r{};
  const PostcodeInWords found = find_postcode_in_words(w.span(), kCopy, mailsort.table(), r);
  ASSERT_TRUE(found.found());
  EXPECT_EQ(found.first_word, 1);
  // The trailing comma on 4AB, is stripped before the inward test, and with COPY the kept track
  // stays ' '.
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(w.words[i].word_class, 'd');
    EXPECT_EQ(w.words[i].line_code, '3');
    EXPECT_EQ(w.words[i].kept, ' ');
  }
  EXPECT_EQ(r.Postcode.view(), "W1 4AB");
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "33334");
}

TEST(PostcodeInWords, OneWordPostcodeAndWordsPassedOver) {
  testing::MailsortFixture mailsort;
  // 12345 (a 5-character word that does not split) and UK (no digit) are
  // passed over on the way back.
  AddressWords w = words_of({{"Manchester", '2'}, {"M601NW", '3'}, {"12345", '3'}, {"UK", '4'}});
  PostcodeResult r{};
  const PostcodeInWords found = find_postcode_in_words(w.span(), kExtract, mailsort.table(), r);
  ASSERT_TRUE(found.found());
  // M601NW splits 3 from the end into M60 and 1NW, so one word is taken.
  EXPECT_EQ(found.first_word, 1);
  EXPECT_EQ(found.word_count, 1);
  EXPECT_EQ(found.line_code, '3');
  EXPECT_EQ(r.Postcode.view(), "M60 1NW");
  EXPECT_EQ(r.MAILSORTSELECTIONCODE.view(), "22221");
}

TEST(PostcodeInWords, NoPostcodeLeavesWordsAndResultAlone) {
  testing::MailsortFixture mailsort;
  struct Case {
    AddressWords words;
    std::int16_t mode;
    const char* why;
  };
  // Each case fails at a different step: the mailsort lookup, the same-line check, the missing
  // next word, the mode check, or the walk itself.
  const Case cases[] = {
      {words_of({{"Leeds", '2'}, {"ZZ9", '2'}, {"9ZZ", '2'}}), kExtract, "district unknown to MAILSORT.DAT"},
      {words_of({{"Leeds", '2'}, {"ZZ99ZZ", '2'}}), kExtract, "one word, district unknown"},
      {words_of({{"London", '2'}, {"SW1A", '2'}, {"1AA", '3'}}), kExtract, "inward code on the next line"},
      {words_of({{"London", '2'}, {"SW1A", '2'}}), kExtract, "outward code without an inward code"},
      {words_of({{"London", '2'}, {"SW1A", '2'}, {"1AA", '2'}}), kLeave, "LEAVE"},
      {words_of({{"12", '1'}, {"High", '1'}, {"Street", '1'}}), kExtract, "nothing like a postcode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A copy, so c.words keeps the original line codes to compare against after the call.
    AddressWords w = c.words;
    PostcodeResult r{};
    EXPECT_FALSE(find_postcode_in_words(w.span(), c.mode, mailsort.table(), r).found());
    for (std::size_t i = 0; i < w.count; ++i) {
      EXPECT_EQ(w.words[i].word_class, 'U');
      EXPECT_EQ(w.words[i].line_code, c.words.words[i].line_code);
    }
    // Returning not found must also mean nothing reached the result.
    EXPECT_FALSE(r.present);
    EXPECT_EQ(r.Postcode.view(), "");
  }
}

}  // namespace
}  // namespace lorvex
