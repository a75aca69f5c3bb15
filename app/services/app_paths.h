// Where the application's files live.
//
// The work folder holds the temporary work and results tables. It is per
// user, never beside the program (an installed program's folder is read-only
// and shared): the folder named by the environment variable TWINSIFT_WORKDIR
// when it is set, otherwise Qt's application local data location (on Linux
// ~/.local/share/Quelbo/Twinsift). The data folders (DATUK, DATUS, Messages,
// help, faq) are found beside the program in the build tree and under
// ../share/twinsift/ when installed.
// Requires a QCoreApplication for the program folder. Any thread.
#pragma once

#include <QString>

namespace twinsift::services {

// The work folder, created when missing. Empty when it cannot be created.
QString workFolder();
// The folder of the running program.
QString programFolder();
// The data folder `name` ("DATUK", "Messages", ...) with a trailing "/":
// beside the program when it exists there, else under ../share/twinsift/.
QString dataFolder(const QString& name);
// Deletes tables a previous session left in the work folder (after a crash
// they would otherwise outlive it): TWTEMP and MATCHES with their log files,
// and the work table's saved records.
void removeLeftoverWorkTables(const QString& folder);

}  // namespace twinsift::services
