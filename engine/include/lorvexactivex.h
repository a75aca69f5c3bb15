// LorvexActiveX: the name-and-address matching engine, as seen by a host.
//
// The engine exposes one class, Lorvex2, through the dual interface ILorvex2
// (type library LORVEXACTIVEXLib 1.0). A host loads liblorvexactivex through
// the class factory (com/server_loader.h), creates one object, calls
// Initialise once with the reference data folder, sets the settings, and then
// works record by record on one of two record slots: put the raw fields,
// Generate, read the normalised fields and keys back; or fill slots 1 and 2,
// Compare, read the scores.
//
// Every member returns an HRESULT; a property's value travels in the last
// parameter. After a failure the host reads LastError; property gets and
// puts never clear it. Text crosses as BSTR (UTF-16); the engine keeps it as
// Windows-1252 in fixed-width fields, so a put keeps at most the field's
// width and a character with no Windows-1252 form becomes "?".
//
// Threading: apartment. Call an object on one thread at a time; two objects
// share nothing, so two threads may each work on their own object (see
// ILorvexReplica below for making the second).
//
// The members stand in ascending order of their dispatch identifiers (the
// number after each), a property's get before its put; IDispatch reaches the
// same members by name.
#pragma once

#include <cstdint>

#include "com/com.h"

namespace lorvex {

// {6C7A1F20-93B4-4E51-A0D2-5B1E4C7D9A01}
inline constexpr com::CLSID CLSID_Lorvex2 = {0x6C7A1F20, 0x93B4, 0x4E51, {0xA0, 0xD2, 0x5B, 0x1E, 0x4C, 0x7D, 0x9A, 0x01}};
// {6C7A1F21-93B4-4E51-A0D2-5B1E4C7D9A01}
inline constexpr com::IID IID_ILorvex2 = {0x6C7A1F21, 0x93B4, 0x4E51, {0xA0, 0xD2, 0x5B, 0x1E, 0x4C, 0x7D, 0x9A, 0x01}};
// {6C7A1F23-93B4-4E51-A0D2-5B1E4C7D9A01}
inline constexpr com::IID IID_ILorvexReplica = {0x6C7A1F23, 0x93B4, 0x4E51, {0xA0, 0xD2, 0x5B, 0x1E, 0x4C, 0x7D, 0x9A, 0x01}};
// {6C7A1F24-93B4-4E51-A0D2-5B1E4C7D9A01}
inline constexpr com::IID IID_ILorvexWorkingCopy = {0x6C7A1F24, 0x93B4, 0x4E51, {0xA0, 0xD2, 0x5B, 0x1E, 0x4C, 0x7D, 0x9A, 0x01}};
// {6C7A1F22-93B4-4E51-A0D2-5B1E4C7D9A01}
inline constexpr com::GUID LIBID_LORVEXACTIVEXLib = {0x6C7A1F22, 0x93B4, 0x4E51, {0xA0, 0xD2, 0x5B, 0x1E, 0x4C, 0x7D, 0x9A, 0x01}};

inline constexpr const char* kProgId = "LorvexActiveX.Lorvex2.1";
inline constexpr const char* kVersionIndependentProgId = "LorvexActiveX.Lorvex2";
inline constexpr const char* kClassName = "Lorvex2 Class";
inline constexpr const char* kLibraryBaseName = "lorvexactivex";

// Generate's result when Initialise has not succeeded.
inline constexpr com::HRESULT kGenerateNotInitialised = -13;

// SaveWorkingCopy's result when the buffer is too small
// (E_NOT_SUFFICIENT_BUFFER).
inline constexpr com::HRESULT kWorkingCopyBufferTooSmall = static_cast<com::HRESULT>(0x8007007Au);

// The longest string SaveWorkingCopy makes (every saved field at its full
// width): a buffer of this size holds any saved working copy.
inline constexpr std::uint32_t kWorkingCopyMaxBytes = 2608;

// Dispatch identifier of the stock property Enabled.
inline constexpr com::DISPID DISPID_ENABLED = -514;

class ILorvex2 : public com::IDispatch {
 public:
  virtual com::HRESULT COM_CALL get_Temp(std::int16_t* value) = 0;  // 1
  virtual com::HRESULT COM_CALL put_Temp(std::int16_t value) = 0;
  virtual com::HRESULT COM_CALL Initialise(com::BSTR* dat_path, com::BSTR* reserved) = 0;  // 2
  virtual com::HRESULT COM_CALL get_LastError(com::BSTR* value) = 0;  // 3
  virtual com::HRESULT COM_CALL get_CurrentRecord(std::int16_t* value) = 0;  // 4
  virtual com::HRESULT COM_CALL put_CurrentRecord(std::int16_t value) = 0;
  virtual com::HRESULT COM_CALL get_Addressee(com::BSTR* value) = 0;  // 5
  virtual com::HRESULT COM_CALL put_Addressee(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Prefix(com::BSTR* value) = 0;  // 6
  virtual com::HRESULT COM_CALL put_Prefix(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Forenames(com::BSTR* value) = 0;  // 7
  virtual com::HRESULT COM_CALL put_Forenames(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Initials(com::BSTR* value) = 0;  // 8
  virtual com::HRESULT COM_CALL put_Initials(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Surname(com::BSTR* value) = 0;  // 9
  virtual com::HRESULT COM_CALL put_Surname(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Suffix(com::BSTR* value) = 0;  // 10
  virtual com::HRESULT COM_CALL put_Suffix(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Qualification(com::BSTR* value) = 0;  // 11
  virtual com::HRESULT COM_CALL put_Qualification(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL WipeInputFields() = 0;  // 12
  virtual com::HRESULT COM_CALL WipeOutputFields() = 0;  // 13
  virtual com::HRESULT COM_CALL get_Address1(com::BSTR* value) = 0;  // 14
  virtual com::HRESULT COM_CALL put_Address1(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Address2(com::BSTR* value) = 0;  // 15
  virtual com::HRESULT COM_CALL put_Address2(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Address3(com::BSTR* value) = 0;  // 16
  virtual com::HRESULT COM_CALL put_Address3(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Address4(com::BSTR* value) = 0;  // 17
  virtual com::HRESULT COM_CALL put_Address4(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Address5(com::BSTR* value) = 0;  // 18
  virtual com::HRESULT COM_CALL put_Address5(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Address6(com::BSTR* value) = 0;  // 19
  virtual com::HRESULT COM_CALL put_Address6(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Address7(com::BSTR* value) = 0;  // 20
  virtual com::HRESULT COM_CALL put_Address7(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Address8(com::BSTR* value) = 0;  // 21
  virtual com::HRESULT COM_CALL put_Address8(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Address9(com::BSTR* value) = 0;  // 22
  virtual com::HRESULT COM_CALL put_Address9(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Company(com::BSTR* value) = 0;  // 23
  virtual com::HRESULT COM_CALL put_Company(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_JobTitle(com::BSTR* value) = 0;  // 24
  virtual com::HRESULT COM_CALL put_JobTitle(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Department(com::BSTR* value) = 0;  // 25
  virtual com::HRESULT COM_CALL put_Department(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_TelephoneNumber(com::BSTR* value) = 0;  // 26
  virtual com::HRESULT COM_CALL put_TelephoneNumber(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_FaxNumber(com::BSTR* value) = 0;  // 27
  virtual com::HRESULT COM_CALL put_FaxNumber(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_TelAreaCode(com::BSTR* value) = 0;  // 28
  virtual com::HRESULT COM_CALL put_TelAreaCode(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_TelLocalCode(com::BSTR* value) = 0;  // 29
  virtual com::HRESULT COM_CALL put_TelLocalCode(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_FaxAreaCode(com::BSTR* value) = 0;  // 30
  virtual com::HRESULT COM_CALL put_FaxAreaCode(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_FaxLocalCode(com::BSTR* value) = 0;  // 31
  virtual com::HRESULT COM_CALL put_FaxLocalCode(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Postcode(com::BSTR* value) = 0;  // 32
  virtual com::HRESULT COM_CALL put_Postcode(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_PostOut(com::BSTR* value) = 0;  // 33
  virtual com::HRESULT COM_CALL put_PostOut(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_PostIn(com::BSTR* value) = 0;  // 34
  virtual com::HRESULT COM_CALL put_PostIn(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Zipcode(com::BSTR* value) = 0;  // 35
  virtual com::HRESULT COM_CALL put_Zipcode(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL Generate() = 0;  // 36
  virtual com::HRESULT COM_CALL get_NAME_field(com::BSTR* value) = 0;  // 37
  virtual com::HRESULT COM_CALL put_NAME_field(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_NAME1(com::BSTR* value) = 0;  // 38
  virtual com::HRESULT COM_CALL get_NAME2(com::BSTR* value) = 0;  // 39
  virtual com::HRESULT COM_CALL get_NAME3(com::BSTR* value) = 0;  // 40
  virtual com::HRESULT COM_CALL get_NAMEKEY(com::BSTR* value) = 0;  // 41
  virtual com::HRESULT COM_CALL get_ADDRESSKEY(com::BSTR* value) = 0;  // 42
  virtual com::HRESULT COM_CALL get_COMPANYKEY(com::BSTR* value) = 0;  // 43
  virtual com::HRESULT COM_CALL get_MAILSORTSELECTIONCODE(com::BSTR* value) = 0;  // 44
  virtual com::HRESULT COM_CALL get_SEX(com::BSTR* value) = 0;  // 45
  virtual com::HRESULT COM_CALL put_SEX(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_RESIDUECODE(com::BSTR* value) = 0;  // 46
  virtual com::HRESULT COM_CALL get_NAME2FOUND(com::BSTR* value) = 0;  // 47
  virtual com::HRESULT COM_CALL put_NAME2FOUND(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_UNIQUEREFERENCE(com::BSTR* value) = 0;  // 48
  virtual com::HRESULT COM_CALL get_DATAFLAG(com::BSTR* value) = 0;  // 49
  virtual com::HRESULT COM_CALL put_DATAFLAG(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_CONTACT(com::BSTR* value) = 0;  // 50
  virtual com::HRESULT COM_CALL get_SALUTATION(com::BSTR* value) = 0;  // 51
  virtual com::HRESULT COM_CALL get_COY_NAME(com::BSTR* value) = 0;  // 52
  virtual com::HRESULT COM_CALL put_COY_NAME(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL SetWeight(com::BSTR field_name, std::int32_t sure, std::int32_t likely, std::int32_t possible,
                                     std::int32_t one_empty, std::int32_t both_empty) = 0;  // 53
  virtual com::HRESULT COM_CALL get_phonetic_type(com::BSTR* value) = 0;  // 54
  virtual com::HRESULT COM_CALL put_phonetic_type(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_household_matching(std::int32_t* value) = 0;  // 55
  virtual com::HRESULT COM_CALL put_household_matching(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_must_match_premise(std::int32_t* value) = 0;  // 56
  virtual com::HRESULT COM_CALL put_must_match_premise(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_must_match_sex(std::int32_t* value) = 0;  // 57
  virtual com::HRESULT COM_CALL put_must_match_sex(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_use_equiv_name(std::int32_t* value) = 0;  // 58
  virtual com::HRESULT COM_CALL put_use_equiv_name(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_match_on_location(std::int32_t* value) = 0;  // 59
  virtual com::HRESULT COM_CALL put_match_on_location(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_use_premise_range(std::int32_t* value) = 0;  // 60
  virtual com::HRESULT COM_CALL put_use_premise_range(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_combine_ae_and_as(std::int32_t* value) = 0;  // 61
  virtual com::HRESULT COM_CALL put_combine_ae_and_as(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_premise_first(std::int32_t* value) = 0;  // 62
  virtual com::HRESULT COM_CALL put_premise_first(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_must_match_suffix(std::int32_t* value) = 0;  // 63
  virtual com::HRESULT COM_CALL put_must_match_suffix(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_fast_address(std::int32_t* value) = 0;  // 65
  virtual com::HRESULT COM_CALL put_fast_address(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_proper_address(std::int32_t* value) = 0;  // 66
  virtual com::HRESULT COM_CALL put_proper_address(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_extract_postcode(com::BSTR* value) = 0;  // 67
  virtual com::HRESULT COM_CALL put_extract_postcode(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_matching_type(com::BSTR* value) = 0;  // 68
  virtual com::HRESULT COM_CALL put_matching_type(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_scan_name_for_prefix(std::int32_t* value) = 0;  // 69
  virtual com::HRESULT COM_CALL put_scan_name_for_prefix(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_names_contain_vowels(std::int32_t* value) = 0;  // 70
  virtual com::HRESULT COM_CALL put_names_contain_vowels(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_name_delimiter(com::BSTR* value) = 0;  // 71
  virtual com::HRESULT COM_CALL put_name_delimiter(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_mac_name_treatment(std::int16_t* value) = 0;  // 72
  virtual com::HRESULT COM_CALL put_mac_name_treatment(std::int16_t value) = 0;
  virtual com::HRESULT COM_CALL get_extract_company(std::int32_t* value) = 0;  // 73
  virtual com::HRESULT COM_CALL put_extract_company(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_extract_jobtitle(std::int32_t* value) = 0;  // 74
  virtual com::HRESULT COM_CALL put_extract_jobtitle(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_scan_addresses(std::int16_t* value) = 0;  // 75
  virtual com::HRESULT COM_CALL put_scan_addresses(std::int16_t value) = 0;
  virtual com::HRESULT COM_CALL get_default_thoroughfare(std::int16_t* value) = 0;  // 76
  virtual com::HRESULT COM_CALL put_default_thoroughfare(std::int16_t value) = 0;
  virtual com::HRESULT COM_CALL get_default_salutation(com::BSTR* value) = 0;  // 77
  virtual com::HRESULT COM_CALL put_default_salutation(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_contact_fullname(std::int32_t* value) = 0;  // 78
  virtual com::HRESULT COM_CALL put_contact_fullname(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_generate_contact(std::int32_t* value) = 0;  // 80
  virtual com::HRESULT COM_CALL put_generate_contact(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_Score(std::int32_t* value) = 0;  // 81
  virtual com::HRESULT COM_CALL get_AddressScore(std::int32_t* value) = 0;  // 82
  virtual com::HRESULT COM_CALL get_NameScore(std::int32_t* value) = 0;  // 83
  virtual com::HRESULT COM_CALL get_PostcodeScore(std::int32_t* value) = 0;  // 84
  virtual com::HRESULT COM_CALL get_CompanyScore(std::int32_t* value) = 0;  // 85
  virtual com::HRESULT COM_CALL get_TelephoneScore(std::int32_t* value) = 0;  // 86
  virtual com::HRESULT COM_CALL get_RestScore(std::int32_t* value) = 0;  // 87
  virtual com::HRESULT COM_CALL WipeResults() = 0;  // 88
  virtual com::HRESULT COM_CALL Compare() = 0;  // 89
  virtual com::HRESULT COM_CALL get_MatchingMatrix(com::BSTR* value) = 0;  // 90
  virtual com::HRESULT COM_CALL put_MatchingMatrix(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_consider_casing(std::int32_t* value) = 0;  // 91
  virtual com::HRESULT COM_CALL put_consider_casing(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_upper_case_town(std::int32_t* value) = 0;  // 92
  virtual com::HRESULT COM_CALL put_upper_case_town(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_minimum_score(std::int32_t* value) = 0;  // 93
  virtual com::HRESULT COM_CALL put_minimum_score(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_County(com::BSTR* value) = 0;  // 94
  virtual com::HRESULT COM_CALL put_County(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_State(com::BSTR* value) = 0;  // 95
  virtual com::HRESULT COM_CALL put_State(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_extract_county(com::BSTR* value) = 0;  // 96
  virtual com::HRESULT COM_CALL put_extract_county(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_extract_state(com::BSTR* value) = 0;  // 97
  virtual com::HRESULT COM_CALL put_extract_state(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_extract_zip(com::BSTR* value) = 0;  // 98
  virtual com::HRESULT COM_CALL put_extract_zip(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_extract_country(com::BSTR* value) = 0;  // 99
  virtual com::HRESULT COM_CALL put_extract_country(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_no_one_empty_premise_match(std::int32_t* value) = 0;  // 100
  virtual com::HRESULT COM_CALL put_no_one_empty_premise_match(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_Country(com::BSTR* value) = 0;  // 101
  virtual com::HRESULT COM_CALL put_Country(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_nationality_of_data(com::BSTR* value) = 0;  // 102
  virtual com::HRESULT COM_CALL put_nationality_of_data(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_abbreviate_state(std::int32_t* value) = 0;  // 103
  virtual com::HRESULT COM_CALL put_abbreviate_state(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_extract_premise(com::BSTR* value) = 0;  // 104
  virtual com::HRESULT COM_CALL put_extract_premise(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Premise(com::BSTR* value) = 0;  // 105
  virtual com::HRESULT COM_CALL put_Premise(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_ZipScore(std::int32_t* value) = 0;  // 106
  virtual com::HRESULT COM_CALL get_extract_town(com::BSTR* value) = 0;  // 107
  virtual com::HRESULT COM_CALL put_extract_town(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_extract_thoroughfare(com::BSTR* value) = 0;  // 108
  virtual com::HRESULT COM_CALL put_extract_thoroughfare(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_PostTown(com::BSTR* value) = 0;  // 109
  virtual com::HRESULT COM_CALL put_PostTown(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Thoroughfare(com::BSTR* value) = 0;  // 110
  virtual com::HRESULT COM_CALL put_Thoroughfare(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_Stringtype(com::BSTR* value) = 0;  // 111
  virtual com::HRESULT COM_CALL put_Stringtype(com::BSTR value) = 0;
  virtual com::HRESULT COM_CALL get_JoinMarriedPrefixes(std::int32_t* value) = 0;  // 112
  virtual com::HRESULT COM_CALL put_JoinMarriedPrefixes(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_DropExcludedWords(std::int32_t* value) = 0;  // 113
  virtual com::HRESULT COM_CALL put_DropExcludedWords(std::int32_t value) = 0;
  virtual com::HRESULT COM_CALL get_Enabled(com::VARIANT_BOOL* value) = 0;  // -514
  virtual com::HRESULT COM_CALL put_Enabled(com::VARIANT_BOOL value) = 0;

 protected:
  ~ILorvex2() = default;
};

// A second interface of Lorvex2 objects, reached through QueryInterface and
// not through IDispatch: a copy of an object for work on another thread.
//
// Replicate makes a new object with reference tables loaded from the folder
// of the object's last successful Initialise, and with the object's
// settings, weights, matrices, Temp and Enabled as they stand at the call;
// its record slots, results, Stringtype and LastError start blank and
// CurrentRecord is 1. A record put, generated and compared on the replica
// gives exactly what it gives on the object. The two share nothing afterwards: a setting changed
// on one does not reach the other, and each may be called on its own thread.
// Replicating an object that is not initialised gives an object that is not
// initialised either. Fails with E_FAIL (and LastError on the object) when
// the folder no longer loads, E_OUTOFMEMORY when no object can be made.
class ILorvexReplica : public com::IUnknown {
 public:
  virtual com::HRESULT COM_CALL Replicate(ILorvex2** replica) = 0;

 protected:
  ~ILorvexReplica() = default;
};

// A third interface of Lorvex2 objects, reached through QueryInterface and
// not through IDispatch: the current record slot's generated record saved as
// a short byte string, and put back, so that a host that keeps the string
// beside its record compares it again without generating it again.
//
// SaveWorkingCopy writes the string for the slot that CurrentRecord selects,
// as its working copy stands (after Generate, the record Generate made), into
// `buffer` and sets *length to its length. The string holds what Compare
// reads of a slot and nothing else: Prefix, Forenames, Surname, Suffix, the
// second person's initial, Company, JobTitle, Department, Premise, the nine
// address lines, PostTown, County, Country, Postcode, PostOut, PostIn,
// Zipcode, TelephoneNumber, TelAreaCode, TelLocalCode, FaxNumber,
// NAME_field, COY_NAME, COMPANYKEY, MAILSORTSELECTIONCODE, RESIDUECODE, SEX,
// UNIQUEREFERENCE and DATAFLAG, each only when not blank. When `capacity` is too small it writes nothing,
// sets *length to the length needed and returns kWorkingCopyBufferTooSmall
// (a null buffer with capacity 0 asks for the length); a buffer of
// kWorkingCopyMaxBytes is always large enough.
//
// RestoreWorkingCopy puts a saved string into the slot that CurrentRecord
// selects: Compare then scores the slot exactly as it scores the record
// Generate made, every score the same, whatever the comparison settings,
// weights and matrices. After
// it, the slot's saved fields read back as they were saved; every other
// field (Addressee, Initials, Qualification, Thoroughfare, State, the fax
// codes, NAME1 to NAME3, NAMEKEY, ADDRESSKEY, CONTACT, SALUTATION,
// NAME2FOUND) reads blank, and the slot holds no input: a Generate now makes
// the blank record, as after WipeInputFields. Results are not touched.
//
// The string starts with a format version and the identity of what shaped
// the record: the reference files the object was initialised with (their
// contents, not their folder) and every setting that changes what Generate
// makes (phonetic_type, matching_type, nationality_of_data, name_delimiter,
// the extract_ settings, default_salutation, use_equiv_name, premise_first,
// fast_address, proper_address, scan_name_for_prefix, names_contain_vowels,
// mac_name_treatment, scan_addresses, default_thoroughfare,
// contact_fullname, generate_contact, consider_casing, upper_case_town,
// abbreviate_state, JoinMarriedPrefixes, DropExcludedWords; so strings
// saved at the person, family and household levels serve one another, but
// not the company level, whose matching_type is BUSINESS). Settings that
// only Compare reads (the must_match_ settings, household_matching,
// match_on_location, use_premise_range, combine_ae_and_as,
// no_one_empty_premise_match, minimum_score), the weights, MatchingMatrix,
// Stringtype, Temp and Enabled are not part of it: changing them keeps a
// saved string good. The string ends with a check of its bytes. A string of
// another version, other reference files or other settings, a cut-off or
// damaged one, is refused with E_FAIL, a LastError saying which, and the slot
// left as it was; no bytes, however made, are read beyond `length`. A
// replica (ILorvexReplica) takes the strings of its object and the other way
// round.
//
// Sizes: 13 bytes of version, identity and check, then 2 bytes a field
// saved and its characters. Records of make_records (seed 1, 100,000 of
// each): UK 122 to 285 bytes, 182 the median; US 89 to 242, 148 the median;
// the blank record 13; never more than kWorkingCopyMaxBytes.
//
// Both members clear LastError on entry, need a successful Initialise
// (else E_FAIL), return E_POINTER for a null length or a null buffer with a
// capacity or length, and allocate nothing.
class ILorvexWorkingCopy : public com::IUnknown {
 public:
  virtual com::HRESULT COM_CALL SaveWorkingCopy(std::uint8_t* buffer, std::uint32_t capacity,
                                                std::uint32_t* length) = 0;
  virtual com::HRESULT COM_CALL RestoreWorkingCopy(const std::uint8_t* bytes, std::uint32_t length) = 0;

 protected:
  ~ILorvexWorkingCopy() = default;
};

}  // namespace lorvex
