/*
 * Splits a text into views of its non-empty parts, dropping any parts past kMaxDelimitedFields
 * without notice.
 */
#include "compare/delimited_fields.h"

namespace lorvex {

DelimitedFields split_delimited(std::string_view text, char delimiter) {
  const char d = delimiter ? delimiter : ' ';
  DelimitedFields out;
  std::size_t i = 0;
  while (out.count < kMaxDelimitedFields) {
    while (i < text.size() && text[i] == d) ++i;
    // Trailing delimiters end the loop here, so they add no empty field.
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && text[i] != d) ++i;
    out.field[out.count++] = text.substr(start, i - start);
  }
  return out;
}

}  // namespace lorvex
