/*
 * Scores the zip level of two records. Blankness of the raw values is settled first. read_zip_form
 * then classifies each value as a Canadian-style code or as an optional state prefix followed by
 * digit groups. When both are recognised, compare_zips compares zip parts and extensions
 * separately. Otherwise compare_unrecognised compares the alphanumeric text. verdict_weight turns
 * each verdict into the points of the matching weight.
 */
#include "compare/zip_level.h"

#include "compare/comparison_text.h"
#include "compare/near_match.h"
#include "compare/verdict_weight.h"

namespace lorvex {
namespace {

bool upper_letter(char c) { return c >= 'A' && c <= 'Z'; }

bool alphanumeric(char c) { return is_letter_1252(c) || is_digit(c); }

// Letter-digit-letter-digit-letter-digit once the blanks are dropped.
bool read_canadian(std::string_view v, ZipForm& form) {
  // Six slots suffice, since a seventh non-blank character returns false before it is stored.
  char code[6];
  std::size_t n = 0;
  for (char c : v) {
    if (c == ' ') continue;
    if (n == 6) return false;
    // Positions 0, 2 and 4 want upper-case letters and 1, 3 and 5 want digits. read_zip_form
    // upper-cases the value before calling this.
    const bool want_letter = n % 2 == 0;
    if (want_letter ? !upper_letter(c) : !is_digit(c)) return false;
    code[n++] = c;
  }
  if (n != 6) return false;
  // For example, "K1A0B1" and "K1A 0B1" both become "K1A 0B1".
  const char text[7] = {code[0], code[1], code[2], ' ', code[3], code[4], code[5]};
  form.zip.assign(std::string_view(text, 7));
  form.extension.clear();
  form.recognised = true;
  return true;
}

FieldScore scored(const Weight& w, Level level, Verdict v) { return {verdict_weight(w, v), level, v}; }

FieldScore compare_unrecognised(std::string_view raw1, std::string_view raw2, const Weight& weight) {
  FixedText<100> alnum1, alnum2;
  assign_alphanumeric(alnum1, raw1);
  assign_alphanumeric(alnum2, raw2);
  const std::string_view a = text_of(alnum1), b = text_of(alnum2);
  const std::size_t longest = a.size() > b.size() ? a.size() : b.size();
  const std::size_t shortest = a.size() < b.size() ? a.size() : b.size();
  // For example, "ABCDE" against itself has longest 5, so it scores Likely rather than Sure.
  if (a == b) return scored(weight, kEqual, longest >= 6 ? kSure : kLikely);
  if (is_near(a, b)) return scored(weight, kApprox, longest < 6 ? kPossible : kLikely);
  // The shorter text must be over 2 characters and strictly shorter. For example, "XYZ" inside
  // "ABCDXYZ" scores Possible, but "XY" inside "ABCDXY" gives no verdict.
  if (shortest > 2 && ((a.size() > b.size() && is_contained(b, a)) || (b.size() > a.size() && is_contained(a, b))))
    return scored(weight, kContains, kPossible);
  // Unequal scores 0 whatever the weights are.
  return {0, kUnequal, kNoVerdict};
}

}  // namespace

ZipForm read_zip_form(std::string_view value) {
  ZipForm form;
  std::size_t begin = 0, end = value.size();
  while (begin < end && !alphanumeric(value[begin])) ++begin;
  while (end > begin && !alphanumeric(value[end - 1])) --end;
  FixedText<100> cleaned;
  assign_upper(cleaned, value.substr(begin, end - begin));
  const std::string_view v = text_of(cleaned);
  if (read_canadian(v, form)) return form;

  std::size_t i = 0;
  while (i < v.size() && upper_letter(v[i])) ++i;
  // Four or more leading letters leave the form unrecognised.
  if (i > 3) return form;
  if (i < v.size() && v[i] == '-') ++i;
  const std::string_view rest = trim_blanks(v.substr(i));
  for (char c : rest)
    if (!is_digit(c) && c != ' ' && c != '-') return form;
  // A hyphen is preferred over a blank as the split point: "12345-6789" splits at the hyphen,
  // "12345 6789" at the blank.
  std::size_t split = rest.find('-');
  if (split == std::string_view::npos) split = rest.find(' ');
  const std::string_view first = trim_blanks(rest.substr(0, split));
  const std::string_view second =
      split == std::string_view::npos ? std::string_view{} : trim_blanks(rest.substr(split + 1));
  // For example, "123" fails on its first group and "12345-67" on its second.
  if (first.size() < 4 || (!second.empty() && second.size() < 4)) return form;
  form.zip.assign(first);
  form.extension.assign(second);
  form.recognised = true;
  return form;
}

FieldScore compare_zips(const WorkingCopy& record1, const WorkingCopy& record2, const Weight& weight) {
  if (!weight.is_active()) return {};
  const std::string_view raw1 = text_of(record1.Fields.Zip.Zipcode.text);
  const std::string_view raw2 = text_of(record2.Fields.Zip.Zipcode.text);
  const bool empty1 = is_blank(raw1), empty2 = is_blank(raw2);
  // Blankness is tested on the raw text, so " " against "" counts as both empty.
  if (empty1 && empty2) return {weight.both_empty, kBothEmpty, kNoVerdict};
  if (empty1 || empty2) return {weight.one_empty, kOneEmpty, kNoVerdict};

  const ZipForm f1 = read_zip_form(raw1), f2 = read_zip_form(raw2);
  if (!f1.recognised || !f2.recognised) return compare_unrecognised(raw1, raw2, weight);

  const std::string_view z1 = text_of(f1.zip), z2 = text_of(f2.zip);
  const std::string_view e1 = text_of(f1.extension), e2 = text_of(f2.extension);
  const std::size_t len1 = z1.size() + e1.size(), len2 = z2.size() + e2.size();
  // For example, "12345" against "12345" has length 5, so it is short and scores Likely, while
  // "12345-6789" has length 9 and scores Sure.
  const bool is_short = (len1 > len2 ? len1 : len2) < 6;
  const bool z_same = z1 == z2, e_same = e1 == e2;
  if (z_same && e_same) return scored(weight, kEqual, is_short ? kLikely : kSure);
  // The zip parts match exactly and one side has no extension.
  if (z_same && (e1.empty() || e2.empty())) return scored(weight, kContains, kLikely);
  if (z_same && is_near(e1, e2)) return scored(weight, kApprox, is_short ? kPossible : kLikely);
  // When both parts are near but neither is identical, no branch applies and the pair scores 0.
  if (e_same && is_near(z1, z2)) return scored(weight, kApprox, is_short ? kPossible : kLikely);
  return {0, kUnequal, kNoVerdict};
}

}  // namespace lorvex
