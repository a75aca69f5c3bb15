// libFuzzer target over saved working copies (ILorvexWorkingCopy), three ways
// by the first byte (fuzz_input_layout.h):
//
//   raw         the bytes restored as they are: refused (the slot as it was,
//               LastError set) or, when accepted, saved again to the very
//               same bytes;
//   sealed      the bytes given this object's version, identity and check
//               first, so that the field reader sees them: the slot is the
//               blank record with the fields put back (saved again to the
//               same bytes, the input copy blank) or the string is refused
//               as damaged, the slot as it was;
//   round trip  records put (any text field, any UTF-16) and generated in
//               both slots under settings from a settings byte; Compare with
//               every weights entry on; both slots saved and restored;
//               Compare again must give every result the same, and saving
//               again the same strings; with a setting Generate reads
//               changed, the strings must be refused.
//
// Any other outcome, a crash, a read outside the bytes or undefined
// behaviour is a finding. Building, the seed corpus
// (corpus/working_copy_fuzz) and running: engine/README.md. The reference
// data folder is $LORVEX_FUZZ_DATA, else the build's bin/DATUK.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "com/com.h"
#include "compare/weights_table.h"
#include "fuzz_input_layout.h"
#include "object/class_factory.h"
#include "object/dispatch_table.h"
#include "object/field_properties.h"
#include "object/lorvex2.h"
#include "object/working_copy_codec.h"

namespace {

using namespace lorvex;

Lorvex2& engine() {
  static Lorvex2* e = [] {
    ILorvex2* p = nullptr;
    lorvex2_class_factory().CreateInstance(nullptr, IID_ILorvex2, reinterpret_cast<void**>(&p));
    const char* data = std::getenv("LORVEX_FUZZ_DATA");
    const std::string folder = data ? data : TWINSIFT_BIN_DIR "/DATUK";
    com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder).c_str());
    com::BSTR reserved = nullptr;
    if (com::failed(p->Initialise(&path, &reserved))) {
      std::fprintf(stderr, "working_copy_fuzz: cannot initialise with %s\n", folder.c_str());
      std::abort();
    }
    com::SysFreeString(path);
    return static_cast<Lorvex2*>(p);
  }();
  return *e;
}

ILorvexWorkingCopy& saver() { return engine(); }

void check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "working_copy_fuzz: %s\n", what);
    std::abort();
  }
}

std::string last_error() {
  com::Bstr b;
  engine().get_LastError(b.out());
  return b.utf8();
}

void put_text(std::string_view property, std::u16string_view value) {
  const DispatchMember* m = find_dispatch_member(com::utf8_to_utf16(property));
  com::Bstr text(value);
  com::VARIANT v;
  v.vt = com::VT_BSTR;
  v.bstrVal = text.get();
  m->put(engine(), v);
}

void put_number(std::string_view property, std::int32_t value) {
  const DispatchMember* m = find_dispatch_member(com::utf8_to_utf16(property));
  com::VARIANT v;
  v.vt = com::VT_I4;
  v.lVal = value;
  m->put(engine(), v);
}

struct Saved {
  std::uint8_t bytes[kWorkingCopyMaxBytes];
  std::uint32_t length = 0;
};

Saved save(std::int16_t slot) {
  Saved s;
  engine().put_CurrentRecord(slot);
  check(saver().SaveWorkingCopy(s.bytes, kWorkingCopyMaxBytes, &s.length) == com::S_OK, "a save failed");
  return s;
}

bool same(const Saved& a, const std::uint8_t* bytes, std::size_t length) {
  return a.length == length && std::memcmp(a.bytes, bytes, length) == 0;
}

// A restore of `bytes` into `slot`: accepted and saved again to the same
// bytes with the input copy blank, or refused with the slot as it was.
// Returns whether it was accepted.
bool restore_checked(std::int16_t slot, const std::uint8_t* bytes, std::size_t length) {
  Lorvex2& e = engine();
  e.put_CurrentRecord(slot);
  static RecordSlot before;
  std::memcpy(&before, &e.slot(slot), sizeof before);
  const com::HRESULT hr = saver().RestoreWorkingCopy(bytes, static_cast<std::uint32_t>(length));
  if (hr != com::S_OK) {
    check(hr == com::E_FAIL, "a refusal other than E_FAIL");
    check(!last_error().empty(), "a refusal without LastError");
    check(std::memcmp(&before, &e.slot(slot), sizeof before) == 0, "a refused restore changed the slot");
    return false;
  }
  static const InputCopy blank = make_blank_input_copy();
  check(std::memcmp(&e.slot(slot).Input, &blank, sizeof blank) == 0, "a restored slot kept an input copy");
  check(same(save(slot), bytes, length), "a restored string saved to other bytes");
  return true;
}

void every_entry_on() {
  static const std::vector<com::Bstr> names = [] {
    std::vector<com::Bstr> n;
    for (std::size_t k = 0; k < kWeightFieldCount; ++k)
      n.push_back(com::Bstr::from_utf8(std::string(weight_field_info(static_cast<WeightField>(k)).name)));
    return n;
  }();
  for (std::size_t k = 0; k < kWeightFieldCount; ++k)
    engine().SetWeight(names[k].get(), 30 - static_cast<std::int32_t>(k), 20, 10, 5, -5);
}

void apply_settings(std::uint8_t s) {
  using namespace fuzz;
  put_text("nationality_of_data", s & kRoundTripUs ? u"US" : u"UK");
  put_text("matching_type", s & kRoundTripBusiness ? u"BUSINESS" : u"PERSONAL");
  put_text("phonetic_type", s & kRoundTripSoundex ? u"SOUNDEX" : u"SOUNDIT");
  put_number("DropExcludedWords", s & kRoundTripKeepExcluded ? 0 : 1);
  put_number("premise_first", s & kRoundTripPremiseFirst ? 1 : 0);
  put_text("name_delimiter", s & kRoundTripSemicolon ? u";" : u",");
  const std::int32_t household = s & kRoundTripHousehold ? 1 : 0;
  for (const char* p : {"household_matching", "must_match_premise", "use_premise_range", "no_one_empty_premise_match"})
    put_number(p, household);
  for (const char* p : {"must_match_sex", "must_match_suffix", "match_on_location"}) put_number(p, 1);
  engine().put_minimum_score(s & kRoundTripMinimum40 ? 40 : 0);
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

void round_trip(const std::uint8_t* data, std::size_t size) {
  Lorvex2& e = engine();
  const std::uint8_t settings = size ? data[0] : 0;
  if (size) ++data, --size;
  apply_settings(settings);
  every_entry_on();
  for (std::int16_t slot : {1, 2}) {
    e.put_CurrentRecord(slot);
    e.WipeInputFields();
  }
  e.put_CurrentRecord(1);
  const std::uint8_t* chunk = nullptr;
  std::size_t length = 0;
  while (next_chunk(data, size, chunk, length)) {
    if (length == 0) continue;
    const std::uint8_t op = chunk[0];
    ++chunk;
    --length;
    switch (op % 4) {
      case 0: e.put_CurrentRecord(static_cast<std::int16_t>(1 + op / 4 % 2)); break;
      case 1: e.Generate(); break;
      default: {
        if (length == 0) break;
        const TextFieldProperty& p =
            text_field_property(static_cast<TextField>(chunk[0] % static_cast<std::uint8_t>(TextField::kCount)));
        ++chunk;
        --length;
        if (p.put_keep == 0) break;
        std::u16string text;
        for (std::size_t i = 0; i + 1 < length; i += 2)
          text.push_back(static_cast<char16_t>(chunk[i] | (chunk[i + 1] << 8)));
        put_text(p.name, text);
      }
    }
  }

  check(e.Compare() == com::S_OK, "Compare failed");
  const ResultsBlock generated = e.results();
  const Saved one = save(1), two = save(2);
  check(restore_checked(1, one.bytes, one.length), "a saved string was refused");
  check(restore_checked(2, two.bytes, two.length), "a saved string was refused");
  check(e.Compare() == com::S_OK, "Compare failed");
  check(std::memcmp(&generated, &e.results(), sizeof generated) == 0, "Compare after a restore gave other results");

  // A setting Generate reads refuses the strings until it is set back.
  put_number("DropExcludedWords", settings & fuzz::kRoundTripKeepExcluded ? 1 : 0);
  e.put_CurrentRecord(1);
  check(saver().RestoreWorkingCopy(one.bytes, one.length) == com::E_FAIL, "a string of other settings was restored");
  check(last_error().find("other settings") != std::string::npos, "other settings refused with another message");
  put_number("DropExcludedWords", settings & fuzz::kRoundTripKeepExcluded ? 0 : 1);
  check(saver().RestoreWorkingCopy(one.bytes, one.length) == com::S_OK,
        "a string refused after its settings came back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Lorvex2& e = engine();
  if (size == 0) return 0;
  const std::uint8_t first = data[0];
  const std::int16_t slot = first & fuzz::kWorkingCopyFuzzSlot2 ? 2 : 1;
  ++data;
  --size;
  const fuzz::WorkingCopyFuzzMode mode = fuzz::working_copy_fuzz_mode(first);
  // A restore's settings: the UK's, or the US's by the first byte.
  if (mode != fuzz::WorkingCopyFuzzMode::kRoundTrip)
    apply_settings(first & fuzz::kWorkingCopyFuzzUs ? fuzz::kRoundTripUs : 0);
  switch (mode) {
    case fuzz::WorkingCopyFuzzMode::kRaw: restore_checked(slot, data, size); break;
    case fuzz::WorkingCopyFuzzMode::kSealed: {
      static std::uint8_t sealed[4 * kWorkingCopyMaxBytes];
      const std::size_t n = size < sizeof sealed ? size : sizeof sealed;
      if (n < kWorkingCopyHeaderBytes + kWorkingCopyCheckBytes) {
        restore_checked(slot, data, n);
        break;
      }
      std::memcpy(sealed, data, n);
      // The identity of this object under its settings as they stand: that
      // of a string it saves.
      e.put_CurrentRecord(slot);
      std::uint8_t own[kWorkingCopyMaxBytes];
      std::uint32_t own_length = 0;
      saver().SaveWorkingCopy(own, kWorkingCopyMaxBytes, &own_length);
      std::memcpy(sealed + 1, own + 1, 8);
      const WorkingCopyIdentity id{own[1] | own[2] << 8 | own[3] << 16 | static_cast<std::uint32_t>(own[4]) << 24,
                                   own[5] | own[6] << 8 | own[7] << 16 | static_cast<std::uint32_t>(own[8]) << 24};
      seal_working_copy(sealed, n, id);
      if (!restore_checked(slot, sealed, n))
        check(last_error().find("damaged") != std::string::npos, "a sealed string refused for another reason");
      break;
    }
    case fuzz::WorkingCopyFuzzMode::kRoundTrip: round_trip(data, size); break;
  }
  return 0;
}
