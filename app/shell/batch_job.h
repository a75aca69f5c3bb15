// The batch mode: one whole job without a window, from the command line.
//
// Import with the guessed mapping (adjusted by --role and --header), the
// matching level (given, or the setting adjusted to the columns as the
// import wizard does), the matching run, the trial at the minimum score, the
// global deletion at the deletion score (the minimum score unless given),
// then the outputs and reports asked for. The user's settings give the
// defaults; the command line's options are not saved (missing settings get
// their defaults stored and the input joins the recent files, as in the
// desktop program). Messages go to `err` as they come;
// progress too unless --quiet.
//
// Exit status: 0 done; 1 the input could not be imported (the message says
// why); 2 a usage error (a --role naming no column); 3 any other failure.
// Requires a QApplication (the workers' dialogs exist, unshown).
#pragma once

#include <QTextStream>

#include "shell/batch_options.h"

namespace twinsift::shell {

int runBatch(const BatchOptions& options, QTextStream& err);

}  // namespace twinsift::shell
