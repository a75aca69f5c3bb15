/*
 * Cuts a company, job-title or department line into word records and classifies them against the
 * reference tables. It also writes the kept words back out as text, with a casing marker for each
 * word. cut_company_words fills a CompanyWords. classify_company_words must then set each word's
 * class and role before class_pattern or write_words read them. When a word is classified together
 * with the word after it, that next word is marked '>' and found. Later passes skip it, and the
 * line classifier counts it as the letter before it.
 */
#include "address/company_words.h"

#include "refdata/reference_data.h"

namespace lorvex {
namespace {

// Each of these ends a word and is thrown away, as a blank is.
constexpr std::string_view kDroppedSeparators = ",;:\"";
// Each of these is cut out as a word of one character, even when it sits inside a word:
// "Marks&Spencer" gives three words.
constexpr std::string_view kStandalone = "()[]{}&+-";

bool holds(std::string_view set, char c) noexcept { return set.find(c) != std::string_view::npos; }

// A NUL byte counts as a blank, so text after an embedded NUL starts a new word.
bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

// Empty pieces are skipped, and once kMaxWords words are held any further word is silently
// dropped. The slot is reset first, so no field of an earlier cut survives into the new word.
void add_word(CompanyWords& out, std::string_view text) {
  if (text.empty() || out.n == kMaxWords) return;
  NameWord& w = out.w[out.n];
  w = NameWord{};
  set_word_text(w, text);
  out.merged_initials[out.n] = false;
  ++out.n;
}

// The reading of a word the tables do not know as written, taken from the
// word without its final "." or "/".
void classify_without_final_mark(NameWord& w, const NameWord* next, ReferenceData& tables, bool& by_neighbour) {
  // Only a word the tables did not find is retried. It must have at least two characters and end
  // in "." or "/". So "Ltd." is read as "Ltd", while a lone "." is left as it is.
  const std::string_view text = w.text.view();
  if (w.found || text.size() < 2 || (text.back() != '.' && text.back() != '/')) return;
  NameWord bare = w;
  set_word_text(bare, text.substr(0, text.size() - 1));
  const bool bare_by_neighbour = classify_word(bare, next, {}, true, tables);
  // The bare reading replaces the word's own only when the tables found it, or when it came back
  // as class 'I' or '&'. This is how "A." becomes the initial A.
  if (!bare.found && bare.cls != 'I' && bare.cls != '&') return;
  // Copies the reading field by field, so w keeps its text as written, stop included.
  w.cls = bare.cls;
  w.cls2 = bare.cls2;
  w.equivalent = bare.equivalent;
  w.cased = bare.cased;
  w.code = bare.code;
  w.found = bare.found;
  w.by_neighbour = bare.by_neighbour;
  w.prefix_flag = bare.prefix_flag;
  w.shared = bare.shared;
  // The neighbour flag of the bare reading replaces the first one, so the caller marks the next
  // word from the reading actually kept.
  by_neighbour = bare_by_neighbour;
}

}  // namespace

// ASCII only: any other byte, accented letters included, counts as neither.
bool is_letter_or_digit(char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void cut_company_words(std::string_view text, char delimiter, CompanyWords& out) {
  // Resets the count, so a CompanyWords can be reused for a second text, as analyse_job does.
  out.n = 0;
  std::size_t start = 0;
  bool in_word = false;
  auto end_word = [&](std::size_t at) {
    if (in_word) add_word(out, text.substr(start, at - start));
    in_word = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A blank delimiter is already caught by is_blank, so only a non-blank delimiter needs its own
    // test.
    if (is_blank(c) || holds(kDroppedSeparators, c) || (c == delimiter && delimiter != ' ')) {
      end_word(i);
    } else if (holds(kStandalone, c)) {
      end_word(i);
      add_word(out, text.substr(i, 1));
    } else if (c == '.' || c == '/') {
      // A "." or "/" closes the word and stays on it. After a blank, it makes a word of its own,
      // as "/" would in "A / S".
      if (!in_word) start = i;
      in_word = true;
      end_word(i + 1);
    } else if (!in_word) {
      in_word = true;
      start = i;
    }
  }
  // Flushes the last word, which has no separator after it.
  end_word(text.size());
}

bool classify_company_words(CompanyWords& words, ReferenceData& tables, bool drop_excluded) {
  bool excluded = false;
  for (std::size_t i = 0; i < words.n; ++i) {
    NameWord& w = words.w[i];
    // Roles are reset here, so a stale drop mark from an earlier pass cannot survive.
    w.role = kRoleNone;
    if (w.cls == '>') continue;  // decided with the word before it
    const NameWord* next = i + 1 < words.n ? &words.w[i + 1] : nullptr;
    bool by_neighbour = classify_word(w, next, {}, true, tables);
    classify_without_final_mark(w, next, tables, by_neighbour);
    // The next word becomes a continuation: '>' with found set. The check at the top of the loop
    // then skips it, keeping the neighbour's reading.
    if (by_neighbour) {
      words.w[i + 1].cls = '>';
      words.w[i + 1].found = true;
    }
  }
  // A second pass runs once every class is settled. A continuation word has class '>', so it never
  // counts as excluded.
  for (std::size_t i = 0; i < words.n; ++i) {
    if (words.w[i].cls != 'E') continue;
    excluded = true;
    if (drop_excluded) words.w[i].role = kRoleDropped;
  }
  return excluded;
}

// Writes one letter per word not dropped, with no gap for dropped words. Words U E U with the E
// dropped give "UU".
std::size_t class_pattern(const CompanyWords& words, char* out) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < words.n; ++i)
    if (words.w[i].role != kRoleDropped) out[k++] = words.w[i].cls;
  return k;
}

void write_words(const CompanyWords& words, const std::array<bool, kMaxWords>& take, bool proper_address,
                 FixedText<100>& out, FixedText<25>& marker) {
  char text[FixedText<100>::kCapacity];
  std::size_t size = 0;
  char marks[FixedText<25>::kCapacity];
  std::size_t mark_count = 0;
  bool glue = true;  // no blank before the next word
  for (std::size_t i = 0; i < words.n; ++i) {
    if (!take[i]) continue;
    const NameWord& w = words.w[i];
    const bool cased = proper_address && !w.cased.empty();
    const std::string_view form = cased ? w.cased.view() : w.text.view();
    const bool hyphen = form == "-";
    // There is no blank before the first word, before a "-", or after a "-" or a "/": "Rolls" "-"
    // "Royce" gives "Rolls-Royce".
    const std::size_t blank = (glue || hyphen) ? 0 : 1;
    // Stops at the first word that does not fit, and later shorter words are not tried. At 98
    // characters, a next word of 8 needs 107 and ends the text.
    if (size + blank + form.size() > sizeof text) break;
    if (blank) text[size++] = ' ';
    for (char c : form) text[size++] = c;
    // The marker stops growing at its capacity, while the text may still take more words.
    if (mark_count < sizeof marks) marks[mark_count++] = cased ? 'T' : 'F';
    // form is never empty here, since add_word keeps no empty word and a cased form is used only
    // when it is not empty.
    glue = hyphen || form.back() == '/';
  }
  out.assign({text, size});
  marker.assign({marks, mark_count});
}

}  // namespace lorvex
