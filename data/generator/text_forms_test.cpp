/*
 * Checks the text forms against fixed inputs: key_form against the engine's key-code folding,
 * capitalise run by run, and UTF-8 conversion to Windows-1252 and to accent-free ASCII.
 */
#include "text_forms.h"

#include <gtest/gtest.h>

namespace refdata {
namespace {

TEST(TextForms, KeyFormMatchesTheEngineKeyCodeFolding) {
  struct Case {
    const char* text;
    const char* key;
    const char* why;
  } cases[] = {
      {"smith", "SMITH", "lower case folds"},
      {"O'Brien", "O BRIEN", "an apostrophe is a blank to the key code"},
      {"ST. ALBANS", "ST. ALBANS", "full stop kept"},
      {"T&W", "T&W", "ampersand kept"},
      {"C/O", "C O", "slash is a blank"},
      {"SMITH   ", "SMITH", "trailing blanks do not count"},
      {"Espa\xf1" "a", "ESPA A", "a Windows-1252 letter outside A-Z is a blank, as the engine sees it"},
  };
  // The why text is streamed into the failure message, so a failing case names its rule.
  for (const auto& c : cases) EXPECT_EQ(key_form(c.text), c.key) << c.why;
}

TEST(TextForms, CapitaliseWorksRunByRun) {
  EXPECT_EQ(capitalise("SMITH-JONES"), "Smith-Jones");
  EXPECT_EQ(capitalise("O'BRIEN"), "O'Brien");
  // Only the first letter of a letter run goes upper; an inner capital is not restored.
  EXPECT_EQ(capitalise("mckenzie"), "Mckenzie");
}

TEST(TextForms, Utf8BecomesWindows1252AndAsciiFoldsAccents) {
  EXPECT_EQ(to_cp1252("Espa\xc3\xb1" "a"), "Espa\xf1" "a");
  EXPECT_EQ(to_cp1252("Bo\xe2\x80\x99ness"), "Bo\x92ness");  // typographic apostrophe is 0x92
  // A three-byte sequence outside the table becomes a single '?'.
  EXPECT_EQ(to_cp1252("\xe4\xb8\x80"), "?");                  // no Windows-1252 form
  EXPECT_EQ(ascii_upper("C\xc3\xb4te"), "COTE");
  EXPECT_EQ(ascii_upper("Bo\xe2\x80\x99ness"), "BO'NESS");
}

}  // namespace
}  // namespace refdata
