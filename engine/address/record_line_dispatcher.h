// RecordLineDispatcher: the address analyser's LineDispatcher over one
// record's LineAnalysis, so that a name, company or job-title line found by
// the scan of the first address lines goes through dispatch_line
// (line_dispatch.h) like every other line.
//
// Generate builds the LineAnalysis with scan_switches() for the scan and
// keeps both on its stack for the call; the dispatcher holds a reference
// only. Single-threaded like the engine object; no allocation.
#pragma once

#include <string_view>

#include "address/address_analyser.h"
#include "address/line_dispatch.h"

namespace lorvex {

class RecordLineDispatcher final : public LineDispatcher {
 public:
  explicit RecordLineDispatcher(LineAnalysis& analysis) : analysis_(analysis) {}
  bool dispatch_line(LineType type, std::string_view text) noexcept override {
    return lorvex::dispatch_line(type, text, analysis_);
  }

 private:
  LineAnalysis& analysis_;
};

}  // namespace lorvex
