// PairsOfPass: the matching run's group rule over the records of one pass
// that share a group key (a part of the pass's records, as the job's
// shuffle hands them over: every record of a group in one part).
//
// The records are ordered by the pass's full key (the order of the pass's
// index; the key ends with the reference, so no two are equal); records
// that follow each other with the same group key form a group; a blank
// group key forms none. In each group every record (the anchor) is compared
// with each later record of its group until it has made `maxGroupSize`
// comparisons; an anchor that reaches that many ends its group (the rest of
// the group is skipped). A pair that scores at least `minimumScore` is kept.
// The engine holds the anchor in its first slot and each partner in its
// second, restored from their saved records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lorvexactivex.h"

namespace twinsift::dask {

struct PassRecords {
  std::vector<std::string_view> keys;    // full keys
  std::vector<std::string_view> groups;  // group keys; empty: blank
  std::vector<std::int64_t> refs;
  std::vector<std::string_view> copies;  // saved engine records
};

// Score, NameScore, AddressScore, PostcodeScore, CompanyScore,
// TelephoneScore, RestScore.
inline constexpr std::size_t kPairScores = 7;

struct PassPairs {
  std::vector<std::int64_t> ref1, ref2;
  std::array<std::vector<std::int32_t>, kPairScores> scores;
  std::vector<std::uint32_t> anchor, partner;  // the records' places in the input
  std::size_t comparisons = 0;
};

// Throws EngineError.
PassPairs PairsOfPass(lorvex::ILorvex2& engine, const PassRecords& records, int maxGroupSize, int minimumScore);

}  // namespace twinsift::dask
