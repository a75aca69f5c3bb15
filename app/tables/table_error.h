// The one error type of the table layer: a table that cannot be created,
// opened, written or indexed. The message names the table file and the reason.
#pragma once

#include <QString>

#include <stdexcept>

namespace twinsift::tables {

class TableError : public std::runtime_error {
 public:
  explicit TableError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromStdString(what()); }
};

}  // namespace twinsift::tables
