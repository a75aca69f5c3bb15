/*
 * Maps each TextField to its property name, its dispatch identifier, a length value and a locator
 * that finds the field's characters in a record. Each entry has exactly one non-null locator: one
 * for RecordFields, shared by both copies, or one for OutputFields, present only in the working
 * copy. A locator returns a FieldRef with the character buffer, its capacity, a pointer to the
 * given flag where one exists, and whether the field is a single char.
 */
#include "object/field_properties.h"

#include <array>

namespace lorvex {

namespace {

// A GivenText has its own given flag, so the reference points at it.
template <std::size_t N>
FieldRef ref(GivenText<N>& f) {
  return {f.text.chars, N, &f.given, false};
}
template <std::size_t N>
FieldRef ref(FixedText<N>& f) {
  // A plain FixedText has no given flag, so that pointer is null.
  return {f.chars, N, nullptr, false};
}
template <std::size_t N>
FieldRef ref(FixedText<N>& f, Flag16& given) {
  // Phone parts pass their block's flag. The number, area code and local code of one phone
  // therefore share a single given flag.
  return {f.chars, N, &given, false};
}
// A lone char is a one-character field with no given flag, and it is marked so that readers treat
// it as a char rather than a text buffer. SEX, RESIDUECODE and NAME2FOUND are stored this way.
FieldRef ref(char& c) { return {&c, 1, nullptr, true}; }

// Field locators, one per property: a capture-less lambda becomes the
// function pointer the table holds.
#define RECORD_FIELD(...) [](RecordFields& r) { return ref(__VA_ARGS__); }, nullptr
#define OUTPUT_FIELD(...) nullptr, [](OutputFields& o) { return ref(__VA_ARGS__); }

// The entry at position k is the one returned for TextField value k, so entries must stay in the
// enumeration's order. Dispatch identifiers need not ascend here.
const std::array<TextFieldProperty, static_cast<std::size_t>(TextField::kCount)> kProperties = {{
    {"Addressee", 5, 100, RECORD_FIELD(r.Addressee)},
    {"Prefix", 6, 99, RECORD_FIELD(r.Prefix)},
    {"Forenames", 7, 99, RECORD_FIELD(r.Forenames)},
    {"Initials", 8, 9, RECORD_FIELD(r.Initials)},
    {"Surname", 9, 99, RECORD_FIELD(r.Surname)},
    {"Suffix", 10, 99, RECORD_FIELD(r.Suffix)},
    {"Qualification", 11, 99, RECORD_FIELD(r.Qualification)},
    {"Address1", 14, 100, RECORD_FIELD(r.Address.Address[0])},
    {"Address2", 15, 100, RECORD_FIELD(r.Address.Address[1])},
    {"Address3", 16, 100, RECORD_FIELD(r.Address.Address[2])},
    {"Address4", 17, 100, RECORD_FIELD(r.Address.Address[3])},
    {"Address5", 18, 100, RECORD_FIELD(r.Address.Address[4])},
    {"Address6", 19, 100, RECORD_FIELD(r.Address.Address[5])},
    {"Address7", 20, 100, RECORD_FIELD(r.Address.Address[6])},
    {"Address8", 21, 100, RECORD_FIELD(r.Address.Address[7])},
    {"Address9", 22, 100, RECORD_FIELD(r.Address.Address[8])},
    {"Company", 23, 100, RECORD_FIELD(r.Company)},
    {"JobTitle", 24, 99, RECORD_FIELD(r.JobTitle)},
    {"Department", 25, 99, RECORD_FIELD(r.Department)},
    {"TelephoneNumber", 26, 23, RECORD_FIELD(r.Telephone.Number, r.Telephone.given)},
    {"FaxNumber", 27, 23, RECORD_FIELD(r.Fax.Number, r.Fax.given)},
    {"TelAreaCode", 28, 8, RECORD_FIELD(r.Telephone.AreaCode, r.Telephone.given)},
    {"TelLocalCode", 29, 14, RECORD_FIELD(r.Telephone.LocalCode, r.Telephone.given)},
    {"FaxAreaCode", 30, 8, RECORD_FIELD(r.Fax.AreaCode, r.Fax.given)},
    {"FaxLocalCode", 31, 14, RECORD_FIELD(r.Fax.LocalCode, r.Fax.given)},
    {"Postcode", 32, 99, RECORD_FIELD(r.Post.Postcode)},
    {"PostOut", 33, 3, RECORD_FIELD(r.Post.PostOut)},
    {"PostIn", 34, 3, RECORD_FIELD(r.Post.PostIn)},
    {"Zipcode", 35, 99, RECORD_FIELD(r.Zip.Zipcode)},
    {"County", 94, 100, RECORD_FIELD(r.Address.County)},
    {"State", 95, 99, RECORD_FIELD(r.Address.State)},
    {"Country", 101, 100, RECORD_FIELD(r.Address.Country)},
    {"Premise", 105, 9, RECORD_FIELD(r.Address.Premise)},
    {"PostTown", 109, 99, RECORD_FIELD(r.Address.PostTown)},
    {"Thoroughfare", 110, 99, RECORD_FIELD(r.Address.Thoroughfare)},
    {"NAME_field", 37, 99, OUTPUT_FIELD(o.NAME_field)},
    {"NAME1", 38, 0, OUTPUT_FIELD(o.NAME1)},
    {"NAME2", 39, 0, OUTPUT_FIELD(o.NAME2)},
    {"NAME3", 40, 0, OUTPUT_FIELD(o.NAME3)},
    {"NAMEKEY", 41, 0, OUTPUT_FIELD(o.NAMEKEY)},
    {"ADDRESSKEY", 42, 0, OUTPUT_FIELD(o.ADDRESSKEY)},
    {"COMPANYKEY", 43, 0, OUTPUT_FIELD(o.COMPANYKEY)},
    {"MAILSORTSELECTIONCODE", 44, 0, OUTPUT_FIELD(o.MAILSORTSELECTIONCODE)},
    {"SEX", 45, 1, OUTPUT_FIELD(o.SEX)},
    {"RESIDUECODE", 46, 0, OUTPUT_FIELD(o.RESIDUECODE)},
    {"NAME2FOUND", 47, 1, OUTPUT_FIELD(o.NAME2FOUND)},
    {"UNIQUEREFERENCE", 48, 0, OUTPUT_FIELD(o.UNIQUEREFERENCE)},
    {"DATAFLAG", 49, 19, OUTPUT_FIELD(o.DATAFLAG)},
    {"CONTACT", 50, 0, OUTPUT_FIELD(o.CONTACT)},
    {"SALUTATION", 51, 0, OUTPUT_FIELD(o.SALUTATION)},
    {"COY_NAME", 52, 100, OUTPUT_FIELD(o.COY_NAME)},
}};

#undef RECORD_FIELD
#undef OUTPUT_FIELD

}  // namespace

// The index is not checked, so field must be below TextField::kCount.
const TextFieldProperty& text_field_property(TextField field) {
  return kProperties[static_cast<std::size_t>(field)];
}

}  // namespace lorvex
