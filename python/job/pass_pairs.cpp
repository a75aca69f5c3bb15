#include "job/pass_pairs.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "enginehost/engine_calls.h"
#include "enginehost/saved_working_copy.h"

namespace twinsift::dask {
namespace {

using GetScore = com::HRESULT (COM_CALL lorvex::ILorvex2::*)(std::int32_t*);
constexpr std::array<GetScore, kPairScores> kScores = {
    &lorvex::ILorvex2::get_Score,        &lorvex::ILorvex2::get_NameScore,      &lorvex::ILorvex2::get_AddressScore,
    &lorvex::ILorvex2::get_PostcodeScore, &lorvex::ILorvex2::get_CompanyScore, &lorvex::ILorvex2::get_TelephoneScore,
    &lorvex::ILorvex2::get_RestScore};

std::span<const std::uint8_t> bytes(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

}  // namespace

PassPairs PairsOfPass(lorvex::ILorvex2& engine, const PassRecords& records, int maxGroupSize, int minimumScore) {
  const std::size_t n = records.keys.size();
  // The order of the pass's index: by the full key's bytes (memcmp order, a
  // shorter key first on equal bytes).
  std::vector<std::uint32_t> order;
  order.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i)
    if (!records.groups[i].empty()) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return records.keys[a] < records.keys[b]; });

  SavedWorkingCopy copies(engine);
  PassPairs out;
  const auto cap = static_cast<std::size_t>(std::max(maxGroupSize, 0));
  std::size_t start = 0;
  while (start < order.size()) {
    const std::string_view group = records.groups[order[start]];
    std::size_t end = start + 1;
    while (end < order.size() && records.groups[order[end]] == group) ++end;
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
        for (std::size_t k = 0; k < kPairScores; ++k) check(engine, (engine.*kScores[k])(&s[k]), "Score");
        ++out.comparisons;
        if (s[0] < minimumScore) continue;
        out.ref1.push_back(records.refs[anchor]);
        out.ref2.push_back(records.refs[partner]);
        for (std::size_t k = 0; k < kPairScores; ++k) out.scores[k].push_back(s[k]);
        out.anchor.push_back(anchor);
        out.partner.push_back(partner);
      }
      if (made >= cap) break;  // the anchor reached the cap: the rest of its group is skipped
    }
    start = end;
  }
  return out;
}

}  // namespace twinsift::dask
