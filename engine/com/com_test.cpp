/*
 * Tests the COM support and the registration file. It covers GUID text round trips and rejected
 * forms, BSTR length and termination with embedded NULs, UTF conversion of ill-formed input, and
 * saving, loading and pruning registration keys in a temporary folder.
 */
#include "com/com.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "com/registration_file.h"

namespace com {
namespace {

TEST(Guid, RoundTripsThroughItsTextForm) {
  const GUID g = {0x6C7A1F20, 0x93B4, 0x4E51, {0xA0, 0xD2, 0x5B, 0x1E, 0x4C, 0x7D, 0x9A, 0x01}};
  EXPECT_EQ(to_string(g), "{6C7A1F20-93B4-4E51-A0D2-5B1E4C7D9A01}");
  GUID back{};
  // Lower-case hex inside braces must parse to the same GUID as the upper-case bare form.
  ASSERT_TRUE(parse_guid("{6c7a1f20-93b4-4e51-a0d2-5b1e4c7d9a01}", back));
  EXPECT_EQ(back, g);
  ASSERT_TRUE(parse_guid("6C7A1F20-93B4-4E51-A0D2-5B1E4C7D9A01", back));
  EXPECT_EQ(back, g);
  // The rejected texts are an empty string, a braced form one digit short, a '+' where a hyphen
  // belongs, and a 'Z' among the hex digits.
  for (const char* bad : {"", "{6C7A1F20-93B4-4E51-A0D2-5B1E4C7D9A0}", "6C7A1F20+93B4-4E51-A0D2-5B1E4C7D9A01",
                          "{6C7A1F20-93B4-4E51-A0D2-5B1E4C7D9AZ1}"})
    EXPECT_FALSE(parse_guid(bad, back)) << bad;
}

TEST(Bstr, CarriesItsLengthAndEmbeddedNuls) {
  const char16_t text[] = {u'a', 0, u'b'};
  // The NUL at index 1 still counts in the length, because the length is stored rather than found
  // by scanning.
  BSTR b = SysAllocStringLen(text, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(b[3], 0);  // terminated
  SysFreeString(b);
  EXPECT_EQ(SysStringLen(nullptr), 0u);  // a null BSTR is the empty string
  SysFreeString(nullptr);
  // The text round-trips through UTF-16 and back, covering two- and three-byte UTF-8 characters.
  Bstr s = Bstr::from_utf8("Müller €5");
  EXPECT_EQ(s.view(), u"Müller €5");
  EXPECT_EQ(s.utf8(), "Müller €5");
}

TEST(Utf, IllFormedInputBecomesReplacementCharacters) {
  EXPECT_EQ(utf8_to_utf16("a\xC3"), u"a\uFFFD");               // truncated sequence
  EXPECT_EQ(utf8_to_utf16("\xC0\xAFz"), u"\uFFFDz");             // an over-long form is one bad character
  EXPECT_EQ(utf8_to_utf16("\xF0\x9F\x98\x80"), u"\U0001F600");  // outside the BMP: a surrogate pair
  EXPECT_EQ(utf16_to_utf8(u"\xD800x"), "\xEF\xBF\xBDx");        // a lone surrogate
}

TEST(RegistrationFile, SavesLoadsAndRemovesKeyTrees) {
  // The folder name carries the process id, so parallel runs do not share a file. The "sub" folder
  // does not exist yet, so save must create it.
  const auto dir = std::filesystem::temp_directory_path() / ("lorvex_reg_" + std::to_string(::getpid()));
  const std::string path = (dir / "sub" / "registrations.ini").string();
  RegistrationFile f;
  f.set("CLSID\\{X}", "@", "Lorvex2 Class");
  f.set("CLSID\\{X}\\InprocServer32", "ThreadingModel", "Apartment");
  f.set("CLSID\\{XY}", "@", "other");
  std::string error;
  ASSERT_TRUE(f.save(path, error)) << error;

  RegistrationFile g;
  ASSERT_TRUE(g.load(path));
  EXPECT_EQ(g.get("CLSID\\{X}\\InprocServer32", "ThreadingModel"), "Apartment");
  // Both "CLSID\{X}" and its InprocServer32 subkey go. "CLSID\{XY}" only shares the text prefix,
  // not "CLSID\{X}\", so it stays.
  g.remove_tree("CLSID\\{X}");
  EXPECT_FALSE(g.get("CLSID\\{X}", "@"));
  EXPECT_FALSE(g.get("CLSID\\{X}\\InprocServer32", "ThreadingModel"));
  EXPECT_EQ(g.get("CLSID\\{XY}", "@"), "other");  // a sibling with a longer name stays
  std::filesystem::remove_all(dir);
}

TEST(RegistrationFile, MissingFileReadsAsEmpty) {
  RegistrationFile f;
  // A path that does not exist loads successfully and leaves the file empty.
  EXPECT_TRUE(f.load("/nonexistent/folder/registrations.ini"));
  EXPECT_TRUE(f.empty());
}

}  // namespace
}  // namespace com
