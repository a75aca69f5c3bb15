// DelimitedFields: the parts of NAME_field and COY_NAME, which Generate
// writes as texts separated by the name delimiter.
//
// Leading delimiters are skipped and a run of adjacent delimiters counts as
// one separator, so an empty part takes no position: "SMITH,,J" has the two
// fields SMITH and J. The delimiter is name_delimiter, or a blank when that
// is NUL (as Generate writes it). The fields are views into the caller's
// text, which must outlive them; at most kMaxDelimitedFields are kept (a
// joint name has seven: three, "&", three).
//
// No allocation; safe from any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace lorvex {

inline constexpr std::size_t kMaxDelimitedFields = 8;

struct DelimitedFields {
  std::string_view field[kMaxDelimitedFields];
  std::size_t count = 0;

  // The field at `index`, or empty when there is none.
  std::string_view operator[](std::size_t index) const { return index < count ? field[index] : std::string_view{}; }
};

DelimitedFields split_delimited(std::string_view text, char delimiter);

}  // namespace lorvex
