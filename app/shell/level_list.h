// The level list the option dialogs show: the four level captions in list
// order (Person, Family, Household, Company), the Family caption chosen by
// the nationality of the data.
// User-interface thread only.
#pragma once

#include <QComboBox>
#include <QString>

namespace twinsift::shell {

// Clears `list` and fills it with the four captions, without signalling.
void fillLevelList(QComboBox& list, const QString& nationality);
// The list position of the level a caption denotes (either Family caption
// is position 1); -1 for a caption of no level.
int levelPosition(const QString& caption);

}  // namespace twinsift::shell
