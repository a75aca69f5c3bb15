// libFuzzer target over the engine's whole surface: arbitrary bytes become
// property puts into both record slots (any UTF-16 code units, any length),
// setting puts, SetWeight of any entry with any weights, Generate, Compare
// (also with every weights entry on) and every get.
//
// The input is a run of chunks, each a length byte and that many bytes: an
// operation byte (op % 8: 0 selects slot 1 + op / 8 % 2, 1 Generate,
// 2 Compare, 3 SetWeight, 4 to 7 a put) and its arguments.
//
// Building, the seed corpus (corpus/engine_fuzz) and running: engine/README.md.
// The reference data folder is $LORVEX_FUZZ_DATA, else the build's bin/DATUK.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "com/com.h"
#include "compare/weights_table.h"
#include "object/class_factory.h"
#include "object/dispatch_table.h"

namespace {

using namespace lorvex;

ILorvex2* engine() {
  static ILorvex2* e = [] {
    ILorvex2* p = nullptr;
    lorvex2_class_factory().CreateInstance(nullptr, IID_ILorvex2, reinterpret_cast<void**>(&p));
    const char* data = std::getenv("LORVEX_FUZZ_DATA");
    const std::string folder = data ? data : TWINSIFT_BIN_DIR "/DATUK";
    com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder).c_str());
    com::BSTR reserved = nullptr;
    p->Initialise(&path, &reserved);
    com::SysFreeString(path);
    return p;
  }();
  return e;
}

// Reads the next chunk: a length byte and that many bytes (fewer at the end).
bool next_chunk(const std::uint8_t*& data, std::size_t& size, const std::uint8_t*& chunk, std::size_t& length) {
  if (size == 0) return false;
  length = data[0];
  ++data;
  --size;
  if (length > size) length = size;
  chunk = data;
  data += length;
  size -= length;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ILorvex2& e = *engine();
  const auto members = dispatch_members();
  e.put_CurrentRecord(1);
  e.WipeInputFields();
  e.put_CurrentRecord(2);
  e.WipeInputFields();

  const std::uint8_t* chunk = nullptr;
  std::size_t length = 0;
  while (next_chunk(data, size, chunk, length)) {
    if (length == 0) continue;
    const std::uint8_t op = chunk[0];
    ++chunk;
    --length;
    switch (op % 8) {
      case 0: e.put_CurrentRecord(static_cast<std::int16_t>(1 + op / 8 % 2)); break;
      case 1: e.Generate(); break;
      case 2: e.Compare(); break;
      case 3: {
        // SetWeight of an entry chosen by the next byte (a few choices name no
        // entry), with five signed weights from the bytes after it.
        if (length == 0) break;
        const std::size_t k = chunk[0] % (kWeightFieldCount + 2);
        const std::string name =
            k < kWeightFieldCount ? std::string(weight_field_info(static_cast<WeightField>(k)).name) : "NOSUCH";
        std::int32_t w[5] = {};
        for (std::size_t i = 0; i < 5 && i + 1 < length; ++i) w[i] = static_cast<std::int8_t>(chunk[i + 1]);
        com::Bstr field = com::Bstr::from_utf8(name);
        e.SetWeight(field.get(), w[0], w[1], w[2], w[3], w[4]);
        break;
      }
      default: {
        // A put of a property chosen by the next byte, with the rest as UTF-16.
        if (length == 0) break;
        const DispatchMember& m = members[chunk[0] % members.size()];
        ++chunk;
        --length;
        if (!m.put) break;
        std::u16string text;
        for (std::size_t i = 0; i + 1 < length; i += 2)
          text.push_back(static_cast<char16_t>(chunk[i] | (chunk[i + 1] << 8)));
        com::Bstr value(text);
        com::VARIANT v;
        v.vt = com::VT_BSTR;
        v.bstrVal = value.get();
        m.put(e, v);
      }
    }
  }
  // Compare with the weights the input set, then with every entry on, so that
  // every step of Compare runs on whatever the slots now hold.
  e.Compare();
  for (std::size_t k = 0; k < kWeightFieldCount; ++k) {
    com::Bstr field = com::Bstr::from_utf8(std::string(weight_field_info(static_cast<WeightField>(k)).name));
    e.SetWeight(field.get(), 30, 20, 10, 5, -5);
  }
  e.Compare();
  e.Generate();
  e.Compare();
  // Every get of both slots must succeed and free cleanly.
  for (std::int16_t slot : {1, 2}) {
    e.put_CurrentRecord(slot);
    for (const auto& m : members) {
      if (!m.get) continue;
      com::VARIANT r;
      com::VariantInit(&r);
      if (com::succeeded(m.get(e, &r))) com::VariantClear(&r);
    }
  }
  return 0;
}
