// How address_fuzz, compare_fuzz and working_copy_fuzz read their input bytes: which settings a
// byte sets and which fields the chunks fill, in order. make_fuzz_corpus
// writes its seeds through the same functions, so a seed keeps meaning what
// it was made to mean when a target reads one field more or less.
//
// A chunk is a length byte and that many bytes (fewer at the end of the
// input), stored into the field as Windows-1252 text and cut to its width.
#pragma once

#include <cstdint>

#include "object/engine_record.h"
#include "object/settings.h"

namespace lorvex::fuzz {

// address_fuzz: the four leading bytes a, b, c, d become the generation
// settings the address analyser reads; the result is whether a zip result
// exists (the high bit of d).
inline bool decode_address_settings(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                                    GenerationSettings& s) {
  s.nationality_of_data = (a & 1) ? kNationalityUS : kNationalityUK;
  s.extract_postcode = static_cast<std::int16_t>((a >> 1) % 3);
  s.extract_premise = static_cast<std::int16_t>((a >> 3) % 3);
  s.extract_thoroughfare = static_cast<std::int16_t>((a >> 5) % 3);
  s.extract_town = static_cast<std::int16_t>(b % 3);
  s.extract_county = static_cast<std::int16_t>((b >> 2) % 3);
  s.extract_state = static_cast<std::int16_t>((b >> 4) % 3);
  s.extract_zip = static_cast<std::int16_t>((b >> 6) % 3);
  s.extract_country = static_cast<std::int16_t>(c % 3);
  s.premise_first = (c >> 2) & 1;
  s.proper_address = (c >> 3) & 1;
  s.upper_case_town = (c >> 4) & 1;
  s.abbreviate_state = (c >> 5) & 1;
  s.DropExcludedWords = (c >> 6) & 1;
  s.extract_company = s.extract_jobtitle = (c >> 7) & 1;
  s.scan_addresses = static_cast<std::int16_t>(d % 5);
  s.default_thoroughfare = static_cast<std::int16_t>((d >> 3) % 11);
  return (d >> 7) & 1;
}

// address_fuzz: after the settings, one chunk per field in this order; a
// last chunk is the line handed over from the postcode analysis.
template <class Text>
void for_each_analysed_field(AddressBlock& block, PostcodeBlock& post, Text&& text) {
  for (auto& line : block.Address) text(line.text);
  text(block.FlatNumber.text);
  text(block.Premise.text);
  text(block.Country.text);
  text(block.Thoroughfare);
  text(block.PostTown);
  text(block.County);
  text(block.State);
  text(post.Postcode.text);
}

// compare_fuzz: after the settings and the weights, each of the two
// records is one chunk per text field in this order, and one byte for SEX.
template <class Text, class Byte>
void for_each_compared_field(WorkingCopy& w, Text&& text, Byte&& byte) {
  RecordFields& f = w.Fields;
  OutputFields& o = w.Out;
  text(o.NAME_field);
  text(o.COY_NAME);
  text(o.DATAFLAG);
  byte(o.SEX);
  text(f.Suffix.text);
  text(f.Company.text);
  text(f.Post.Postcode.text);
  text(f.Post.PostOut.text);
  text(f.Post.PostIn.text);
  text(f.Zip.Zipcode.text);
  AddressBlock& a = f.Address;
  text(a.Premise.text);
  for (auto& line : a.Address) text(line.text);
  text(a.PostTown);
  text(a.County);
  text(a.Country.text);
  text(f.JobTitle.text);
  text(f.Department.text);
  text(f.Telephone.Number);
  text(f.Telephone.AreaCode);
  text(f.Telephone.LocalCode);
  text(f.Fax.Number);
  text(f.Prefix.text);
  text(f.Forenames.text);
  text(f.Surname.text);
  text(f.SecondForenames.text);
  text(o.COMPANYKEY);
  text(o.MAILSORTSELECTIONCODE);
  text(o.ResidueText);
  text(o.UNIQUEREFERENCE);
}

// working_copy_fuzz: the first byte's low two bits choose what the rest is
// (a value of 3 reads as a round trip); for a restore, bit 2 chooses slot 2
// and bit 3 the round trip's settings of US data (else those of UK data,
// every other bit clear).
enum class WorkingCopyFuzzMode : std::uint8_t {
  kRaw = 0,        // the rest, restored as it is
  kSealed = 1,     // the rest, a saved string given the object's own version, identity and check first
  kRoundTrip = 2,  // a settings byte, then chunks of puts and Generates into the two slots
};

inline WorkingCopyFuzzMode working_copy_fuzz_mode(std::uint8_t first) {
  const int mode = first & 3;
  return mode == 3 ? WorkingCopyFuzzMode::kRoundTrip : static_cast<WorkingCopyFuzzMode>(mode);
}
inline constexpr std::uint8_t kWorkingCopyFuzzSlot2 = 4;
inline constexpr std::uint8_t kWorkingCopyFuzzUs = 8;

// working_copy_fuzz, round trip: the settings byte's bits. Every input sets
// all of them, so that an input means the same whatever ran before it.
inline constexpr std::uint8_t kRoundTripUs = 1;             // nationality_of_data US, else UK
inline constexpr std::uint8_t kRoundTripBusiness = 2;       // matching_type BUSINESS, else PERSONAL
inline constexpr std::uint8_t kRoundTripSoundex = 4;        // phonetic_type SOUNDEX, else SOUNDIT
inline constexpr std::uint8_t kRoundTripKeepExcluded = 8;   // DropExcludedWords 0, else 1
inline constexpr std::uint8_t kRoundTripPremiseFirst = 16;  // premise_first 1, else 0
inline constexpr std::uint8_t kRoundTripSemicolon = 32;     // name_delimiter ";", else ","
inline constexpr std::uint8_t kRoundTripHousehold = 64;     // household_matching and the premise rules on
inline constexpr std::uint8_t kRoundTripMinimum40 = 128;    // minimum_score 40, else 0

// working_copy_fuzz, round trip: after the settings byte, chunks of a length
// byte and that many bytes; a chunk's first byte is the operation (op % 4:
// 0 selects slot 1 + op / 4 % 2, 1 Generate, 2 and 3 put the text field
// TextField(next byte % its count) with the rest as UTF-16).

}  // namespace lorvex::fuzz
