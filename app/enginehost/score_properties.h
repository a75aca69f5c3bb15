// The engine's scores after Compare, read by their properties: Score and the
// six part scores the matching run stores with a pair, then ZipScore.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "com/com.h"
#include "lorvexactivex.h"

namespace twinsift {

using GetScore = com::HRESULT (COM_CALL lorvex::ILorvex2::*)(std::int32_t*);

struct ScoreProperty {
  const char* name;  // the property's name
  GetScore get;
};

inline constexpr std::array<ScoreProperty, 8> kScoreProperties = {{
    {"Score", &lorvex::ILorvex2::get_Score},
    {"NameScore", &lorvex::ILorvex2::get_NameScore},
    {"AddressScore", &lorvex::ILorvex2::get_AddressScore},
    {"PostcodeScore", &lorvex::ILorvex2::get_PostcodeScore},
    {"CompanyScore", &lorvex::ILorvex2::get_CompanyScore},
    {"TelephoneScore", &lorvex::ILorvex2::get_TelephoneScore},
    {"RestScore", &lorvex::ILorvex2::get_RestScore},
    {"ZipScore", &lorvex::ILorvex2::get_ZipScore},
}};

// Score and the six part scores: the first seven of kScoreProperties.
inline constexpr std::size_t kStoredScores = 7;

}  // namespace twinsift
