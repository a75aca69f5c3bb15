// TOWNS.DAT lookups: whether a text is a town, and its three-character code.
//
// lookup_town(towns, text, code): the text is upper-cased and trimmed; a
// text ending in "SHIRE" is never a town (a county written alone); otherwise
// it is a town when TOWNS.DAT has a record with its key (the first ten
// characters, as every keyed file compares). `code` (may be null) receives
// the record's code, trimmed.
//
// Requires: text of at most 100 characters is looked at. No allocation; the
// table's record buffer changes.
#pragma once

#include <string_view>

#include "object/fixed_text.h"

namespace lorvex {

class KeyedFileTable;

bool lookup_town(KeyedFileTable& towns, std::string_view text, FixedText<3>* code) noexcept;

}  // namespace lorvex
