// The two data folders the generator writes: DATUK for United Kingdom data,
// DATUS for United States data.
#pragma once

namespace refdata {

enum class Nationality { kUK, kUS };

inline const char* folder_name(Nationality n) { return n == Nationality::kUK ? "DATUK" : "DATUS"; }

}  // namespace refdata
