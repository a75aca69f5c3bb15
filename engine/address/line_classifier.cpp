/*
 * Decides what a whole line is from the class letters of its words, by running the ordered
 * kLineTests table and stopping at the first test that passes. classify_line first resolves the
 * pattern into a letter buffer. For each test, it skips the test when once-only mode is on and the
 * record already holds that test's element. It then scores the test with passes. On the first pass
 * it returns that test's type, or kNothing when the host supplied the matching field itself.
 */
#include "address/line_classifier.h"

namespace lorvex {
namespace {

bool holds(std::string_view set, char c) noexcept { return set.find(c) != std::string_view::npos; }

// Maps a test's element onto the matching found flag; kNone is never found, so that test is never
// skipped.
bool element_found(LineTest::Element e, const FoundElements& f) noexcept {
  switch (e) {
    case LineTest::Element::kNone: return false;
    case LineTest::Element::kName: return f.name;
    case LineTest::Element::kCompany: return f.company;
    case LineTest::Element::kJobTitleOrDepartment: return f.job_title_or_department;
    case LineTest::Element::kAddressLine: return f.address_line;
  }
  // Reached only for a value outside the enumeration.
  return false;
}

bool field_supplied(LineTest::Supplied s, const SuppliedFields& f) noexcept {
  switch (s) {
    case LineTest::Supplied::kNone: return false;
    case LineTest::Supplied::kName: return f.name;
    case LineTest::Supplied::kCompany: return f.company;
    case LineTest::Supplied::kJobTitle: return f.job_title;
    case LineTest::Supplied::kDepartment: return f.department;
  }
  return false;
}

// The pattern as its words' letters: blanks dropped, each ">" replaced by the
// letter of the word before it.
struct Letters {
  // Holds at most 256 letters; pattern letters past that are ignored.
  char chars[256];
  std::size_t size = 0;
};

void resolve(std::string_view pattern, Letters& out) noexcept {
  for (char c : pattern) {
    if (c == ' ' || c == '\0') continue;
    if (out.size == sizeof out.chars) break;
    // A ">" takes the letter before it, so "UB>" resolves to "UBB". A leading ">" has nothing
    // before it and stays '>', a negative for every test.
    out.chars[out.size] = (c == '>' && out.size > 0) ? out.chars[out.size - 1] : c;
    ++out.size;
  }
}

// Example for the company test with "UUB": U is neutral and B is positive, so the score is 1
// against 0 and the test passes.
bool passes(const LineTest& t, const Letters& w, char first_letter) noexcept {
  int positives = 0, negatives = 0;
  for (std::size_t i = 0; i < w.size; ++i) {
    const char c = w.chars[i];
    if (holds(t.neutral, c)) continue;
    if (holds(t.positive, c))
      ++positives;
    else
      ++negatives;
  }
  bool pass = positives > negatives && (!t.strict || negatives == 0);
  switch (t.extra) {
    case LineTest::Extra::kNone: break;
    case LineTest::Extra::kCompanyLastWord:
      // "AAB" scores 1 positive against 2 negatives, yet passes because its last letter is B and
      // it does not begin with P; "PAB" does not.
      pass = pass || (w.size > 0 && first_letter != 'P' && w.chars[w.size - 1] == 'B');
      break;
    case LineTest::Extra::kNameShape: {
      bool number = false, person = false;
      for (std::size_t i = 0; i < w.size; ++i) {
        number = number || w.chars[i] == '0';
        person = person || holds("MFP", w.chars[i]);
      }
      // The name shape can only narrow a pass: any "0" rejects the line, and the line needs at
      // least one M, F or P.
      pass = pass && !number && person;
      break;
    }
  }
  return pass;
}

}  // namespace

LineType classify_line(std::string_view class_pattern, bool once_only, const FoundElements& found,
                       const SuppliedFields& supplied) noexcept {
  Letters words;
  resolve(class_pattern, words);
  // The first resolved letter, or a blank for an empty pattern, so the company last-word rule sees
  // "not P".
  const char first = words.size > 0 ? words.chars[0] : ' ';
  for (const LineTest& t : kLineTests) {
    if (once_only && element_found(t.element, found)) continue;
    if (!passes(t, words, first)) continue;
    // A passing test ends the search even when the result is kNothing, so a supplied company stops
    // a later address test too.
    return field_supplied(t.supplied, supplied) ? LineType::kNothing : t.type;
  }
  return LineType::kNothing;
}

}  // namespace lorvex
