/*
 * Edits the LayoutDescription arrays in place, indexing them directly by the 1-based column
 * number, so these functions never touch slot 0. Removing a column shifts the later entries left
 * and clears the freed last slot. Splitting shifts the entries right and writes slot FieldCount +
 * 1, so the arrays need room past the current count. Widths, roles and votes always move together,
 * which keeps the three arrays aligned column by column.
 */
#include "import/column_edits.h"

namespace twinsift::import {
namespace {

bool exists(const LayoutDescription& layout, int column) { return column >= 1 && column <= layout.FieldCount; }

std::size_t at(int column) { return static_cast<std::size_t>(column); }

// Removes column `column`, shifting the later ones left.
void removeColumn(LayoutDescription& layout, int column) {
  // Example: with FieldCount 4, removing column 2 copies 3 into 2 and 4 into 3; slot 4 is then
  // cleared and the count becomes 3.
  for (int k = column; k < layout.FieldCount; ++k) {
    layout.FieldWidths[at(k)] = layout.FieldWidths[at(k + 1)];
    layout.RoleNames[at(k)] = layout.RoleNames[at(k + 1)];
    layout.RoleVotes[at(k)] = layout.RoleVotes[at(k + 1)];
  }
  // Clearing the vacated slot keeps a stale width or role from reappearing when a later split
  // reuses it.
  layout.FieldWidths[at(layout.FieldCount)] = 0;
  layout.RoleNames[at(layout.FieldCount)].clear();
  layout.RoleVotes[at(layout.FieldCount)].fill(0);
  --layout.FieldCount;
}

}  // namespace

EditResult SetColumnRole(LayoutDescription& layout, int column, const QString& role) {
  if (!exists(layout, column)) return EditResult::NoSuchColumn;
  if (!role.isEmpty()) layout.RoleNames[at(column)] = role.toUpper();
  return EditResult::Done;
}

int SetColumnWidth(LayoutDescription& layout, int column, int width) {
  if (!exists(layout, column)) return 0;
  // A width of 0 becomes 1 and 300 becomes 254; the caller receives the clamped value.
  layout.FieldWidths[at(column)] = std::clamp(width, 1, kMaxColumnWidth);
  return layout.FieldWidths[at(column)];
}

EditResult CombineWithRight(LayoutDescription& layout, int column) {
  if (!exists(layout, column)) return EditResult::NoSuchColumn;
  // The last column has no right neighbour.
  if (column >= layout.FieldCount) return EditResult::NoNeighbour;
  // The widths add up, so columns of 10 and 5 become a single column of 15.
  layout.FieldWidths[at(column)] += layout.FieldWidths[at(column + 1)];
  removeColumn(layout, column + 1);
  return EditResult::Done;
}

EditResult CombineWithLeft(LayoutDescription& layout, int column) {
  if (!exists(layout, column)) return EditResult::NoSuchColumn;
  if (column <= 1) return EditResult::NoNeighbour;
  layout.FieldWidths[at(column - 1)] += layout.FieldWidths[at(column)];
  // Unlike CombineWithRight, the surviving column takes the removed column's role.
  layout.RoleNames[at(column - 1)] = layout.RoleNames[at(column)];
  removeColumn(layout, column);
  return EditResult::Done;
}

EditResult SplitColumn(LayoutDescription& layout, int column, int width1) {
  if (!exists(layout, column)) return EditResult::NoSuchColumn;
  const int width = layout.FieldWidths[at(column)];
  if (width <= 1) return EditResult::TooNarrow;
  // width1 must leave at least one character for the second half: a width of 10 split at 4 gives 4
  // and 6.
  if (width1 < 1 || width1 >= width) return EditResult::BadWidth;
  // This is checked before anything moves, so a refused split leaves the layout unchanged.
  if (layout.FieldCount >= kMaxFields) return EditResult::TooManyColumns;
  // Copies from the end backwards so that no entry is overwritten before it has been moved.
  for (int k = layout.FieldCount; k > column; --k) {
    layout.FieldWidths[at(k + 1)] = layout.FieldWidths[at(k)];
    layout.RoleNames[at(k + 1)] = layout.RoleNames[at(k)];
    layout.RoleVotes[at(k + 1)] = layout.RoleVotes[at(k)];
  }
  ++layout.FieldCount;
  layout.FieldWidths[at(column)] = width1;
  layout.FieldWidths[at(column + 1)] = width - width1;
  // Both halves carry the original role and votes.
  layout.RoleNames[at(column + 1)] = layout.RoleNames[at(column)];
  layout.RoleVotes[at(column + 1)] = layout.RoleVotes[at(column)];
  return EditResult::Done;
}

}  // namespace twinsift::import
