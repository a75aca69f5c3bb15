/*
 * Fills a combo box with the level table's captions in table order, worded for the nationality,
 * with its signals blocked during the refill, and maps a caption back to its level's integer
 * value, or -1.
 */
#include "shell/level_list.h"

#include <QSignalBlocker>

#include "enginehost/matching_level.h"

namespace twinsift::shell {

void fillLevelList(QComboBox& list, const QString& nationality) {
  const QSignalBlocker quiet(list);
  list.clear();
  const std::string nat = nationality.toStdString();
  for (const LevelRule& r : level_table()) {
    const std::string_view caption = level_caption(r.level, nat);
    list.addItem(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  }
}

int levelPosition(const QString& caption) {
  const auto level = level_from_caption(caption.toStdString());
  return level ? static_cast<int>(*level) : -1;
}

}  // namespace twinsift::shell
