/*
 * Cases each non-empty address field in place with proper_case(), using the marker the analyser
 * wrote for it. Address lines take the configured Mac length, and the other element fields take a
 * fixed 6. State is handled on its own: it is trimmed, then either upper-cased or cased with a
 * marker built here and no names table.
 */
#include "address/address_casing.h"

#include "names/proper_case.h"
#include "names/word_classifier.h"
#include "names/word_splitter.h"

namespace lorvex {
namespace {

constexpr int kElementMacLength = 6;

// The field is cased into a separate buffer and copied back, so proper_case() never reads and
// writes the same text. An empty field is left untouched.
void case_field(FixedText<100>& field, std::string_view marker, KeyedFileTable* names, int mac_length) noexcept {
  if (field.empty()) return;
  FixedText<100> out;
  proper_case(field.view(), marker, names, mac_length, out, nullptr);
  field = out;
}

}  // namespace

void case_address_fields(AddressBlock& block, const AddressResult& m, const GenerationSettings& s,
                         KeyedFileTable* names) noexcept {
  for (int i = 0; i < kAddressLines; ++i)
    case_field(block.Address[i].text, m.AddressMarkers[static_cast<std::size_t>(i)].view(), names,
               s.mac_name_treatment);
  case_field(block.Thoroughfare, m.ThoroughfareMarker.view(), names, kElementMacLength);
  case_field(block.County, m.CountyMarker.view(), names, kElementMacLength);
  case_field(block.Country.text, m.CountryMarker.view(), names, kElementMacLength);
  if (s.upper_case_town == 0) case_field(block.PostTown, m.PostTownMarker.view(), names, kElementMacLength);

  block.State.assign(trim_right(block.State.view()));
  if (block.State.size() == 2) {
    to_upper_ascii(block.State.chars, block.State.size());
  } else {
    // One "F" per blank plus one for the last word, capped at the marker length: "new york" gives
    // "FF", so every word is left as written.
    char all_left_as_written[kAddressMarkerLength + 1];
    std::size_t n = 0;
    for (char c : block.State.view())
      if (c == ' ' && n < kAddressMarkerLength) all_left_as_written[n++] = 'F';
    if (n < kAddressMarkerLength) all_left_as_written[n++] = 'F';
    case_field(block.State, {all_left_as_written, n}, nullptr, kElementMacLength);
  }
}

}  // namespace lorvex
