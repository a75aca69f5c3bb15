#include "engine_properties.h"

#include <array>

namespace lorvex_cli {

using lorvex::ILorvex2;

namespace {

const auto kInputs = std::to_array<InputProperty>({
    {"Addressee", &ILorvex2::put_Addressee},
    {"Prefix", &ILorvex2::put_Prefix},
    {"Forenames", &ILorvex2::put_Forenames},
    {"Initials", &ILorvex2::put_Initials},
    {"Surname", &ILorvex2::put_Surname},
    {"Suffix", &ILorvex2::put_Suffix},
    {"Qualification", &ILorvex2::put_Qualification},
    {"Address1", &ILorvex2::put_Address1},
    {"Address2", &ILorvex2::put_Address2},
    {"Address3", &ILorvex2::put_Address3},
    {"Address4", &ILorvex2::put_Address4},
    {"Address5", &ILorvex2::put_Address5},
    {"Address6", &ILorvex2::put_Address6},
    {"Address7", &ILorvex2::put_Address7},
    {"Address8", &ILorvex2::put_Address8},
    {"Address9", &ILorvex2::put_Address9},
    {"Premise", &ILorvex2::put_Premise},
    {"Thoroughfare", &ILorvex2::put_Thoroughfare},
    {"PostTown", &ILorvex2::put_PostTown},
    {"County", &ILorvex2::put_County},
    {"State", &ILorvex2::put_State},
    {"Country", &ILorvex2::put_Country},
    {"Postcode", &ILorvex2::put_Postcode},
    {"PostOut", &ILorvex2::put_PostOut},
    {"PostIn", &ILorvex2::put_PostIn},
    {"Zipcode", &ILorvex2::put_Zipcode},
    {"Company", &ILorvex2::put_Company},
    {"JobTitle", &ILorvex2::put_JobTitle},
    {"Department", &ILorvex2::put_Department},
    {"TelephoneNumber", &ILorvex2::put_TelephoneNumber},
    {"FaxNumber", &ILorvex2::put_FaxNumber},
});

const auto kOutputs = std::to_array<OutputProperty>({
    {"Addressee", &ILorvex2::get_Addressee},
    {"Prefix", &ILorvex2::get_Prefix},
    {"Forenames", &ILorvex2::get_Forenames},
    {"Initials", &ILorvex2::get_Initials},
    {"Surname", &ILorvex2::get_Surname},
    {"Suffix", &ILorvex2::get_Suffix},
    {"Qualification", &ILorvex2::get_Qualification},
    {"Address1", &ILorvex2::get_Address1},
    {"Address2", &ILorvex2::get_Address2},
    {"Address3", &ILorvex2::get_Address3},
    {"Address4", &ILorvex2::get_Address4},
    {"Address5", &ILorvex2::get_Address5},
    {"Address6", &ILorvex2::get_Address6},
    {"Address7", &ILorvex2::get_Address7},
    {"Address8", &ILorvex2::get_Address8},
    {"Address9", &ILorvex2::get_Address9},
    {"Company", &ILorvex2::get_Company},
    {"JobTitle", &ILorvex2::get_JobTitle},
    {"Department", &ILorvex2::get_Department},
    {"TelephoneNumber", &ILorvex2::get_TelephoneNumber},
    {"FaxNumber", &ILorvex2::get_FaxNumber},
    {"TelAreaCode", &ILorvex2::get_TelAreaCode},
    {"TelLocalCode", &ILorvex2::get_TelLocalCode},
    {"FaxAreaCode", &ILorvex2::get_FaxAreaCode},
    {"FaxLocalCode", &ILorvex2::get_FaxLocalCode},
    {"Postcode", &ILorvex2::get_Postcode},
    {"PostOut", &ILorvex2::get_PostOut},
    {"PostIn", &ILorvex2::get_PostIn},
    {"Zipcode", &ILorvex2::get_Zipcode},
    {"NAME_field", &ILorvex2::get_NAME_field},
    {"NAME1", &ILorvex2::get_NAME1},
    {"NAME2", &ILorvex2::get_NAME2},
    {"NAME3", &ILorvex2::get_NAME3},
    {"NAMEKEY", &ILorvex2::get_NAMEKEY},
    {"ADDRESSKEY", &ILorvex2::get_ADDRESSKEY},
    {"COMPANYKEY", &ILorvex2::get_COMPANYKEY},
    {"MAILSORTSELECTIONCODE", &ILorvex2::get_MAILSORTSELECTIONCODE},
    {"SEX", &ILorvex2::get_SEX},
    {"RESIDUECODE", &ILorvex2::get_RESIDUECODE},
    {"NAME2FOUND", &ILorvex2::get_NAME2FOUND},
    {"UNIQUEREFERENCE", &ILorvex2::get_UNIQUEREFERENCE},
    {"DATAFLAG", &ILorvex2::get_DATAFLAG},
    {"CONTACT", &ILorvex2::get_CONTACT},
    {"SALUTATION", &ILorvex2::get_SALUTATION},
    {"COY_NAME", &ILorvex2::get_COY_NAME},
    {"County", &ILorvex2::get_County},
    {"State", &ILorvex2::get_State},
    {"Country", &ILorvex2::get_Country},
    {"Premise", &ILorvex2::get_Premise},
    {"PostTown", &ILorvex2::get_PostTown},
    {"Thoroughfare", &ILorvex2::get_Thoroughfare},
});

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const InputProperty> input_properties() { return kInputs; }
std::span<const OutputProperty> output_properties() { return kOutputs; }

const InputProperty* find_input_property(std::string_view name) {
  for (const auto& p : kInputs)
    if (same_name(p.name, name)) return &p;
  return nullptr;
}

}  // namespace lorvex_cli
