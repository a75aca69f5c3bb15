// The key passes of a matching run: for each pass, the key name stored with
// every pair the pass finds and the index expression over work-table columns
// by which the run orders the work table. The group key of a record is the
// expression's value without its trailing Unique_ref part.
//
// The key names depend on the postcode field only; the expressions also on
// whether the level is Company (whose first two passes group on the company
// key instead of the surname code). Every expression fits in
// kMaxIndexExpressionLength characters (checked at compile time), so a
// caller may hold one in a fixed text of that size.
//
// Plain data; any thread.
#pragma once

#include <string_view>

#include "enginehost/matching_level.h"

namespace twinsift {

inline constexpr int kKeyPassCount = 3;
// The most comparisons one anchor record makes within its key group.
inline constexpr int kMaxGroupSize = 500;
inline constexpr std::size_t kMaxIndexExpressionLength = 220;

// Pass 1 to kKeyPassCount; empty for any other pass.
std::string_view pass_key_name(int pass, PostcodeField postcode_field);
std::string_view pass_index_expression(int pass, bool company_level, PostcodeField postcode_field);

}  // namespace twinsift
