// How address_fuzz and compare_fuzz read their input bytes: which settings a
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

}  // namespace lorvex::fuzz
