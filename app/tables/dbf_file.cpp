/*
 * Reads and writes dBase tables through the shapelib DBF functions, converting names and text as
 * Windows-1252. DbfReader opens the file at construction, keeps each field's name, type letter,
 * width and decimals, and returns a record as strings. DbfWriter checks the field list, replaces
 * any file at the path and creates the fields. It then appends records in order, counting them in
 * records_. Each owns an opaque handle that close or the destructor releases.
 */
#include "tables/dbf_file.h"

#include <QFile>

#include <shapefil.h>

#include "tables/code_page_1252.h"
#include "tables/column.h"

namespace twinsift::tables {
namespace {
DBFHandle dbf(void* handle) { return static_cast<DBFHandle>(handle); }
}  // namespace

DbfReader::DbfReader(const QString& path) : path_(path) {
  handle_ = DBFOpen(QFile::encodeName(path).constData(), "rb");
  if (!handle_) throw TableError(QStringLiteral("Cannot open the dBase table %1").arg(path));
  const int n = DBFGetFieldCount(dbf(handle_));
  for (int i = 0; i < n; ++i) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0;
    int decimals = 0;
    DBFGetFieldInfo(dbf(handle_), i, name, &width, &decimals);
    // The name buffer is zeroed, so qstrlen stops within it; padding spaces in the stored name are
    // trimmed.
    fields_.push_back({cp1252::decode(name, static_cast<qsizetype>(qstrlen(name))).trimmed(), DBFGetNativeFieldType(dbf(handle_), i), width, decimals});
  }
}

DbfReader::~DbfReader() {
  if (handle_) DBFClose(dbf(handle_));
}

int DbfReader::fieldIndex(const QString& name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

int DbfReader::recordCount() const { return DBFGetRecordCount(dbf(handle_)); }

bool DbfReader::isDeleted(int record) const { return DBFIsRecordDeleted(dbf(handle_), record) != 0; }

QStringList DbfReader::record(int record) const {
  // The raw record, so that leading spaces of character values survive.
  const char* raw = (record >= 0 && record < recordCount()) ? DBFReadTuple(dbf(handle_), record) : nullptr;
  if (!raw) throw TableError(QStringLiteral("Cannot read record %1 of the dBase table %2").arg(record + 1).arg(path_));
  QStringList values;
  values.reserve(static_cast<qsizetype>(fields_.size()));
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    // Each field's bytes are taken at its offset and size inside the raw record, so no value
    // depends on a terminating zero.
    const QString text = cp1252::decode(raw + dbf(handle_)->panFieldOffset[i], dbf(handle_)->panFieldSize[i]);
    // Character fields lose only trailing padding; other types, such as numbers, are trimmed on
    // both sides.
    values << (fields_[i].type == 'C' ? trimRight(text) : text.trimmed());
  }
  return values;
}

DbfWriter::DbfWriter(const QString& path, const std::vector<DbfField>& fields) : path_(path), fields_(fields) {
  for (const DbfField& f : fields_) {
    const bool okType = f.type == 'C' || f.type == 'N';
    // Only character fields of width 1 to 254 and numeric fields of width 1 to 19, with names of 1
    // to 10 characters, pass. The check runs before any file is touched.
    if (!okType || f.name.isEmpty() || f.name.size() > kMaxColumnNameLength || f.width < 1 ||
        f.width > (f.type == 'C' ? kMaxColumnWidth : 19))
      throw TableError(QStringLiteral("Cannot create the dBase table %1: bad field %2").arg(path, f.name));
  }
  QFile::remove(path);
  // Language driver 0x57: Windows ANSI (1252).
  handle_ = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/87");
  if (!handle_) throw TableError(QStringLiteral("Cannot create the dBase table %1").arg(path));
  for (const DbfField& f : fields_) {
    // A refused field closes the half-built file before throwing, so the destructor finds no
    // handle.
    if (DBFAddNativeFieldType(dbf(handle_), cp1252::encode(f.name).constData(), f.type, f.width, f.type == 'N' ? f.decimals : 0) < 0) {
      DBFClose(dbf(handle_));
      handle_ = nullptr;
      throw TableError(QStringLiteral("Cannot create the dBase table %1: field %2 refused").arg(path, f.name));
    }
  }
}

DbfWriter::~DbfWriter() { close(); }

void DbfWriter::append(const QStringList& values) {
  if (!handle_) throw TableError(QStringLiteral("The dBase table %1 is closed").arg(path_));
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    // Missing trailing values are written as empty: a blank numeric field as null and a blank
    // character field as an empty string.
    const QString v = static_cast<qsizetype>(i) < values.size() ? values.at(static_cast<qsizetype>(i)) : QString();
    const int field = static_cast<int>(i);
    int ok = 0;
    if (fields_[i].type == 'N') {
      ok = v.trimmed().isEmpty() ? DBFWriteNULLAttribute(dbf(handle_), records_, field)
                                 : DBFWriteDoubleAttribute(dbf(handle_), records_, field, v.trimmed().toDouble());
    } else {
      // The value is cut to the field width in characters before encoding. Each code unit becomes
      // one byte or "?", so the bytes fit the width.
      ok = DBFWriteStringAttribute(dbf(handle_), records_, field, cp1252::encode(v.left(fields_[i].width)).constData());
    }
    if (!ok) throw TableError(QStringLiteral("Cannot write record %1 of the dBase table %2").arg(records_ + 1).arg(path_));
  }
  // The record number advances only after every field of the record was written.
  ++records_;
}

void DbfWriter::close() {
  // A second call, including the destructor's, finds no handle and does nothing.
  if (handle_) DBFClose(dbf(handle_));
  handle_ = nullptr;
}

}  // namespace twinsift::tables
