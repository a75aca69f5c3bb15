// A writer of small Access databases for the tests of the Access reader, in
// either file format of the .mdb files: Jet 4 (Access 2000 and later; text in
// UTF-16) and Jet 3 (Access 97; text in the Windows-1252 code page). No
// package of this platform writes the Access format (mdbtools only reads
// it), so the tests make their databases with this writer, as they make
// their dBase files with shapelib.
//
// It writes what a reader of the format walks and nothing else: the header
// page, one page of usage maps, the system catalog MSysObjects (with the
// catalog's own row) and, per table, its definition page and its data pages.
// Columns are Text (uncompressed), Long, Integer or Memo (kept in the row);
// values are UTF-8 text, numbers in decimal (null: std::nullopt). No
// indexes, no values on pages of their own, at most 128 pages; a Jet 3 row
// stays under 256 bytes. A database without tables holds the catalog alone.
//
// Test support only; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace twinsift::import::testing {

struct JetColumn {
  enum class Type : std::uint8_t { Integer = 0x03, Long = 0x04, Text = 0x0A, Memo = 0x0C };
  std::string name;
  Type type = Type::Text;
  int size = 0;  // characters, for Text
};

struct JetTable {
  std::string name;
  std::vector<JetColumn> columns;
  std::vector<std::vector<std::optional<std::string>>> rows;  // one value per column
};

enum class JetVersion { Jet3, Jet4 };

// Writes the database to `path`, replacing any file. Returns false when the
// file cannot be written, a row does not fit (in a page, or in 255 bytes for
// Jet 3) or the tables need more than 128 pages.
bool WriteJetDatabase(const std::string& path, const std::vector<JetTable>& tables,
                      JetVersion version = JetVersion::Jet4);

}  // namespace twinsift::import::testing
