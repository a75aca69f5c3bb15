// The text field properties of ILorvex2 as a table: for each property, where
// its field lives in the engine record, how many characters a put keeps and
// which given flag a put sets.
//
// Three kinds of field:
//   input fields   a put writes the input copy and the working copy of the
//                  current slot and sets the field's given flag in both;
//   output fields  live in the working copy only; some accept a put
//                  (NAME_field, DATAFLAG, COY_NAME, SEX, NAME2FOUND), the rest
//                  are read-only;
//   one-character  SEX, NAME2FOUND and RESIDUECODE hold a single character
//                  (NUL reads as the empty string).
// Every get reads the current slot's working copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "com/com.h"
#include "object/engine_record.h"

namespace lorvex {

enum class TextField : std::uint8_t {
  Addressee, Prefix, Forenames, Initials, Surname, Suffix, Qualification,
  Address1, Address2, Address3, Address4, Address5, Address6, Address7, Address8, Address9,
  Company, JobTitle, Department,
  TelephoneNumber, FaxNumber, TelAreaCode, TelLocalCode, FaxAreaCode, FaxLocalCode,
  Postcode, PostOut, PostIn, Zipcode,
  County, State, Country, Premise, PostTown, Thoroughfare,
  NAME_field, NAME1, NAME2, NAME3, NAMEKEY, ADDRESSKEY, COMPANYKEY, MAILSORTSELECTIONCODE,
  SEX, RESIDUECODE, NAME2FOUND, UNIQUEREFERENCE, DATAFLAG, CONTACT, SALUTATION, COY_NAME,
  kCount
};

// Where one field's characters are. `capacity` is the room for characters
// (the terminating NUL not counted); a one-character field has capacity 1
// and no terminator.
struct FieldRef {
  char* text;
  std::size_t capacity;
  Flag16* given;  // null when the field has no given flag
  bool single_char;
};

struct TextFieldProperty {
  std::string_view name;
  com::DISPID id;
  std::size_t put_keep;                      // characters a put keeps; 0 for a read-only property
  FieldRef (*in_record)(RecordFields&);      // input fields; null for output fields
  FieldRef (*in_output)(OutputFields&);      // output fields; null for input fields
};

const TextFieldProperty& text_field_property(TextField field);

// The longest text a get returns.
inline constexpr std::size_t kMaxGetChars = 249;

}  // namespace lorvex
