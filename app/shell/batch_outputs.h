// The files a batch run will write, checked together before anything is
// imported, so that a bad output name costs nothing: each must be fit for
// an output (output_target.h), and none may be the input, one of the work
// tables, or another output of the run, however the path is spelt.
//
// A record output's file depends on the source's format (an Access source
// goes out as a dBase table beside the name given; an .xls name becomes
// .xlsx), so the check runs twice: with the names as given before the
// source is opened, and with the files they become once its format is
// known. Stateless; any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "shell/batch_options.h"

namespace twinsift::shell {

struct BatchOutput {
  QString option;  // "--unique", "--pairs", ...
  QString path;    // the file that will be written
  bool records;    // one of the record outputs (--unique, --deleted, --all)
};

// The outputs asked for, in the order they are written. `formatName` is the
// source's format, or empty while it is not known (the names as given).
std::vector<BatchOutput> BatchOutputs(const BatchOptions& options, const QString& formatName);

// What is wrong with the outputs, in one line naming the option, the file
// and the reason; empty when every output can be written. `reserved` are
// the work tables' files.
QString CheckBatchOutputs(const BatchOptions& options, const QString& formatName, const QStringList& reserved);

}  // namespace twinsift::shell
