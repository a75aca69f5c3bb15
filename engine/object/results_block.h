// The results block that Compare fills and the score properties read.
#pragma once

#include <cstdint>

namespace lorvex {

enum class Score : std::uint8_t {
  Score,  // the total
  AddressScore,
  NameScore,
  PostcodeScore,
  CompanyScore,
  TelephoneScore,
  RestScore,  // not stored: the total less every area score
  ZipScore,
};

struct ResultsBlock {
  // 0 total, 1 address, 2 name, 3 postcode, 4 zip, 5 company, 6 telephone,
  // 7 company verdict code, 8 job-title verdict code.
  std::int32_t values[9];

  std::int32_t score(Score which) const;
};

inline std::int32_t ResultsBlock::score(Score which) const {
  switch (which) {
    case Score::Score: return values[0];
    case Score::AddressScore: return values[1];
    case Score::NameScore: return values[2];
    case Score::PostcodeScore: return values[3];
    case Score::ZipScore: return values[4];
    case Score::CompanyScore: return values[5];
    case Score::TelephoneScore: return values[6];
    case Score::RestScore:
      return values[0] - values[1] - values[2] - values[3] - values[5] - values[6] - values[4];
  }
  return 0;
}

}  // namespace lorvex
