// SavedWorkingCopy: an engine's saved working copies (ILorvexWorkingCopy),
// as a host keeps them beside its records: a record generated once is
// saved as a short byte string and put back into a slot for every later
// comparison instead of being generated again.
//
// One object serves one engine (the host's or a worker's replica), on that
// engine's thread. Saving and restoring allocate nothing once `out` has
// grown to a record's size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "com/com.h"
#include "lorvexactivex.h"

namespace twinsift {

class SavedWorkingCopy {
 public:
  // Throws EngineError when the engine has no such interface.
  explicit SavedWorkingCopy(lorvex::ILorvex2& engine);

  // The current slot's record, as its working copy stands, into `out`
  // (replacing what it held). Throws EngineError.
  void save(std::vector<std::uint8_t>& out);
  // `bytes` into the current slot. Throws EngineError when the engine
  // refuses it (made under other reference files or settings, or damaged).
  void restore(std::span<const std::uint8_t> bytes);
  // The same, answering false (the engine's LastError says why) instead.
  bool tryRestore(std::span<const std::uint8_t> bytes);

 private:
  lorvex::ILorvex2& engine_;
  com::ComPtr<lorvex::ILorvexWorkingCopy> port_;
};

}  // namespace twinsift
