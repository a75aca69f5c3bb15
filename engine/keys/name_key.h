// The name codes NAME1-NAME3 and the name key NAMEKEY of a personal record.
//
// NAME1, NAME2 and NAME3 are the key-variant codes (phonetic_code.h) of the
// key words KeySurname, KeyForename and KeyThird that name parsing leaves,
// cut to the 20 characters of their fields. NAMEKEY is the first 5
// characters of NAME1 (all of it when shorter) followed by the first
// character of KeyForename as it stands, not coded; with no forename it is
// NAME1's first 5 characters alone. An empty KeySurname gives four empty
// fields: the record has no name key. The second person of a joint name
// does not enter the codes; the key groups records on the first person, and
// the second person's key words reach comparison through NAME_field.
//
// Under BUSINESS matching these fields come from the company key words
// instead, and this is not called.
//
// A pure function; writes only the four fields; no allocation; safe from any
// thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/fixed_text.h"

namespace lorvex {

struct PersonKeyWords {
  std::string_view surname;   // KeySurname
  std::string_view forename;  // KeyForename
  std::string_view third;     // KeyThird
};

// The working copy's name code fields, written in place.
struct NameCodeFields {
  FixedText<20>& name1;
  FixedText<20>& name2;
  FixedText<20>& name3;
  FixedText<40>& namekey;
};

void build_name_codes(std::int16_t phonetic_type, const PersonKeyWords& words, const NameCodeFields& out);

}  // namespace lorvex
