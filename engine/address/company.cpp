/*
 * Turns one company text into the Company text to write and up to three key words with sound
 * flags, stored in the analysis's company result. analyse_company cuts and classifies the words
 * and may hand the line to the dispatcher. It then runs merge_initials before assign_roles,
 * because the role pass skips words that already hold a role, merged ones included. Each key word
 * gets its text from company_key_text and its sound flag from plain_coded, and write_words builds
 * the text from a per-word write mask.
 */
#include "address/company.h"

#include <algorithm>
#include <cstring>

#include "address/line_dispatch.h"

namespace lorvex {
namespace {

bool has_letter_or_digit(std::string_view s) {
  for (char c : s)
    if (is_letter_or_digit(c)) return true;
  return false;
}

bool is_non_key_class(char cls) { return cls == 'B' || cls == 'N' || cls == '&'; }

bool active(const NameWord& w) { return w.role != kRoleDropped && w.role != kRoleMergedInitial; }

// Appends `add` to `to` as far as it fits.
template <std::size_t N, std::size_t M>
void append(FixedText<N>& to, const FixedText<M>& add) {
  // Copies only what fits: with N = 5, 3 characters held and 4 to add, 2 are copied and the
  // terminator goes at position 5.
  const std::size_t have = to.size();
  const std::size_t n = std::min(N - have, add.size());
  std::memcpy(to.chars + have, add.chars, n);
  to.chars[have + n] = '\0';
}

void merge_initials(CompanyWords& words) {
  for (std::size_t i = 0; i < words.n; ++i) {
    NameWord& first = words.w[i];
    // Only the first eligible initial starts a run, and the return below ends the pass, so in "A B
    // X C D" only AB is merged.
    if (first.role != kRoleNone || first.cls != 'I' || first.text.view().back() == '/') continue;
    std::size_t j = i + 1;
    for (; j < words.n && words.w[j].role == kRoleNone && words.w[j].cls == 'I'; ++j) {
      const NameWord& next = words.w[j];
      append(first.text, next.text);
      append(first.upper, next.upper);
      append(first.equivalent, next.equivalent);
      append(first.cased, next.cased);
      // The summed length makes plain_coded see the run as one word; the absorbed words are marked
      // merged, so the role pass, the key loop and the write mask all pass over them.
      first.length = static_cast<std::uint8_t>(first.length + next.length);
      words.w[j].role = kRoleMergedInitial;
    }
    // A lone initial gets false here and is keyed and coded as an ordinary word.
    words.merged_initials[i] = j > i + 1;
    return;
  }
}

void assign_roles(CompanyWords& words) {
  bool any_key = false;
  for (std::size_t i = 0; i < words.n; ++i) {
    NameWord& w = words.w[i];
    // Words that already hold a role, such as dropped excluded words, keep it.
    if (w.role != kRoleNone) continue;
    if (!has_letter_or_digit(w.text.view())) {
      w.role = kRoleOtherWord;
    } else if (w.cls == 'B' && i + 1 < words.n && words.w[i + 1].cls == '>' && words.w[i + 1].role == kRoleNone) {
      w.role = kRoleKeyWord;
      words.w[++i].role = kRoleOtherWord;
    } else {
      w.role = is_non_key_class(w.cls) ? kRoleOtherWord : kRoleKeyWord;
    }
    any_key = any_key || w.role == kRoleKeyWord;
  }
  // Fallback when nothing became a key: for forenames N N followed by a business word B, both N
  // words are skipped and B becomes the key; with only N words, the first one does.
  if (any_key) return;
  int first_with_text = -1;
  for (std::size_t i = 0; i < words.n; ++i) {
    NameWord& w = words.w[i];
    if (!active(w) || !has_letter_or_digit(w.text.view())) continue;
    if (first_with_text < 0) first_with_text = static_cast<int>(i);
    if (w.cls == 'N') continue;
    w.role = kRoleKeyWord;
    return;
  }
  if (first_with_text >= 0) words.w[static_cast<std::size_t>(first_with_text)].role = kRoleKeyWord;
}

bool has_vowel(std::string_view upper) {
  for (char c : upper)
    if (c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y') return true;
  return false;
}

bool has_digit(std::string_view s) {
  for (char c : s)
    if (c >= '0' && c <= '9') return true;
  return false;
}

bool all_capitals(std::string_view s) {
  bool capital = false;
  for (char c : s) {
    if (c >= 'a' && c <= 'z') return false;
    capital = capital || (c >= 'A' && c <= 'Z');
  }
  return capital;
}

}  // namespace

void company_key_text(const CompanyWords& words, std::size_t i, CompanyKeyText& out) {
  const NameWord& w = words.w[i];
  // A cased form without a blank is a single table word; such words and merged runs key on the
  // letters and digits of the upper-cased text, stopping at 20 characters.
  const bool single_cased = !w.cased.empty() && w.cased.view().find(' ') == std::string_view::npos;
  if (words.merged_initials[i] || single_cased) {
    char text[kCompanyKeyWordLength];
    std::size_t n = 0;
    for (char c : w.upper.view())
      if (is_letter_or_digit(c) && n < sizeof text) text[n++] = c;
    out.assign({text, n});
    return;
  }
  // Otherwise the table's equivalent name wins over the word itself, so BILL keys as WILLIAM.
  out.assign(w.equivalent.empty() ? w.upper.view() : w.equivalent.view());
}

bool plain_coded(const CompanyWords& words, std::size_t i, bool single_word_company, bool consider_casing) {
  const NameWord& w = words.w[i];
  if (words.merged_initials[i]) return true;
  if (w.cls == 'S' && (w.cased.empty() || all_capitals(w.cased.view()))) return true;
  if (w.cased.empty() && !w.prefix_flag) {
    if (w.length == 2) return true;
    if ((w.length == 1 || w.length >= 3) && (!has_vowel(w.upper.view()) || has_digit(w.upper.view()))) return true;
  }
  return single_word_company && consider_casing && w.cls == 'U' && w.length < 5 && all_capitals(w.text.view());
}

LineType analyse_company(std::string_view text, LineAnalysis& a, bool decided) {
  CompanyWords words;
  const char delimiter = a.settings.name_delimiter == '\0' ? ' ' : a.settings.name_delimiter;
  cut_company_words(text, delimiter, words);
  // With no words nothing is recorded, not even found.company.
  if (words.n == 0) return LineType::kCompany;
  const bool excluded = classify_company_words(words, a.tables, a.settings.DropExcludedWords != 0);

  if (!decided) {
    char pattern[kMaxWords];
    const std::size_t n = class_pattern(words, pattern);
    // If the dispatcher declines the line, the analysis falls through and treats the line as a
    // company.
    const LineType type = classify_line({pattern, n}, true, a.found, a.supplied);
    if (type != LineType::kNothing && type != LineType::kCompany && dispatch_line(type, text, a)) return type;
  }

  a.found.company = true;
  CompanyResult& r = a.company;
  // found.company is set first, so a later company in the record is still noticed while the first
  // one's result stays.
  if (r.present) return LineType::kCompany;

  merge_initials(words);
  assign_roles(words);

  // Counted after merging, so "I B M" counts as one active word for the single-word rule in
  // plain_coded.
  std::size_t active_words = 0;
  for (std::size_t i = 0; i < words.n; ++i)
    if (active(words.w[i])) ++active_words;

  std::array<bool, kMaxWords> write{};
  std::size_t keys = 0;
  bool first = true;
  for (std::size_t i = 0; i < words.n; ++i) {
    const NameWord& w = words.w[i];
    if (w.role == kRoleMergedInitial) continue;
    if (w.role == kRoleKeyWord && keys < kCompanyKeyWords) {
      company_key_text(words, i, r.key_words[keys]);
      r.sound[keys] = !plain_coded(words, i, active_words == 1, a.settings.consider_casing != 0);
      ++keys;
    }
    const bool written_role = w.role == kRoleKeyWord || w.role == kRoleOtherWord || w.role == '-';
    // A leading business word or sign ("THE ACME COMPANY", "& Co") is left
    // out; a leading forename is part of the company's own name.
    write[i] = written_role && !(first && w.role == kRoleOtherWord && w.cls != 'N');
    // "first" means the first word not merged away, whatever its role, so after a leading dropped
    // word a following business word is written.
    first = false;
  }
  write_words(words, write, a.settings.proper_address != 0, r.Company, r.CompanyMarker);
  r.excluded_word = excluded;
  r.present = true;
  return LineType::kCompany;
}

}  // namespace lorvex
