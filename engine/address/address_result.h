// AddressResult: the address group of Generate's results area, as the
// address analyser writes it.
//
// Field names are those of the working copy's address block. Each rebuilt
// address line, and each element field that Generate cases, carries a
// casing marker: one character per blank-separated word, "T" when the
// word's form came from the name tables (or is a town kept in capitals with
// upper_case_town), "F" when it was left as written; proper_case() reads
// them. Lines the host did not supply stay empty; a supplied line whose
// words were all moved out is empty too.
//
// `TownLine` is the town as the keys use it (the town words, else the
// locality); `KeyThoroughfare` and `KeyTown` are the two key texts the
// address key is built from. `zip` holds a zip found in the lines or read
// from the postcode text (`zip_found`); Generate writes it with write_zip()
// when extract_zip is not LEAVE. `scanned[i]` is the line type taken out of
// Address(i+1) by the scan of the first lines (kNothing when none).
// `flags` is the analyser result: flags[0] is 1 for a foreign address,
// flags[1..3] the line type taken out of Address1..3 (0 when none),
// flags[4] always 0.
//
// A plain, trivially copyable value owned by Generate for one call; a fresh
// value ({}) is an empty result. No allocation.
#pragma once

#include <array>
#include <cstdint>

#include "address/line_classifier.h"
#include "address/zip_reader.h"
#include "object/engine_record.h"
#include "object/fixed_text.h"

namespace lorvex {

inline constexpr std::size_t kAddressMarkerLength = 50;
using AddressMarker = FixedText<kAddressMarkerLength>;
inline constexpr int kScannedLines = 3;

struct AddressResult {
  FixedText<9> FlatNumber{};
  FixedText<9> Premise{};
  std::array<FixedText<100>, kAddressLines> Address{};
  std::array<AddressMarker, kAddressLines> AddressMarkers{};
  FixedText<100> HouseName{};
  AddressMarker HouseNameMarker{};
  FixedText<100> Thoroughfare{};
  AddressMarker ThoroughfareMarker{};
  FixedText<100> Locality{};
  AddressMarker LocalityMarker{};
  FixedText<100> PostTown{};
  AddressMarker PostTownMarker{};
  FixedText<100> County{};
  AddressMarker CountyMarker{};
  FixedText<100> State{};
  FixedText<100> Country{};
  AddressMarker CountryMarker{};
  FixedText<25> ForeignCountry{};
  FixedText<100> TownLine{};
  FixedText<100> KeyThoroughfare{};
  FixedText<100> KeyTown{};
  FixedText<3> TownCode{};  // TOWNS.DAT code of the town found or given
  ZipResult zip{};
  bool zip_found = false;
  std::array<LineType, kScannedLines> scanned{};
  std::array<std::int32_t, 5> flags{};
  bool excluded_word = false;
  bool foreign = false;
  bool present = false;
};

}  // namespace lorvex
