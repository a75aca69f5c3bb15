/*
 * Counts and locates characters and substrings in text for line recognition. Each function makes
 * one pass over the view, and a result of 0 means not found.
 */
#include "import/general_tools.h"

namespace twinsift::import {

int TGeneralTools::CountChar(QStringView text, QChar c) { return static_cast<int>(text.count(c)); }

int TGeneralTools::NthPosition(QStringView text, QChar c, int n) {
  if (n < 1) return 0;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == c && --n == 0) return static_cast<int>(i + 1);
  return 0;
}

int TGeneralTools::CountOccurrences(QStringView text, QStringView part) {
  if (part.isEmpty()) return 0;
  int count = 0;
  // The next search starts one character after each hit, not after its end, which is how
  // overlapping occurrences get counted.
  for (qsizetype from = text.indexOf(part); from >= 0; from = text.indexOf(part, from + 1)) ++count;
  return count;
}

}  // namespace twinsift::import
