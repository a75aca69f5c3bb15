#include "object/engine_record.h"

#include <cstring>

namespace lorvex {

namespace {

void blank_fields(RecordFields& f) {
  std::memset(&f, 0, sizeof f);
  for (auto& list : f.NameWordPositions)
    for (auto& pos : list) pos = -1;
  f.Address.AddressLineCodes.assign("---------");
}

void blank_carried(CarriedFields& c) {
  std::memset(&c, 0, sizeof c);
  c.Number = -1;
}

}  // namespace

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
  r.Out.RESIDUECODE = '9';
  r.Out.SEX = ' ';
  r.Out.NAME2FOUND = '\0';
  blank_carried(r.Carried);
  return r;
}

}  // namespace lorvex
