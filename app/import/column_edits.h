// The wizard's edits of the source columns, on the layout description: a
// column's role and width, combining a fixed-width column with its right or
// left neighbour, and splitting one in two. The form and the batch mode both
// edit through these, so the rules hold without a window.
//
// Columns are 1-based. A column's role is kept in RoleNames, its width in
// FieldWidths; combining and splitting shift the later columns' widths,
// roles and votes. Only a fixed-width source may be combined or split (the
// form offers it only there); the functions themselves do not look at the
// format.
#pragma once

#include <QString>

#include "import/import_source.h"

namespace twinsift::import {

// The most characters a work table column holds.
inline constexpr int kMaxColumnWidth = 254;

enum class EditResult { Done, NoSuchColumn, TooNarrow, NoNeighbour, BadWidth, TooManyColumns };

// The column's role := `role` in upper case; an empty role changes nothing.
EditResult SetColumnRole(LayoutDescription& layout, int column, const QString& role);
// The column's width := `width`, at least 1 and at most 254; returns the
// width set (0 for no such column).
int SetColumnWidth(LayoutDescription& layout, int column, int width);

// The column takes the next column's width; the next column goes. The role
// stays the column's own.
EditResult CombineWithRight(LayoutDescription& layout, int column);
// The previous column takes this column's width and role; this column goes.
EditResult CombineWithLeft(LayoutDescription& layout, int column);
// The column becomes two, of widths `width1` and its width - width1, both
// with its role. Requires 1 <= width1 < width; a column one character wide
// cannot be split (TooNarrow); a layout of 500 columns takes no more.
EditResult SplitColumn(LayoutDescription& layout, int column, int width1);

}  // namespace twinsift::import
