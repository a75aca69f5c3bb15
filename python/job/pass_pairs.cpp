/*
 * Carries out one pass's group rule over records given as parallel views, which must outlive the
 * calls. KeyPrefix removes the fixed-width reference from a key. VariantGroups and Separated give
 * the job what it needs to find where a group is broken by another key. PairsOfPass sorts the
 * records, cuts them into groups at those restarts, and scores pairs in the engine. Slot 1 is
 * restored only when the anchor changes, so all of an anchor's partners reuse it.
 */
#include "job/pass_pairs.h"

#include <algorithm>
#include <numeric>
#include <map>
#include <set>
#include <span>
#include <unordered_map>

#include "enginehost/engine_calls.h"
#include "enginehost/saved_working_copy.h"
#include "enginehost/score_properties.h"
#include "import/work_table_columns.h"

namespace twinsift::dask {
namespace {

// A view over the string's bytes, not a copy.
std::span<const std::uint8_t> bytes(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

}  // namespace

std::string_view KeyPrefix(std::string_view key) {
  const auto reference = static_cast<std::size_t>(import::kUniqueRefWidth);
  // If the reference width were 10, a 25-byte key would give its first 15 bytes. A key of 10 bytes
  // or fewer gives an empty prefix.
  return key.substr(0, key.size() > reference ? key.size() - reference : 0);
}

std::vector<VariantGroup> VariantGroups(const PassRecords& records) {
  // Each group's first prefix; the groups seen with another.
  std::unordered_map<std::string_view, std::string_view> first;
  std::set<std::string_view> varied;
  for (std::size_t i = 0; i < records.keys.size(); ++i) {
    if (records.groups[i].empty()) continue;
    const std::string_view prefix = KeyPrefix(records.keys[i]);
    const auto [at, added] = first.emplace(records.groups[i], prefix);
    if (!added && at->second != prefix) varied.insert(records.groups[i]);
  }
  // The second scan runs only for marked groups. std::map and std::set return the groups and their
  // prefixes in byte order, without duplicates.
  std::map<std::string_view, std::set<std::string_view>> prefixes;
  if (!varied.empty())
    for (std::size_t i = 0; i < records.keys.size(); ++i)
      if (varied.count(records.groups[i])) prefixes[records.groups[i]].insert(KeyPrefix(records.keys[i]));
  std::vector<VariantGroup> out;
  for (const auto& [group, set] : prefixes) out.push_back({group, std::vector<std::string_view>(set.begin(), set.end())});
  return out;
}

std::vector<bool> Separated(const std::vector<std::pair<std::string_view, std::string_view>>& between,
                            const std::vector<std::string_view>& keys) {
  std::vector<std::string_view> prefixes;
  prefixes.reserve(keys.size());
  for (const std::string_view k : keys) prefixes.push_back(KeyPrefix(k));
  std::sort(prefixes.begin(), prefixes.end());
  std::vector<bool> out;
  out.reserve(between.size());
  for (const auto& [low, high] : between) {
    // With sorted prefixes [a, c, e], the pair (b, d) finds c and c < d, so the answer is true.
    // The pair (c, d) finds e, so it is false. Empty keys give false for every pair.
    const auto above = std::upper_bound(prefixes.begin(), prefixes.end(), low);
    out.push_back(above != prefixes.end() && *above < high);
  }
  return out;
}

PassPairs PairsOfPass(lorvex::ILorvex2& engine, const PassRecords& records, int maxGroupSize, int minimumScore,
                      const GroupRestarts& restarts) {
  const std::set<std::pair<std::string_view, std::string_view>> restartAt(restarts.begin(), restarts.end());
  const std::size_t n = records.keys.size();
  // The order of the pass's index: by the full key's bytes (memcmp order, a
  // shorter key first on equal bytes).
  std::vector<std::uint32_t> order;
  order.reserve(n);
  // Blank group keys are left out of the order, so such records never pair.
  for (std::uint32_t i = 0; i < n; ++i)
    if (!records.groups[i].empty()) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return records.keys[a] < records.keys[b]; });

  SavedWorkingCopy copies(engine);
  PassPairs out;
  // A negative maxGroupSize acts as 0: the first anchor makes no comparison and then hits the
  // break, so that group yields no pairs.
  const auto cap = static_cast<std::size_t>(std::max(maxGroupSize, 0));
  std::size_t start = 0;
  while (start < order.size()) {
    const std::string_view group = records.groups[order[start]];
    std::size_t end = start + 1;
    while (end < order.size() && records.groups[order[end]] == group) {
      // Another prefix of the group where a record of another key lay between.
      const std::string_view prefix = KeyPrefix(records.keys[order[end]]);
      // A record starts a new group only where its prefix differs from the previous record's and
      // the job listed that (group, prefix) pair as a restart.
      if (!restartAt.empty() && prefix != KeyPrefix(records.keys[order[end - 1]]) && restartAt.count({group, prefix})) break;
      ++end;
    }
    // The last record of a group is never an anchor.
    for (std::size_t a = start; a + 1 < end; ++a) {
      const std::uint32_t anchor = order[a];
      check(engine, engine.put_CurrentRecord(1), "CurrentRecord");
      copies.restore(bytes(records.copies[anchor]));
      std::size_t made = 0;
      for (std::size_t p = a + 1; p < end && made < cap; ++p, ++made) {
        const std::uint32_t partner = order[p];
        check(engine, engine.put_CurrentRecord(2), "CurrentRecord");
        copies.restore(bytes(records.copies[partner]));
        check(engine, engine.Compare(), "Compare");
        std::array<std::int32_t, kPairScores> s{};
        for (std::size_t k = 0; k < kPairScores; ++k)
          check(engine, (engine.*kScoreProperties[k].get)(&s[k]), kScoreProperties[k].name);
        // Every comparison counts toward the cap and toward comparisons, including those dropped
        // below minimumScore.
        ++out.comparisons;
        if (s[0] < minimumScore) continue;
        out.ref1.push_back(records.refs[anchor]);
        out.ref2.push_back(records.refs[partner]);
        for (std::size_t k = 0; k < kPairScores; ++k) out.scores[k].push_back(s[k]);
        out.anchor.push_back(anchor);
        out.partner.push_back(partner);
        // p is the place in the sorted, non-blank order, not the input place that anchor and
        // partner hold.
        out.partnerRank.push_back(static_cast<std::uint32_t>(p));
      }
      // The break ends this group only; start = end moves on to the next.
      if (made >= cap) break;  // the anchor reached the cap: the rest of its group is skipped
    }
    start = end;
  }
  return out;
}

}  // namespace twinsift::dask
