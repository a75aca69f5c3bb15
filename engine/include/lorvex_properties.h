// The text properties of an engine record slot (ILorvex2), by name: what a
// host puts before Generate and gets after it. One table for every host of
// the engine (the desktop program's import and matching run, the command
// line tool, the tests), so that a property's name and its accessors are
// written once.
//
// RecordText names each property; kTextProperties holds them in that order,
// which is the order of their dispatch identifiers. A property the host can
// only read (a key or code Generate makes) has no put. Header only; any
// thread.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "lorvexactivex.h"

namespace lorvex {

using PutText = com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR);
using GetText = com::HRESULT (COM_CALL ILorvex2::*)(com::BSTR*);

struct TextProperty {
  std::string_view name;
  PutText put;  // null: read only
  GetText get;
};

enum class RecordText : int {
  Addressee,
  Prefix,
  Forenames,
  Initials,
  Surname,
  Suffix,
  Qualification,
  Address1,
  Address2,
  Address3,
  Address4,
  Address5,
  Address6,
  Address7,
  Address8,
  Address9,
  Company,
  JobTitle,
  Department,
  TelephoneNumber,
  FaxNumber,
  TelAreaCode,
  TelLocalCode,
  FaxAreaCode,
  FaxLocalCode,
  Postcode,
  PostOut,
  PostIn,
  Zipcode,
  NAME_field,
  NAME1,
  NAME2,
  NAME3,
  NAMEKEY,
  ADDRESSKEY,
  COMPANYKEY,
  MAILSORTSELECTIONCODE,
  SEX,
  RESIDUECODE,
  NAME2FOUND,
  UNIQUEREFERENCE,
  DATAFLAG,
  CONTACT,
  SALUTATION,
  COY_NAME,
  County,
  State,
  Country,
  Premise,
  PostTown,
  Thoroughfare,
  Count
};

inline constexpr std::array<TextProperty, static_cast<std::size_t>(RecordText::Count)> kTextProperties{{
    {"Addressee", &ILorvex2::put_Addressee, &ILorvex2::get_Addressee},
    {"Prefix", &ILorvex2::put_Prefix, &ILorvex2::get_Prefix},
    {"Forenames", &ILorvex2::put_Forenames, &ILorvex2::get_Forenames},
    {"Initials", &ILorvex2::put_Initials, &ILorvex2::get_Initials},
    {"Surname", &ILorvex2::put_Surname, &ILorvex2::get_Surname},
    {"Suffix", &ILorvex2::put_Suffix, &ILorvex2::get_Suffix},
    {"Qualification", &ILorvex2::put_Qualification, &ILorvex2::get_Qualification},
    {"Address1", &ILorvex2::put_Address1, &ILorvex2::get_Address1},
    {"Address2", &ILorvex2::put_Address2, &ILorvex2::get_Address2},
    {"Address3", &ILorvex2::put_Address3, &ILorvex2::get_Address3},
    {"Address4", &ILorvex2::put_Address4, &ILorvex2::get_Address4},
    {"Address5", &ILorvex2::put_Address5, &ILorvex2::get_Address5},
    {"Address6", &ILorvex2::put_Address6, &ILorvex2::get_Address6},
    {"Address7", &ILorvex2::put_Address7, &ILorvex2::get_Address7},
    {"Address8", &ILorvex2::put_Address8, &ILorvex2::get_Address8},
    {"Address9", &ILorvex2::put_Address9, &ILorvex2::get_Address9},
    {"Company", &ILorvex2::put_Company, &ILorvex2::get_Company},
    {"JobTitle", &ILorvex2::put_JobTitle, &ILorvex2::get_JobTitle},
    {"Department", &ILorvex2::put_Department, &ILorvex2::get_Department},
    {"TelephoneNumber", &ILorvex2::put_TelephoneNumber, &ILorvex2::get_TelephoneNumber},
    {"FaxNumber", &ILorvex2::put_FaxNumber, &ILorvex2::get_FaxNumber},
    {"TelAreaCode", &ILorvex2::put_TelAreaCode, &ILorvex2::get_TelAreaCode},
    {"TelLocalCode", &ILorvex2::put_TelLocalCode, &ILorvex2::get_TelLocalCode},
    {"FaxAreaCode", &ILorvex2::put_FaxAreaCode, &ILorvex2::get_FaxAreaCode},
    {"FaxLocalCode", &ILorvex2::put_FaxLocalCode, &ILorvex2::get_FaxLocalCode},
    {"Postcode", &ILorvex2::put_Postcode, &ILorvex2::get_Postcode},
    {"PostOut", &ILorvex2::put_PostOut, &ILorvex2::get_PostOut},
    {"PostIn", &ILorvex2::put_PostIn, &ILorvex2::get_PostIn},
    {"Zipcode", &ILorvex2::put_Zipcode, &ILorvex2::get_Zipcode},
    {"NAME_field", &ILorvex2::put_NAME_field, &ILorvex2::get_NAME_field},
    {"NAME1", nullptr, &ILorvex2::get_NAME1},
    {"NAME2", nullptr, &ILorvex2::get_NAME2},
    {"NAME3", nullptr, &ILorvex2::get_NAME3},
    {"NAMEKEY", nullptr, &ILorvex2::get_NAMEKEY},
    {"ADDRESSKEY", nullptr, &ILorvex2::get_ADDRESSKEY},
    {"COMPANYKEY", nullptr, &ILorvex2::get_COMPANYKEY},
    {"MAILSORTSELECTIONCODE", nullptr, &ILorvex2::get_MAILSORTSELECTIONCODE},
    {"SEX", &ILorvex2::put_SEX, &ILorvex2::get_SEX},
    {"RESIDUECODE", nullptr, &ILorvex2::get_RESIDUECODE},
    {"NAME2FOUND", &ILorvex2::put_NAME2FOUND, &ILorvex2::get_NAME2FOUND},
    {"UNIQUEREFERENCE", nullptr, &ILorvex2::get_UNIQUEREFERENCE},
    {"DATAFLAG", &ILorvex2::put_DATAFLAG, &ILorvex2::get_DATAFLAG},
    {"CONTACT", nullptr, &ILorvex2::get_CONTACT},
    {"SALUTATION", nullptr, &ILorvex2::get_SALUTATION},
    {"COY_NAME", &ILorvex2::put_COY_NAME, &ILorvex2::get_COY_NAME},
    {"County", &ILorvex2::put_County, &ILorvex2::get_County},
    {"State", &ILorvex2::put_State, &ILorvex2::get_State},
    {"Country", &ILorvex2::put_Country, &ILorvex2::get_Country},
    {"Premise", &ILorvex2::put_Premise, &ILorvex2::get_Premise},
    {"PostTown", &ILorvex2::put_PostTown, &ILorvex2::get_PostTown},
    {"Thoroughfare", &ILorvex2::put_Thoroughfare, &ILorvex2::get_Thoroughfare},
}};

constexpr const TextProperty& text_property(RecordText f) { return kTextProperties[static_cast<std::size_t>(f)]; }

// Address line n (1 to 9).
constexpr RecordText address_line(int n) { return static_cast<RecordText>(static_cast<int>(RecordText::Address1) + n - 1); }

// The property of this name (any letter case), or null.
constexpr const TextProperty* find_text_property(std::string_view name) {
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  for (const TextProperty& p : kTextProperties) {
    if (p.name.size() != name.size()) continue;
    std::size_t i = 0;
    while (i < name.size() && up(p.name[i]) == up(name[i])) ++i;
    if (i == name.size()) return &p;
  }
  return nullptr;
}

}  // namespace lorvex
