// Working copies for the level tests: a blank copy with only the fields a
// case names filled in, the way Generate would have left them.
#pragma once

#include <string_view>

#include "object/engine_record.h"

namespace lorvex::testing {

struct RecordBuilder {
  WorkingCopy w = make_blank_working_copy();

  RecordBuilder() { w.Out.DATAFLAG.assign("                    "); }
  RecordBuilder& name_field(std::string_view v) { w.Out.NAME_field.assign(v); return *this; }
  RecordBuilder& dataflag(std::size_t pos, char c) { w.Out.DATAFLAG.chars[pos] = c; return *this; }
  RecordBuilder& second_forenames(std::string_view v) { w.Fields.SecondForenames.text.assign(v); return *this; }
  RecordBuilder& company(std::string_view v) { w.Fields.Company.text.assign(v); return *this; }
  RecordBuilder& coy_name(std::string_view v) { w.Out.COY_NAME.assign(v); return *this; }
  RecordBuilder& postcode(std::string_view pc, std::string_view out, std::string_view in) {
    w.Fields.Post.Postcode.text.assign(pc);
    w.Fields.Post.PostOut.text.assign(out);
    w.Fields.Post.PostIn.text.assign(in);
    return *this;
  }
  RecordBuilder& zipcode(std::string_view v) { w.Fields.Zip.Zipcode.text.assign(v); return *this; }
  operator const WorkingCopy&() const { return w; }
};

}  // namespace lorvex::testing
