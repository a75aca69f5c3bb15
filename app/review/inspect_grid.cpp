/*
 * Shows one record of a pair as a two-column grid. setFields builds one row per field under a
 * fixed reference row 0, and setRecord fills the value column. values, value and setValue read or
 * write that column. recolour sets each cell's background by comparing its value with the
 * same-named field of the other grid, and CellPainter draws those backgrounds. Field accessors
 * work on rows 1 to rowCount()-1, with row r matching list index r-1.
 */
#include "review/inspect_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "review/agreement_colour.h"

namespace twinsift::review {
namespace {

// Role holding each row's stored field name beside its shown label, so rowOfField matches fields
// between grids even when the labels differ, as LAST NAME does for SURNAME.
constexpr int kNameRole = Qt::UserRole + 1;

// Fills the cell with its background and draws its text at (2, 2).
class CellPainter : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    // An item with no background set yields a default QBrush, which fills nothing.
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    painter->setPen(option.palette.color(QPalette::Text));
    // A value wider than its cell ends in an ellipsis (its tooltip shows it whole).
    const QRect text = option.rect.adjusted(2, 2, -2, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    if (option.state & QStyle::State_HasFocus) {
      painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }
};

// Label and reference cells are only enabled, neither selectable nor editable, unlike the value
// cells of rows 1..n.
QTableWidgetItem* fixedItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

}  // namespace

InspectGrid::InspectGrid(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(2);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setColumnWidth(0, kNameWidth);
  setColumnWidth(1, kValueWidth);
  // The values' column takes what the window gives it.
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  setItemDelegate(new CellPainter(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setMinimumWidth(kNameWidth + kValueWidth + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

QColor InspectGrid::deletedColour() { return QApplication::palette().color(QPalette::Midlight); }

void InspectGrid::setFields(const QStringList& labels, const QStringList& names) {
  // No signal fires for the items cleared and created while the rows are rebuilt.
  const QSignalBlocker quiet(this);
  clearContents();
  // The row count follows labels, and names are read with value(), so a shorter names list leaves
  // those rows with an empty field name.
  setRowCount(static_cast<int>(labels.size()) + 1);
  setItem(0, 0, fixedItem(QStringLiteral("UNIQUE_REF")));
  setItem(0, 1, fixedItem(QString()));
  for (int r = 1; r < rowCount(); ++r) {
    QTableWidgetItem* name = fixedItem(labels[r - 1]);
    name->setData(kNameRole, names.value(r - 1));
    setItem(r, 0, name);
    auto* value = new QTableWidgetItem;
    value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    setItem(r, 1, value);
  }
}

void InspectGrid::setRecord(const QString& reference, const QStringList& values) {
  item(0, 1)->setText(reference);
  for (int r = 1; r < rowCount(); ++r) {
    // A short values list blanks the remaining rows rather than failing.
    item(r, 1)->setText(values.value(r - 1));
    item(r, 1)->setToolTip(values.value(r - 1));  // whole, however narrow the cell
  }
}

void InspectGrid::setDeleted(bool deleted) {
  deleted_ = deleted;
  QPalette p = palette();
  p.setColor(QPalette::Base, deleted ? deletedColour() : QApplication::palette().color(QPalette::Base));
  setPalette(p);
}

QStringList InspectGrid::values() {
  // A cell being typed in counts with what it shows.
  if (state() == QAbstractItemView::EditingState) {
    if (QWidget* editor = indexWidget(currentIndex())) {
      // commitData copies the editor's text into the item and closeEditor ends the edit; without
      // them text() would return the value from before the typing.
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
  QStringList out;
  for (int r = 1; r < rowCount(); ++r) out << item(r, 1)->text();
  return out;
}

QString InspectGrid::fieldName(int row) const {
  const QTableWidgetItem* name = row >= 1 && row < rowCount() ? item(row, 0) : nullptr;
  return name ? name->data(kNameRole).toString() : QString();
}

int InspectGrid::rowOfField(const QString& name) const {
  for (int r = 1; r < rowCount(); ++r)
    if (fieldName(r) == name) return r;
  return -1;
}

QString InspectGrid::value(int row) const {
  const QTableWidgetItem* cell = row >= 1 && row < rowCount() ? item(row, 1) : nullptr;
  return cell ? cell->text() : QString();
}

void InspectGrid::setValue(int row, const QString& value) {
  if (QTableWidgetItem* cell = row >= 1 && row < rowCount() ? item(row, 1) : nullptr) cell->setText(value);
}

void InspectGrid::recolour(const InspectGrid& other) {
  const QBrush fixed = QApplication::palette().brush(QPalette::Button);
  const QBrush deletedBrush(deletedColour());
  for (int r = 0; r < rowCount(); ++r) {
    if (!item(r, 0) || !item(r, 1)) continue;
    item(r, 0)->setBackground(fixed);
    QBrush valueBrush = fixed;  // the header row's cells are fixed
    if (r >= 1 && deleted_) {
      valueBrush = deletedBrush;
    } else if (r >= 1) {
      // Fields are matched by stored name, not by row. When other has no such field, rowOfField
      // gives -1, value(-1) gives an empty string, and agreementOf counts an empty side as Equal.
      valueBrush = QBrush(agreementColour(agreementOf(value(r), other.value(other.rowOfField(fieldName(r))))));
    }
    item(r, 1)->setBackground(valueBrush);
  }
}

int InspectGrid::rowAtLastMouseDown() const {
  // y stays -1 until the first press; after it, rowAt gives -1 for a point below the last row.
  if (lastMouseDown_.y() < 0) return -1;
  return rowAt(lastMouseDown_.y());
}

void InspectGrid::mousePressEvent(QMouseEvent* event) {
  // Stored before the base handler runs, so whatever the press triggers sees the new position.
  lastMouseDown_ = event->position().toPoint();
  QTableWidget::mousePressEvent(event);
}

}  // namespace twinsift::review
