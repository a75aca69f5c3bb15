// The line classifier: what a whole line of text is, told from the word
// classes of its words.
//
// Input is a class pattern, one class letter per word (M F N P Q S I E J B
// D A C T O L 0 U & ( ) - >, or a role letter); blanks in it are not words
// and are skipped, so a blank-padded fixed-width pattern may be passed as it
// stands. Six tests run in a fixed order (kLineTests) and the first that
// passes decides. A test counts the pattern's letters: a continuation ">"
// counts as the letter of the word before it (a ">" in first place counts as
// itself), a letter of the test's neutral set is ignored, one of its
// positive set adds a positive and any other letter a negative. A plain test
// passes when positives exceed negatives; a strict one also needs no
// negatives. Extra conditions:
//   - company also passes when the pattern does not begin with "P" and its
//     last word's letter (after continuation) is "B";
//   - name needs no "0" in the pattern and at least one M, F or P.
// In once-only mode a test whose element the record already holds (a name, a
// company, a job title or department, an address line) fails at once. When
// the company, name, department or job-title test passes but the host
// supplied that field itself, the result is kNothing and no later test runs.
//
// A pure function over plain values; safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lorvex {

enum class LineType : std::uint8_t {
  kNothing = 0,
  kName = 1,
  kCompany = 6,
  kAddressLine = 7,
  kJobTitle = 12,
  kDepartment = 13,
  kSpecialShape = 15,
};

// What the engine has already taken from the current record.
struct FoundElements {
  bool name = false;
  bool company = false;
  bool job_title_or_department = false;
  bool address_line = false;
};

// Fields the host supplied itself (the object's presence flags).
struct SuppliedFields {
  bool name = false;
  bool company = false;
  bool job_title = false;
  bool department = false;
};

// One test of the table.
struct LineTest {
  enum class Element : std::uint8_t { kNone, kName, kCompany, kJobTitleOrDepartment, kAddressLine };
  enum class Supplied : std::uint8_t { kNone, kName, kCompany, kJobTitle, kDepartment };
  enum class Extra : std::uint8_t { kNone, kCompanyLastWord, kNameShape };

  LineType type;
  std::string_view neutral;
  std::string_view positive;
  bool strict;
  Extra extra;
  Element element;    // which found element makes it fail in once-only mode
  Supplied supplied;  // which supplied field turns a pass into kNothing
};

inline constexpr std::array<LineTest, 6> kLineTests{{
    {LineType::kSpecialShape, "US&()-", "N", true, LineTest::Extra::kNone, LineTest::Element::kNone,
     LineTest::Supplied::kNone},
    {LineType::kCompany, "FIMNUS&()-", "B", false, LineTest::Extra::kCompanyLastWord, LineTest::Element::kCompany,
     LineTest::Supplied::kCompany},
    {LineType::kName, "US&()-", "IMFPQ", false, LineTest::Extra::kNameShape, LineTest::Element::kName,
     LineTest::Supplied::kName},
    {LineType::kDepartment, "BUNS&()-", "D", false, LineTest::Extra::kNone,
     LineTest::Element::kJobTitleOrDepartment, LineTest::Supplied::kDepartment},
    {LineType::kJobTitle, "BUNS&()-", "JD", false, LineTest::Extra::kNone, LineTest::Element::kJobTitleOrDepartment,
     LineTest::Supplied::kJobTitle},
    {LineType::kAddressLine, "IUS&()-", "ACTO0", false, LineTest::Extra::kNone, LineTest::Element::kAddressLine,
     LineTest::Supplied::kNone},
}};

LineType classify_line(std::string_view class_pattern, bool once_only, const FoundElements& found,
                       const SuppliedFields& supplied) noexcept;

}  // namespace lorvex
