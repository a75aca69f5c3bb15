/*
 * Builds the blank input and working copies and wipes records back to them in place. Each
 * make_blank_ function zeroes the whole block and then writes the few non-zero defaults.
 * NonZeroRuns scans one blank copy once for its runs of non-zero bytes. apply then clears a target
 * and copies back only those runs, so the target ends byte for byte equal to the blank copy it was
 * built from.
 */
#include "object/engine_record.h"

#include <cstring>

namespace lorvex {

namespace {

void blank_fields(RecordFields& f) {
  // The memset covers every text and given flag. Only the name word positions and the address line
  // codes need values of their own afterwards.
  std::memset(&f, 0, sizeof f);
  for (auto& list : f.NameWordPositions)
    for (auto& pos : list) pos = -1;
  f.Address.AddressLineCodes.assign("---------");
}

void blank_carried(CarriedFields& c) {
  std::memset(&c, 0, sizeof c);
  c.Number = -1;
}

// The runs of bytes of a blank copy that are not zero, found once.
template <class Copy>
class NonZeroRuns {
 public:
  explicit NonZeroRuns(const Copy& blank) : blank_(blank) {
    const auto* b = reinterpret_cast<const unsigned char*>(&blank_);
    // Each run is a maximal stretch of non-zero bytes. For example, non-zero bytes at offsets 10
    // to 13 followed by a zero give the run {10, 4}, and the scan resumes at 14.
    for (std::size_t i = 0; i < sizeof(Copy);) {
      if (b[i] == 0) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < sizeof(Copy) && b[end] != 0) ++end;
      // Once 16 runs are stored, the last one is stretched to the end of the block. apply then
      // copies that tail whole from blank_, which still reproduces the blank bytes exactly, zeros
      // included.
      if (count_ == kMaxRuns) {  // more runs than expected: copy the rest whole
        runs_[count_ - 1].length = sizeof(Copy) - runs_[count_ - 1].offset;
        break;
      }
      runs_[count_++] = {i, end - i};
      i = end;
    }
  }

  void apply(Copy& copy) const {
    // The target is cleared first, so the bytes between runs are zero, just as they are in blank_.
    std::memset(&copy, 0, sizeof copy);
    auto* to = reinterpret_cast<unsigned char*>(&copy);
    const auto* from = reinterpret_cast<const unsigned char*>(&blank_);
    for (std::size_t k = 0; k < count_; ++k) std::memcpy(to + runs_[k].offset, from + runs_[k].offset, runs_[k].length);
  }

 private:
  static constexpr std::size_t kMaxRuns = 16;
  struct Run {
    std::size_t offset, length;
  };
  Copy blank_;
  Run runs_[kMaxRuns]{};
  std::size_t count_ = 0;
};

}  // namespace

void blank_in_place(InputCopy& input) {
  // A function-local static is built on the first call and only once, even with concurrent
  // callers. Every later wipe reuses the same run table.
  static const NonZeroRuns<InputCopy> runs(make_blank_input_copy());
  runs.apply(input);
}

void blank_in_place(WorkingCopy& working) {
  static const NonZeroRuns<WorkingCopy> runs(make_blank_working_copy());
  runs.apply(working);
}

InputCopy make_blank_input_copy() {
  InputCopy r;
  std::memset(&r, 0, sizeof r);
  blank_fields(r.Fields);
  blank_carried(r.Carried);
  return r;
}

WorkingCopy make_blank_working_copy() {
  WorkingCopy r;
  std::memset(&r, 0, sizeof r);
  blank_fields(r.Fields);
  // These three output fields and the carried number are the only working-copy values beyond
  // RecordFields that differ from the memset zeros.
  r.Out.RESIDUECODE = '9';
  r.Out.SEX = ' ';
  r.Out.NAME2FOUND = '\0';
  blank_carried(r.Carried);
  return r;
}

}  // namespace lorvex
