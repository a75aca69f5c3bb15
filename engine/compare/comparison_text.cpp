/*
 * Strips leading and trailing blanks by narrowing the view, without copying; only the space
 * character counts as a blank.
 */
#include "compare/comparison_text.h"

namespace lorvex {

std::string_view trim_blanks(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.substr(begin, end - begin);
}

}  // namespace lorvex
