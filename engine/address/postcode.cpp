/*
 * Turns a record's Postcode field, or its PostOut and PostIn fields, into the PostcodeResult. The
 * text is parsed by read_postcode or the parts are upper-cased; then the mailsort code is looked
 * up and taken, and the normalised postcode is written through write_postcode. postcode_dataflags
 * later compares what was supplied with the final working postcode by letters and digits only, so
 * spacing and case never count as a change.
 */
#include "address/postcode.h"

#include "address/character_tests.h"
#include "address/postcode_pattern.h"

namespace lorvex {
namespace {

// Upper-cases `text` into `out` (at most N characters).
template <std::size_t N>
void assign_upper(std::string_view text, FixedText<N>& out) noexcept {
  // Writes the terminator at chars[n] with n up to N, so it relies on FixedText<N> having room for
  // N plus one characters; longer text is cut.
  const std::size_t n = text.size() < N ? text.size() : N;
  for (std::size_t i = 0; i < n; ++i) out.chars[i] = ascii_upper(text[i]);
  out.chars[n] = '\0';
}

void look_up_and_take(std::string_view outward, std::string_view inward, std::string_view sector,
                      const MailsortSwitches& switches, KeyedFileTable& mailsort, PostcodeResult& result) noexcept {
  MailsortMatch match;
  // With the lookup switch off, the empty match is still taken, giving an empty code and the
  // default residue unless the result already has a code.
  if (switches.lookup) mailsort_lookup(mailsort, outward, inward, sector, match);
  take_mailsort_code(match, result);
}

// The letters and digits of two texts, upper-cased, compared without a copy.
bool same_compact_form(std::string_view a, std::string_view b) noexcept {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && !is_ascii_alnum(a[i])) ++i;
    while (j < b.size() && !is_ascii_alnum(b[j])) ++j;
    // The texts are equal only when both run out together; trailing punctuation is skipped first,
    // so "W1 4AB." equals "W14AB".
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (ascii_upper(a[i]) != ascii_upper(b[j])) return false;
    ++i;
    ++j;
  }
}

// PostOut followed by PostIn, against `b`.
bool same_compact_form(std::string_view out, std::string_view in, std::string_view b) noexcept {
  // No blank is needed between the parts, since the compact comparison ignores it anyway; substr
  // caps each part so joined cannot overflow.
  char joined[4 + 3];
  std::size_t n = 0;
  for (char c : out.substr(0, 4)) joined[n++] = c;
  for (char c : in.substr(0, 3)) joined[n++] = c;
  return same_compact_form({joined, n}, b);
}

}  // namespace

void write_postcode(std::string_view outward, std::string_view inward, std::string_view sector,
                    PostcodeResult& result) noexcept {
  // Example: outward "W1" with only sector "4" gives PostIn "4", Sector "4" and Postcode "W1 4";
  // with inward "4AB", Sector stays empty and Postcode is "W1 4AB".
  const std::string_view in = !inward.empty() ? inward : sector;
  result.PostOut.assign(outward);
  result.PostIn.assign(in);
  result.Sector.assign(inward.empty() ? sector : std::string_view{});
  char text[4 + 1 + 3];
  std::size_t n = 0;
  for (char c : result.PostOut.view()) text[n++] = c;
  if (!result.PostIn.empty()) {
    if (n) text[n++] = ' ';
    for (char c : result.PostIn.view()) text[n++] = c;
  }
  result.Postcode.assign({text, n});
}

void analyse_postcode_text(std::string_view text, const MailsortSwitches& switches, KeyedFileTable& mailsort,
                           PostcodeResult& result) noexcept {
  const PostcodeParts parts = read_postcode(text);
  if (parts.recognised()) {
    look_up_and_take(parts.outward.view(), parts.inward.view(), parts.sector.view(), switches, mailsort, result);
    write_postcode(parts.outward.view(), parts.inward.view(), parts.sector.view(), result);
    result.bfpo = parts.bfpo();
  } else {
    // The mailsort step runs in both branches, so an unrecognised text also gets the empty code
    // and default residue.
    take_mailsort_code(MailsortMatch{}, result);
    result.PostOut.clear();
    result.PostIn.clear();
    result.Sector.clear();
    result.Postcode.assign(text);
  }
  result.present = true;
}

void analyse_postcode_parts(std::string_view post_out, std::string_view post_in, const MailsortSwitches& switches,
                            KeyedFileTable& mailsort, PostcodeResult& result) noexcept {
  FixedText<4> out;
  FixedText<3> in;
  assign_upper(trim_blanks(post_out), out);
  assign_upper(trim_blanks(post_in), in);
  look_up_and_take(out.view(), in.view(), {}, switches, mailsort, result);
  write_postcode(out.view(), in.view(), {}, result);
  result.present = true;
}

bool analyse_postcode_fields(const PostcodeBlock& input, const MailsortSwitches& switches, KeyedFileTable& mailsort,
                             PostcodeResult& result) noexcept {
  if (holds_letter_or_digit(input.Postcode.text.view())) {
    analyse_postcode_text(input.Postcode.text.view(), switches, mailsort, result);
    return true;
  }
  if (holds_letter_or_digit(input.PostOut.text.view())) {
    analyse_postcode_parts(input.PostOut.text.view(), input.PostIn.text.view(), switches, mailsort, result);
    return true;
  }
  return false;
}

PostcodeDataflags postcode_dataflags(const PostcodeBlock& input, std::string_view working_postcode) noexcept {
  PostcodeDataflags flags;
  const std::string_view postcode = input.Postcode.text.view();
  const std::string_view post_out = input.PostOut.text.view();
  const bool supplied = holds_letter_or_digit(postcode) || holds_letter_or_digit(post_out);
  if (!supplied) {
    // When nothing was supplied, a non-empty working postcode means one was found elsewhere and is
    // flagged "E"; "V" is then never set.
    if (!working_postcode.empty()) flags.found = 'E';
    return flags;
  }
  const bool same = holds_letter_or_digit(postcode)
                        ? same_compact_form(postcode, working_postcode)
                        : same_compact_form(post_out, input.PostIn.text.view(), working_postcode);
  if (!same) flags.changed = 'V';
  return flags;
}

}  // namespace lorvex
