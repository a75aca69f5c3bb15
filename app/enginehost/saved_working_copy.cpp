/*
 * Wraps the engine's ILorvexWorkingCopy port, which is fetched once in the constructor and kept
 * for the object's life. save and restore pass engine failures to check, which turns them into
 * EngineError; tryRestore reports a failure as false instead.
 */
#include "enginehost/saved_working_copy.h"

#include "enginehost/engine_calls.h"

namespace twinsift {

SavedWorkingCopy::SavedWorkingCopy(lorvex::ILorvex2& engine) : engine_(engine) {
  const com::HRESULT hr = engine.QueryInterface(lorvex::IID_ILorvexWorkingCopy, port_.out());
  // A success that still returns no port is reported as E_NOINTERFACE.
  if (com::failed(hr) || !port_) throw EngineError("QueryInterface(ILorvexWorkingCopy)", com::failed(hr) ? hr : com::E_NOINTERFACE, "");
}

void SavedWorkingCopy::save(std::vector<std::uint8_t>& out) {
  // The buffer is first grown to the engine's maximum so any record fits. Shrinking it to the
  // written length afterwards keeps that capacity, so later saves do not grow it again.
  if (out.size() < lorvex::kWorkingCopyMaxBytes) out.resize(lorvex::kWorkingCopyMaxBytes);
  std::uint32_t length = 0;
  check(engine_, port_->SaveWorkingCopy(out.data(), static_cast<std::uint32_t>(out.size()), &length), "SaveWorkingCopy");
  out.resize(length);
}

void SavedWorkingCopy::restore(std::span<const std::uint8_t> bytes) {
  check(engine_, port_->RestoreWorkingCopy(bytes.data(), static_cast<std::uint32_t>(bytes.size())),
        "RestoreWorkingCopy");
}

bool SavedWorkingCopy::tryRestore(std::span<const std::uint8_t> bytes) {
  return !com::failed(port_->RestoreWorkingCopy(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
}

}  // namespace twinsift
