// Test support: an engine linked into the test (not loaded from the shared
// library), initialised on the empty reference folder, and a read-back of
// what a matching level leaves in it. Settings are read through ILorvex2;
// the weights and the name matrix through the object itself, which only a
// linked-in engine allows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "com/com.h"
#include "compare/matching_matrix.h"
#include "compare/weights_table.h"
#include "enginehost/engine_calls.h"
#include "enginehost/matching_level.h"
#include "lorvexactivex.h"
#include "object/class_factory.h"
#include "object/lorvex2.h"

namespace twinsift::testing {

inline std::string empty_refdata_folder() { return std::string(TWINSIFT_SOURCE_DIR) + "/tests/fixtures/refdata_empty/"; }

// Creates an uninitialised Lorvex2 through the linked-in class factory.
inline com::ComPtr<lorvex::ILorvex2> make_linked_engine() {
  com::ComPtr<lorvex::ILorvex2> engine;
  EXPECT_EQ(lorvex::lorvex2_class_factory().CreateInstance(nullptr, lorvex::IID_ILorvex2, engine.out()), com::S_OK);
  return engine;
}

inline void initialise(lorvex::ILorvex2& e, const std::string& folder) {
  com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder).c_str());
  com::BSTR reserved = nullptr;
  const com::HRESULT hr = e.Initialise(&path, &reserved);
  com::SysFreeString(path);
  ASSERT_EQ(hr, com::S_OK) << last_error(e);
}

inline const lorvex::Lorvex2& object_of(lorvex::ILorvex2& e) { return static_cast<const lorvex::Lorvex2&>(e); }

inline WeightRow weight_of(lorvex::ILorvex2& e, lorvex::WeightField f) {
  const lorvex::Weight& w = object_of(e).weights()[f];
  return {w.sure, w.likely, w.possible, w.one_empty, w.both_empty};
}

inline bool same_matrix(const lorvex::MatchingMatrix& a, const lorvex::MatchingMatrix& b) {
  for (int t = 0; t < lorvex::kMatrixTables; ++t)
    for (int r = 0; r < lorvex::kLevelCount; ++r)
      for (int c = 0; c < lorvex::kLevelCount; ++c)
        if (a.verdict[t][r][c] != b.verdict[t][r][c]) return false;
  return true;
}

inline std::int32_t int_setting(lorvex::ILorvex2& e, com::HRESULT (COM_CALL lorvex::ILorvex2::*get)(std::int32_t*)) {
  std::int32_t v = -1;
  EXPECT_EQ((e.*get)(&v), com::S_OK);
  return v;
}

inline std::string text_setting(lorvex::ILorvex2& e, com::HRESULT (COM_CALL lorvex::ILorvex2::*get)(com::BSTR*)) {
  return get_text(e, get, "get");
}

}  // namespace twinsift::testing

namespace twinsift {
inline void PrintTo(const WeightRow& w, std::ostream* os) {
  *os << w.sure << '/' << w.likely << '/' << w.possible << '/' << w.one_empty << '/' << w.both_empty;
}
}  // namespace twinsift
