// KeyedRows: every row of a table with its keys under a few index
// expressions and the text of one of its columns, read in one scan of the
// table, and for each expression the rows in the order an index on it
// would walk them: by key, compared byte by byte in UTF-8 as the table's
// indexes compare keys, then by row id. Held in memory and sorted there, so
// that a walk over all rows in key order (a matching pass) needs neither an
// index built in the file nor a read of the file per row.
//
// The keys are the ones the table's own expression gives (the same SQL the
// index would be built on), so a walk here meets the rows, their keys and
// their texts exactly as a cursor on such an index would.
//
// A table of kParallelReadRows rows or more is read in two halves of its row
// ids at once, the upper one on a second read-only connection and thread;
// the halves are joined in row id order before the sort.
//
// Memory: the keys' and the texts' bytes, plus four bytes a row for each
// expression's starts and as many for its order, and twelve for the row id
// and the text's start (at a million rows and three pass keys, about 120 MB).
// Plain value; read by any number of threads at once once made.
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tables/key_expression.h"

namespace twinsift::tables {

class KeyedRows {
 public:
  // From this many rows on, the table reads them in two halves at once.
  static constexpr std::size_t kParallelReadRows = 100'000;

  std::size_t rowCount() const { return rowIds_.size(); }
  std::size_t expressionCount() const { return keys_.size(); }
  const KeyExpression& expression(std::size_t e) const { return expressions_[e]; }

  // The row at place `i` of expression `e`'s order, as an index into the
  // rows read (0 .. rowCount()-1, in row id order).
  std::uint32_t at(std::size_t e, std::size_t i) const { return orders_[e][i]; }
  std::int64_t rowId(std::uint32_t row) const { return rowIds_[row]; }
  // UTF-8.
  std::string_view key(std::size_t e, std::uint32_t row) const { return keys_[e].at(row); }
  std::string_view text(std::uint32_t row) const { return texts_.at(row); }

 private:
  friend class Table;
  friend struct KeyedRowsReading;
  // Byte strings laid end to end, with where each starts (four bytes a
  // string: a table's keys of one expression stay far below 4 GiB).
  struct Strings {
    std::vector<char> bytes;
    std::vector<std::uint32_t> starts{0};  // one more than there are strings
    void add(const char* p, std::size_t n) {
      if (bytes.size() + n > UINT32_MAX) throw std::length_error("more than 4 GiB of keys");
      bytes.insert(bytes.end(), p, p + n);
      starts.push_back(static_cast<std::uint32_t>(bytes.size()));
    }
    // `more`'s strings after these. Throws std::length_error past 4 GiB.
    void append(const Strings& more);
    std::string_view at(std::uint32_t i) const {
      return {bytes.data() + starts[i], static_cast<std::size_t>(starts[i + 1] - starts[i])};
    }
  };
  // Rows as a read gives them, in row id order, before they are joined.
  struct Parts {
    explicit Parts(std::size_t expressions) : keys(expressions) {}
    std::vector<std::int64_t> rowIds;
    Strings texts;
    std::vector<Strings> keys;  // by expression
    void reserve(std::size_t rows);
  };
  // The rows of `lower` and then those of `upper`.
  void join(Parts&& lower, Parts&& upper);
  void sortAll();

  std::vector<KeyExpression> expressions_;
  std::vector<std::int64_t> rowIds_;
  std::vector<Strings> keys_;  // by expression, by row
  Strings texts_;              // by row
  std::vector<std::vector<std::uint32_t>> orders_;  // by expression
};

}  // namespace twinsift::tables
