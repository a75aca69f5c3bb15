// PairsOfPass: the matching run's group rule over the records of one pass
// that share a group key (a part of the pass's records, as the job's
// shuffle hands them over: every record of a group in one part).
//
// The records are ordered by the pass's full key (the order of the pass's
// index; the key ends with the reference, so no two are equal); records
// that follow each other with the same group key form a group; a blank
// group key forms none.
//
// A group key is the key's text before the reference, trimmed; so records
// whose keys differ in their spaces (a blank first part before a second,
// or the same letters in the first part) may share a group key without
// following each other in the whole table's order: a record of another key
// between them ends a group. Such keys are rare; the job finds them
// (VariantGroups), asks every part of the table which of them are
// separated (Separated), and hands the places where a group restarts to
// PairsOfPass. In each group every record (the anchor) is compared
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
#include <utility>
#include <vector>

#include "enginehost/score_properties.h"
#include "lorvexactivex.h"

namespace twinsift::dask {

struct PassRecords {
  std::vector<std::string_view> keys;    // full keys
  std::vector<std::string_view> groups;  // group keys; empty: blank
  std::vector<std::int64_t> refs;
  std::vector<std::string_view> copies;  // saved engine records
};

// The key's text before the reference: the part a group key is made of.
std::string_view KeyPrefix(std::string_view key);

// A group key whose records' keys have more than one prefix, with the
// prefixes in order.
struct VariantGroup {
  std::string_view group;
  std::vector<std::string_view> prefixes;
};
std::vector<VariantGroup> VariantGroups(const PassRecords& records);

// For each (low, high) prefix pair, whether some key among `keys` has a
// prefix strictly between the two.
std::vector<bool> Separated(const std::vector<std::pair<std::string_view, std::string_view>>& between,
                            const std::vector<std::string_view>& keys);

// Where a group starts again: the group key and the prefix of its first
// record there.
using GroupRestarts = std::vector<std::pair<std::string_view, std::string_view>>;

// Score and the six part scores (enginehost/score_properties.h).
inline constexpr std::size_t kPairScores = twinsift::kStoredScores;

struct PassPairs {
  std::vector<std::int64_t> ref1, ref2;
  std::array<std::vector<std::int32_t>, kPairScores> scores;
  std::vector<std::uint32_t> anchor, partner;  // the records' places in the input
  // The partner's place in the pass's order among the records given: the
  // order of an anchor's pairs.
  std::vector<std::uint32_t> partnerRank;
  std::size_t comparisons = 0;
};

// Throws EngineError.
PassPairs PairsOfPass(lorvex::ILorvex2& engine, const PassRecords& records, int maxGroupSize, int minimumScore,
                      const GroupRestarts& restarts = {});

}  // namespace twinsift::dask
