/*
 * Finds a UK postcode among the address words. It walks back from the last word to the first
 * candidate, pairs an outward-code word with the inward-code word after it when needed, and
 * confirms the district through the mailsort table. Only after that lookup passes does it write
 * the result and then rewrite the taken words, so a failure at any step leaves both words and
 * result as they were.
 */
#include "address/postcode_search.h"

#include "address/character_tests.h"
#include "address/mailsort.h"
#include "address/postcode.h"
#include "address/postcode_pattern.h"
#include "object/settings.h"

namespace lorvex {
namespace {

// The upper-cased word without the "," or "." that may end it.
std::string_view bare(const AddressWord& w) noexcept {
  std::string_view s = w.upper.view();
  while (!s.empty() && (s.back() == ',' || s.back() == '.')) s.remove_suffix(1);
  return s;
}

void take_word(AddressWord& w, std::int16_t extract_postcode) noexcept {
  if (extract_postcode == kExtract) {
    w.word_class = 'x';
    w.line_code = kLineRemoved;
    w.kept = kNotKept;
  } else {
    w.word_class = 'd';
  }
}

}  // namespace

PostcodeInWords find_postcode_in_words(std::span<AddressWord> words, std::int16_t extract_postcode,
                                       KeyedFileTable& mailsort, PostcodeResult& result) noexcept {
  if (extract_postcode != kCopy && extract_postcode != kExtract) return {};

  std::size_t at = words.size();
  std::string_view outward, inward;
  bool whole_word = false;
  // The walk stops at the first word that is an outward code, even when no inward code follows it;
  // earlier words are not tried.
  while (at-- > 0) {
    if (words[at].line_code == kLineRemoved) continue;
    const std::string_view w = bare(words[at]);
    if (!holds_digit(w) || w.size() > kMaxPostcodeAlnum) continue;
    if (w.size() >= 5) {
      const std::string_view out = w.substr(0, w.size() - kInwardLength);
      const std::string_view in = w.substr(w.size() - kInwardLength);
      if (!is_outward_code(out) || !is_inward_code(in)) continue;
      outward = out;
      inward = in;
      whole_word = true;
      break;
    }
    if (!is_outward_code(w)) continue;
    outward = w;
    break;
  }
  if (outward.empty()) return {};

  if (!whole_word) {
    if (at + 1 >= words.size()) return {};
    const AddressWord& next = words[at + 1];
    const std::string_view in = bare(next);
    // The outward word is never a removed word, so the same-line check also rules out a removed
    // next word.
    if (!holds_digit(in) || in.size() >= 4 || !is_inward_code(in) || next.line_code != words[at].line_code) return {};
    inward = in;
  }

  MailsortMatch match;
  if (!mailsort_lookup(mailsort, outward, inward, {}, match)) return {};

  // Written before the words are rewritten: outward and inward view them.
  take_mailsort_code(match, result);
  write_postcode(outward, inward, {}, result);
  result.bfpo = false;
  result.present = true;

  PostcodeInWords found;
  found.line_code = words[at].line_code;
  found.first_word = static_cast<int>(at);
  found.word_count = whole_word ? 1 : 2;
  // word_count is 1 or 2, and for 2 the index at + 1 was already checked to be in range.
  for (int i = 0; i < found.word_count; ++i) take_word(words[at + static_cast<std::size_t>(i)], extract_postcode);
  return found;
}

}  // namespace lorvex
