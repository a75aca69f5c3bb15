/*
 * Turns one record buffer into a fixed-width struct for each of the five layouts. Every
 * parse_record walks its struct's kFields table in order and hands each (column, width) pair to
 * copy_field, which pads short input with blanks. NAMES.DAT's last one-character field is read
 * into a scratch buffer and reduced to a boolean.
 */
#include "refdata/reference_records.h"

#include <cstring>

namespace lorvex {
namespace {

// Copies as many characters as the record has at the field's column, up to the field width, and
// blanks the rest. The width is clamped to N.
template <std::size_t N>
void copy_field(std::string_view record, FieldColumns f, FixedText<N>& out) noexcept {
  static_assert(N > 0);
  const std::size_t width = f.width < N ? f.width : N;
  std::size_t have = 0;
  // Example: record "SSMITH" (6 characters). Field {1, 25} copies 5 characters, "SMITH", and pads
  // 20 blanks. Field {26, 10} starts past the end, so have stays 0 and all ten characters become
  // blanks.
  if (f.column < record.size()) {
    have = record.size() - f.column;
    if (have > width) have = width;
    std::memcpy(out.chars, record.data() + f.column, have);
  }
  std::memset(out.chars + have, ' ', width - have);
  out.chars[width] = '\0';
}

}  // namespace

void parse_record(std::string_view r, NamesRecord& out) noexcept {
  const auto& f = NamesRecord::kFields;
  copy_field(r, f[0], out.word_class);
  copy_field(r, f[1], out.equivalent_name);
  copy_field(r, f[2], out.key);
  copy_field(r, f[3], out.second_class);
  copy_field(r, f[4], out.code);
  copy_field(r, f[5], out.cased_form);
  FixedText<1> flag;
  copy_field(r, f[6], flag);
  // Only an exact uppercase 'T' sets the flag; 't', a blank or a line too short to reach the
  // column all give false.
  out.resolve_by_neighbour = flag.chars[0] == 'T';
}

void parse_record(std::string_view r, Names2Record& out) noexcept {
  const auto& f = Names2Record::kFields;
  copy_field(r, f[0], out.word_class);
  copy_field(r, f[1], out.equivalent_name);
  copy_field(r, f[2], out.word);
  copy_field(r, f[3], out.neighbour);
  copy_field(r, f[4], out.second_class);
  copy_field(r, f[5], out.code);
  copy_field(r, f[6], out.cased_form);
}

void parse_record(std::string_view r, SurnamesRecord& out) noexcept {
  const auto& f = SurnamesRecord::kFields;
  copy_field(r, f[0], out.key);
  copy_field(r, f[1], out.code);
  copy_field(r, f[2], out.text);
}

void parse_record(std::string_view r, MailsortRecord& out) noexcept {
  const auto& f = MailsortRecord::kFields;
  copy_field(r, f[0], out.code);
  copy_field(r, f[1], out.district);
  copy_field(r, f[2], out.next_character);
  copy_field(r, f[3], out.selection_code);
}

void parse_record(std::string_view r, TownsRecord& out) noexcept {
  const auto& f = TownsRecord::kFields;
  copy_field(r, f[0], out.key);
  copy_field(r, f[1], out.code);
}

}  // namespace lorvex
