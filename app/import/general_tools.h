// TGeneralTools: the character counting the recognition of text lines uses.
// Positions are 1-based, as the layout description keeps them. Stateless.
#pragma once

#include <QString>
#include <QStringView>

namespace twinsift::import {

struct TGeneralTools {
  // How often `c` occurs in `text`.
  static int CountChar(QStringView text, QChar c);
  // 1-based position of the n-th `c` in `text`; 0 when there are fewer.
  static int NthPosition(QStringView text, QChar c, int n);
  // Positions at which `part` occurs in `text`, overlapping ones included:
  // two spaces occur three times in four spaces.
  static int CountOccurrences(QStringView text, QStringView part);
};

}  // namespace twinsift::import
