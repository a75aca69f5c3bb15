/*
 * Tests GenerateMemo on hand-built records: input_with makes blank input copies that differ only
 * in surname and postcode, and working_for makes a working copy whose keys repeat those two texts,
 * so each record's kept result is told apart by its bytes. The first test keeps one record and
 * probes with copies that each differ in one input field, one given flag or one setting. The
 * second keeps more than three rounds of kCapacity records and checks that exactly the last
 * kCapacity are found, then that clear forgets them.
 */
#include "object/generate_memo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lorvex {
namespace {

// Starting from the blank input copy means two records differ only in the texts assigned here, and
// the memo's byte comparison sees just those.
InputCopy input_with(const std::string& surname, const std::string& postcode = "AB1 2CD") {
  InputCopy in = make_blank_input_copy();
  in.Fields.Surname.text.assign(surname);
  in.Fields.Post.Postcode.text.assign(postcode);
  return in;
}

// The keys copy the surname and postcode, so a find that returned another record's entry would
// fail same_bytes.
WorkingCopy working_for(const InputCopy& in) {
  WorkingCopy w = make_blank_working_copy();
  w.Out.NAMEKEY.assign(in.Fields.Surname.text.view());
  w.Out.ADDRESSKEY.assign(in.Fields.Post.Postcode.text.view());
  return w;
}

// Whole-block byte equality, the same test the memo itself makes.
bool same_bytes(const WorkingCopy& a, const WorkingCopy& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(GenerateMemo, FindsAKeptResultOnlyForTheSameInputAndSettings) {
  GenerateMemo memo;
  const GenerationSettings settings = make_default_settings().generation;
  const InputCopy smith = input_with("SMITH");
  EXPECT_TRUE(memo.empty());
  EXPECT_EQ(memo.find(GenerateMemo::hash_of(smith, settings), smith, settings), nullptr);
  memo.keep(GenerateMemo::hash_of(smith, settings), smith, settings, working_for(smith));
  EXPECT_FALSE(memo.empty());

  GenerationSettings soundex = settings;
  soundex.phonetic_type = kPhoneticSoundex;
  GenerationSettings salutation = settings;
  salutation.default_salutation.assign("Dear Friend");
  // Each case changes one thing from the kept SMITH record; only the unchanged one may be found.
  // The given-flag case keeps the texts and sets Surname.given, showing the flag is part of the
  // key.
  const struct {
    const char* what;
    InputCopy input;
    const GenerationSettings* settings;
    bool found;
  } cases[] = {
      {"the same record", input_with("SMITH"), &settings, true},
      {"another surname", input_with("SMYTH"), &settings, false},
      {"another postcode", input_with("SMITH", "AB1 2CE"), &settings, false},
      {"a field's given flag", [] { InputCopy in = input_with("SMITH"); in.Fields.Surname.given = 1; return in; }(), &settings, false},
      {"another phonetic coder", input_with("SMITH"), &soundex, false},
      {"another default salutation", input_with("SMITH"), &salutation, false},
  };
  for (const auto& c : cases) {
    const WorkingCopy* kept = memo.find(GenerateMemo::hash_of(c.input, *c.settings), c.input, *c.settings);
    EXPECT_EQ(kept != nullptr, c.found) << c.what;
    if (kept) {
      EXPECT_TRUE(same_bytes(*kept, working_for(smith))) << c.what;
    }
  }
}

TEST(GenerateMemo, KeepsTheLastRecordsAndReplacesTheOldestFirst) {
  GenerateMemo memo;
  const GenerationSettings settings = make_default_settings().generation;
  auto record = [](std::size_t n) { return input_with("NAME" + std::to_string(n)); };
  auto find = [&](const InputCopy& in) { return memo.find(GenerateMemo::hash_of(in, settings), in, settings); };
  // 3 * 512 + 7 = 1543 keeps, so the index is rebuilt at keeps 512, 1024 and 1536 and the last
  // round is partly filled.
  const std::size_t total = 3 * GenerateMemo::kCapacity + 7;  // several rounds of replacement
  for (std::size_t n = 0; n < total; ++n) {
    const InputCopy in = record(n);
    memo.keep(GenerateMemo::hash_of(in, settings), in, settings, working_for(in));
    // Every record kept so far is found while it is among the last kCapacity.
    if (n % 97 == 0 || n + 1 == total)
      for (std::size_t m = 0; m <= n; ++m) {
        const WorkingCopy* kept = find(record(m));
        // After keep n = 1542, record 1031 has n - m = 511 and must be found; record 1030 has 512
        // and has been replaced.
        const bool expected = n - m < GenerateMemo::kCapacity;
        ASSERT_EQ(kept != nullptr, expected) << "record " << m << " after " << n;
        if (kept) {
          EXPECT_TRUE(same_bytes(*kept, working_for(record(m))));
        }
      }
  }
  // After clear, even the record kept last is gone.
  memo.clear();
  EXPECT_TRUE(memo.empty());
  EXPECT_EQ(find(record(total - 1)), nullptr);
}

}  // namespace
}  // namespace lorvex
