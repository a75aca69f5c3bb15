// RecordLoader: the per-record steps that turn a source record into a work
// table row, as the source readers drive them. The import wizard implements
// it (it hands each value to the engine by its column's role, runs Generate,
// writes the generated columns and the record's UNIQUE_REF, keeps the
// statistics and the progress display).
//
// For every record that is stored, a reader calls, in this order:
// TWorkTable::NewRow; BeginRecord; per source field k (1-based, in source
// order) TWorkTable::SetSourceValue(k, value) then PassField(k); FinishRecord;
// TWorkTable::PostRow. A skipped header line gets its record number but no
// call at all. User-interface thread only.
#pragma once

#include <QtGlobal>

namespace twinsift::import {

class RecordLoader {
 public:
  virtual ~RecordLoader() = default;
  // Wipes the engine's input fields and the record's name state.
  virtual void BeginRecord() = 0;
  // Source column `column` (1-based) of the current row has been stored.
  virtual void PassField(int column) = 0;
  // The record's values are all stored. `record` is its 1-based number in the
  // source (a skipped header line counted); `bytesRead` how far the reader is
  // through the source, for the progress display.
  virtual void FinishRecord(int record, qint64 bytesRead) = 0;
};

}  // namespace twinsift::import
