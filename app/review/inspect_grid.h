// One side of the inspection window: a grid of two columns (field name 100
// pixels, value 200 pixels). Row 0 is a fixed header with "UNIQUE_REF" and
// the record's reference; rows 1 to n hold the imported fields, whose value
// cells are editable. Fixed cells have the button-face colour; value cells
// the colour of their agreement with the same field of the other grid, or
// the deleted-record colour when this side's record is deleted. Each cell
// is filled and its text drawn 2 pixels right of and below its corner.
//
// The grid remembers where the mouse last went down in it, for the pop-up
// menu's commands. User-interface thread only.
#pragma once

#include <QPoint>
#include <QStringList>
#include <QTableWidget>

namespace twinsift::review {

class InspectGrid : public QTableWidget {
  Q_OBJECT

 public:
  static constexpr int kNameWidth = 100;
  static constexpr int kValueWidth = 200;

  explicit InspectGrid(QWidget* parent = nullptr);

  // The colour of every cell of a deleted record's grid.
  static QColor deletedColour();

  // Builds the rows: `labels` shown, `names` kept as each row's field name.
  void setFields(const QStringList& labels, const QStringList& names);
  // The pair's side: the reference in the header, the values in rows 1..n.
  void setRecord(const QString& reference, const QStringList& values);
  void setDeleted(bool deleted);
  bool deleted() const { return deleted_; }

  // The value cells of rows 1..n, after committing an open cell editor.
  QStringList values();
  QString fieldName(int row) const;
  // The row holding `name`, or -1.
  int rowOfField(const QString& name) const;
  QString value(int row) const;
  void setValue(int row, const QString& value);

  // Recolours every cell against `other`.
  void recolour(const InspectGrid& other);

  // The row under the last mouse-down position (-1 when none).
  int rowAtLastMouseDown() const;
  QPoint lastMouseDown() const { return lastMouseDown_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPoint lastMouseDown_{-1, -1};
  bool deleted_ = false;
};

}  // namespace twinsift::review
