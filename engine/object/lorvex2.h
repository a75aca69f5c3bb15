// Lorvex2: the engine object behind ILorvex2.
//
// It owns two record slots (each an input copy and a working copy), the
// comparison and generation settings, the results block, the reference
// tables and LastError. Every field property and Generate act on the
// current slot; Compare compares slot 1 with slot 2.
//
// Rules that hold for every member:
//   - property gets and puts work whether or not the object is initialised,
//     and never clear LastError;
//   - Initialise, the wipes, Generate, SetWeight, WipeResults and Compare
//     clear LastError on entry, and all but Initialise need a successful
//     Initialise first;
//   - a failing member leaves its message in LastError.
//
// Generate keeps the working copies of the last records it made in slot 2
// (GenerateMemo, about 4 MiB per object, allocated with the object) and
// copies one back, into either slot, when the same input copy comes again
// under the same settings; Initialise forgets them. Slot 2 holds the record
// a host compares against, the one that comes back again and again as a
// host compares each record of a group with the later ones; a record made
// in slot 1 alone (a host generating a list record by record, or the first
// record of a group) comes back rarely, and keeping it would cost a copy of
// its working copy for nothing.
//
// SaveWorkingCopy and RestoreWorkingCopy (ILorvexWorkingCopy) write the
// current slot's working copy as a byte string and put one back
// (working_copy_codec.h); the string's identity is the reference tables'
// (computed once as Initialise loads them) and that of the generation
// settings (hashed again only after they change).
//
// Threading: apartment. One thread at a time calls an object; it takes no
// locks. Replicate (ILorvexReplica) makes an object of the same
// configuration for another thread. Lifetime: reference counted; the last
// Release destroys it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "compare/compare_records.h"
#include "compare/matching_matrix.h"
#include "compare/weights_table.h"
#include "keys/generate_pipeline.h"
#include "lorvexactivex.h"
#include "object/engine_record.h"
#include "object/field_properties.h"
#include "object/generate_memo.h"
#include "object/results_block.h"
#include "object/settings.h"
#include "object/working_copy_codec.h"
#include "refdata/reference_data.h"

namespace lorvex {

// Live objects of this library, for DllCanUnloadNow.
std::int32_t live_object_count();

class Lorvex2 final : public ILorvex2, public ILorvexReplica, public ILorvexWorkingCopy {
 public:
  Lorvex2();
  Lorvex2(const Lorvex2&) = delete;
  Lorvex2& operator=(const Lorvex2&) = delete;

  // IUnknown
  com::HRESULT COM_CALL QueryInterface(const com::IID& iid, void** object) override;
  std::uint32_t COM_CALL AddRef() override;
  std::uint32_t COM_CALL Release() override;

  // ILorvexReplica
  com::HRESULT COM_CALL Replicate(ILorvex2** replica) override;

  // ILorvexWorkingCopy
  com::HRESULT COM_CALL SaveWorkingCopy(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* length) override;
  com::HRESULT COM_CALL RestoreWorkingCopy(const std::uint8_t* bytes, std::uint32_t length) override;

  // IDispatch: members by name and dispatch identifier.
  com::HRESULT COM_CALL GetTypeInfoCount(std::uint32_t* count) override;
  com::HRESULT COM_CALL GetTypeInfo(std::uint32_t index, com::LCID lcid, com::ITypeInfo** info) override;
  com::HRESULT COM_CALL GetIDsOfNames(const com::IID& iid, const com::OLECHAR* const* names, std::uint32_t count,
                                     com::LCID lcid, com::DISPID* ids) override;
  com::HRESULT COM_CALL Invoke(com::DISPID id, const com::IID& iid, com::LCID lcid, std::uint16_t flags,
                              com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* exception,
                              std::uint32_t* bad_argument) override;

  // ILorvex2, in dispatch identifier order.
  com::HRESULT COM_CALL get_Temp(std::int16_t* value) override;
  com::HRESULT COM_CALL put_Temp(std::int16_t value) override;
  com::HRESULT COM_CALL Initialise(com::BSTR* dat_path, com::BSTR* reserved) override;
  com::HRESULT COM_CALL get_LastError(com::BSTR* value) override;
  com::HRESULT COM_CALL get_CurrentRecord(std::int16_t* value) override;
  com::HRESULT COM_CALL put_CurrentRecord(std::int16_t value) override;
  com::HRESULT COM_CALL get_Addressee(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Addressee(com::BSTR value) override;
  com::HRESULT COM_CALL get_Prefix(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Prefix(com::BSTR value) override;
  com::HRESULT COM_CALL get_Forenames(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Forenames(com::BSTR value) override;
  com::HRESULT COM_CALL get_Initials(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Initials(com::BSTR value) override;
  com::HRESULT COM_CALL get_Surname(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Surname(com::BSTR value) override;
  com::HRESULT COM_CALL get_Suffix(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Suffix(com::BSTR value) override;
  com::HRESULT COM_CALL get_Qualification(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Qualification(com::BSTR value) override;
  com::HRESULT COM_CALL WipeInputFields() override;
  com::HRESULT COM_CALL WipeOutputFields() override;
  com::HRESULT COM_CALL get_Address1(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Address1(com::BSTR value) override;
  com::HRESULT COM_CALL get_Address2(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Address2(com::BSTR value) override;
  com::HRESULT COM_CALL get_Address3(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Address3(com::BSTR value) override;
  com::HRESULT COM_CALL get_Address4(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Address4(com::BSTR value) override;
  com::HRESULT COM_CALL get_Address5(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Address5(com::BSTR value) override;
  com::HRESULT COM_CALL get_Address6(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Address6(com::BSTR value) override;
  com::HRESULT COM_CALL get_Address7(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Address7(com::BSTR value) override;
  com::HRESULT COM_CALL get_Address8(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Address8(com::BSTR value) override;
  com::HRESULT COM_CALL get_Address9(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Address9(com::BSTR value) override;
  com::HRESULT COM_CALL get_Company(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Company(com::BSTR value) override;
  com::HRESULT COM_CALL get_JobTitle(com::BSTR* value) override;
  com::HRESULT COM_CALL put_JobTitle(com::BSTR value) override;
  com::HRESULT COM_CALL get_Department(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Department(com::BSTR value) override;
  com::HRESULT COM_CALL get_TelephoneNumber(com::BSTR* value) override;
  com::HRESULT COM_CALL put_TelephoneNumber(com::BSTR value) override;
  com::HRESULT COM_CALL get_FaxNumber(com::BSTR* value) override;
  com::HRESULT COM_CALL put_FaxNumber(com::BSTR value) override;
  com::HRESULT COM_CALL get_TelAreaCode(com::BSTR* value) override;
  com::HRESULT COM_CALL put_TelAreaCode(com::BSTR value) override;
  com::HRESULT COM_CALL get_TelLocalCode(com::BSTR* value) override;
  com::HRESULT COM_CALL put_TelLocalCode(com::BSTR value) override;
  com::HRESULT COM_CALL get_FaxAreaCode(com::BSTR* value) override;
  com::HRESULT COM_CALL put_FaxAreaCode(com::BSTR value) override;
  com::HRESULT COM_CALL get_FaxLocalCode(com::BSTR* value) override;
  com::HRESULT COM_CALL put_FaxLocalCode(com::BSTR value) override;
  com::HRESULT COM_CALL get_Postcode(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Postcode(com::BSTR value) override;
  com::HRESULT COM_CALL get_PostOut(com::BSTR* value) override;
  com::HRESULT COM_CALL put_PostOut(com::BSTR value) override;
  com::HRESULT COM_CALL get_PostIn(com::BSTR* value) override;
  com::HRESULT COM_CALL put_PostIn(com::BSTR value) override;
  com::HRESULT COM_CALL get_Zipcode(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Zipcode(com::BSTR value) override;
  com::HRESULT COM_CALL Generate() override;
  com::HRESULT COM_CALL get_NAME_field(com::BSTR* value) override;
  com::HRESULT COM_CALL put_NAME_field(com::BSTR value) override;
  com::HRESULT COM_CALL get_NAME1(com::BSTR* value) override;
  com::HRESULT COM_CALL get_NAME2(com::BSTR* value) override;
  com::HRESULT COM_CALL get_NAME3(com::BSTR* value) override;
  com::HRESULT COM_CALL get_NAMEKEY(com::BSTR* value) override;
  com::HRESULT COM_CALL get_ADDRESSKEY(com::BSTR* value) override;
  com::HRESULT COM_CALL get_COMPANYKEY(com::BSTR* value) override;
  com::HRESULT COM_CALL get_MAILSORTSELECTIONCODE(com::BSTR* value) override;
  com::HRESULT COM_CALL get_SEX(com::BSTR* value) override;
  com::HRESULT COM_CALL put_SEX(com::BSTR value) override;
  com::HRESULT COM_CALL get_RESIDUECODE(com::BSTR* value) override;
  com::HRESULT COM_CALL get_NAME2FOUND(com::BSTR* value) override;
  com::HRESULT COM_CALL put_NAME2FOUND(com::BSTR value) override;
  com::HRESULT COM_CALL get_UNIQUEREFERENCE(com::BSTR* value) override;
  com::HRESULT COM_CALL get_DATAFLAG(com::BSTR* value) override;
  com::HRESULT COM_CALL put_DATAFLAG(com::BSTR value) override;
  com::HRESULT COM_CALL get_CONTACT(com::BSTR* value) override;
  com::HRESULT COM_CALL get_SALUTATION(com::BSTR* value) override;
  com::HRESULT COM_CALL get_COY_NAME(com::BSTR* value) override;
  com::HRESULT COM_CALL put_COY_NAME(com::BSTR value) override;
  com::HRESULT COM_CALL SetWeight(com::BSTR field_name, std::int32_t sure, std::int32_t likely, std::int32_t possible,
                                 std::int32_t one_empty, std::int32_t both_empty) override;
  com::HRESULT COM_CALL get_phonetic_type(com::BSTR* value) override;
  com::HRESULT COM_CALL put_phonetic_type(com::BSTR value) override;
  com::HRESULT COM_CALL get_household_matching(std::int32_t* value) override;
  com::HRESULT COM_CALL put_household_matching(std::int32_t value) override;
  com::HRESULT COM_CALL get_must_match_premise(std::int32_t* value) override;
  com::HRESULT COM_CALL put_must_match_premise(std::int32_t value) override;
  com::HRESULT COM_CALL get_must_match_sex(std::int32_t* value) override;
  com::HRESULT COM_CALL put_must_match_sex(std::int32_t value) override;
  com::HRESULT COM_CALL get_use_equiv_name(std::int32_t* value) override;
  com::HRESULT COM_CALL put_use_equiv_name(std::int32_t value) override;
  com::HRESULT COM_CALL get_match_on_location(std::int32_t* value) override;
  com::HRESULT COM_CALL put_match_on_location(std::int32_t value) override;
  com::HRESULT COM_CALL get_use_premise_range(std::int32_t* value) override;
  com::HRESULT COM_CALL put_use_premise_range(std::int32_t value) override;
  com::HRESULT COM_CALL get_combine_ae_and_as(std::int32_t* value) override;
  com::HRESULT COM_CALL put_combine_ae_and_as(std::int32_t value) override;
  com::HRESULT COM_CALL get_premise_first(std::int32_t* value) override;
  com::HRESULT COM_CALL put_premise_first(std::int32_t value) override;
  com::HRESULT COM_CALL get_must_match_suffix(std::int32_t* value) override;
  com::HRESULT COM_CALL put_must_match_suffix(std::int32_t value) override;
  com::HRESULT COM_CALL get_fast_address(std::int32_t* value) override;
  com::HRESULT COM_CALL put_fast_address(std::int32_t value) override;
  com::HRESULT COM_CALL get_proper_address(std::int32_t* value) override;
  com::HRESULT COM_CALL put_proper_address(std::int32_t value) override;
  com::HRESULT COM_CALL get_extract_postcode(com::BSTR* value) override;
  com::HRESULT COM_CALL put_extract_postcode(com::BSTR value) override;
  com::HRESULT COM_CALL get_matching_type(com::BSTR* value) override;
  com::HRESULT COM_CALL put_matching_type(com::BSTR value) override;
  com::HRESULT COM_CALL get_scan_name_for_prefix(std::int32_t* value) override;
  com::HRESULT COM_CALL put_scan_name_for_prefix(std::int32_t value) override;
  com::HRESULT COM_CALL get_names_contain_vowels(std::int32_t* value) override;
  com::HRESULT COM_CALL put_names_contain_vowels(std::int32_t value) override;
  com::HRESULT COM_CALL get_name_delimiter(com::BSTR* value) override;
  com::HRESULT COM_CALL put_name_delimiter(com::BSTR value) override;
  com::HRESULT COM_CALL get_mac_name_treatment(std::int16_t* value) override;
  com::HRESULT COM_CALL put_mac_name_treatment(std::int16_t value) override;
  com::HRESULT COM_CALL get_extract_company(std::int32_t* value) override;
  com::HRESULT COM_CALL put_extract_company(std::int32_t value) override;
  com::HRESULT COM_CALL get_extract_jobtitle(std::int32_t* value) override;
  com::HRESULT COM_CALL put_extract_jobtitle(std::int32_t value) override;
  com::HRESULT COM_CALL get_scan_addresses(std::int16_t* value) override;
  com::HRESULT COM_CALL put_scan_addresses(std::int16_t value) override;
  com::HRESULT COM_CALL get_default_thoroughfare(std::int16_t* value) override;
  com::HRESULT COM_CALL put_default_thoroughfare(std::int16_t value) override;
  com::HRESULT COM_CALL get_default_salutation(com::BSTR* value) override;
  com::HRESULT COM_CALL put_default_salutation(com::BSTR value) override;
  com::HRESULT COM_CALL get_contact_fullname(std::int32_t* value) override;
  com::HRESULT COM_CALL put_contact_fullname(std::int32_t value) override;
  com::HRESULT COM_CALL get_generate_contact(std::int32_t* value) override;
  com::HRESULT COM_CALL put_generate_contact(std::int32_t value) override;
  com::HRESULT COM_CALL get_Score(std::int32_t* value) override;
  com::HRESULT COM_CALL get_AddressScore(std::int32_t* value) override;
  com::HRESULT COM_CALL get_NameScore(std::int32_t* value) override;
  com::HRESULT COM_CALL get_PostcodeScore(std::int32_t* value) override;
  com::HRESULT COM_CALL get_CompanyScore(std::int32_t* value) override;
  com::HRESULT COM_CALL get_TelephoneScore(std::int32_t* value) override;
  com::HRESULT COM_CALL get_RestScore(std::int32_t* value) override;
  com::HRESULT COM_CALL WipeResults() override;
  com::HRESULT COM_CALL Compare() override;
  com::HRESULT COM_CALL get_MatchingMatrix(com::BSTR* value) override;
  com::HRESULT COM_CALL put_MatchingMatrix(com::BSTR value) override;
  com::HRESULT COM_CALL get_consider_casing(std::int32_t* value) override;
  com::HRESULT COM_CALL put_consider_casing(std::int32_t value) override;
  com::HRESULT COM_CALL get_upper_case_town(std::int32_t* value) override;
  com::HRESULT COM_CALL put_upper_case_town(std::int32_t value) override;
  com::HRESULT COM_CALL get_minimum_score(std::int32_t* value) override;
  com::HRESULT COM_CALL put_minimum_score(std::int32_t value) override;
  com::HRESULT COM_CALL get_County(com::BSTR* value) override;
  com::HRESULT COM_CALL put_County(com::BSTR value) override;
  com::HRESULT COM_CALL get_State(com::BSTR* value) override;
  com::HRESULT COM_CALL put_State(com::BSTR value) override;
  com::HRESULT COM_CALL get_extract_county(com::BSTR* value) override;
  com::HRESULT COM_CALL put_extract_county(com::BSTR value) override;
  com::HRESULT COM_CALL get_extract_state(com::BSTR* value) override;
  com::HRESULT COM_CALL put_extract_state(com::BSTR value) override;
  com::HRESULT COM_CALL get_extract_zip(com::BSTR* value) override;
  com::HRESULT COM_CALL put_extract_zip(com::BSTR value) override;
  com::HRESULT COM_CALL get_extract_country(com::BSTR* value) override;
  com::HRESULT COM_CALL put_extract_country(com::BSTR value) override;
  com::HRESULT COM_CALL get_no_one_empty_premise_match(std::int32_t* value) override;
  com::HRESULT COM_CALL put_no_one_empty_premise_match(std::int32_t value) override;
  com::HRESULT COM_CALL get_Country(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Country(com::BSTR value) override;
  com::HRESULT COM_CALL get_nationality_of_data(com::BSTR* value) override;
  com::HRESULT COM_CALL put_nationality_of_data(com::BSTR value) override;
  com::HRESULT COM_CALL get_abbreviate_state(std::int32_t* value) override;
  com::HRESULT COM_CALL put_abbreviate_state(std::int32_t value) override;
  com::HRESULT COM_CALL get_extract_premise(com::BSTR* value) override;
  com::HRESULT COM_CALL put_extract_premise(com::BSTR value) override;
  com::HRESULT COM_CALL get_Premise(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Premise(com::BSTR value) override;
  com::HRESULT COM_CALL get_ZipScore(std::int32_t* value) override;
  com::HRESULT COM_CALL get_extract_town(com::BSTR* value) override;
  com::HRESULT COM_CALL put_extract_town(com::BSTR value) override;
  com::HRESULT COM_CALL get_extract_thoroughfare(com::BSTR* value) override;
  com::HRESULT COM_CALL put_extract_thoroughfare(com::BSTR value) override;
  com::HRESULT COM_CALL get_PostTown(com::BSTR* value) override;
  com::HRESULT COM_CALL put_PostTown(com::BSTR value) override;
  com::HRESULT COM_CALL get_Thoroughfare(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Thoroughfare(com::BSTR value) override;
  com::HRESULT COM_CALL get_Stringtype(com::BSTR* value) override;
  com::HRESULT COM_CALL put_Stringtype(com::BSTR value) override;
  com::HRESULT COM_CALL get_JoinMarriedPrefixes(std::int32_t* value) override;
  com::HRESULT COM_CALL put_JoinMarriedPrefixes(std::int32_t value) override;
  com::HRESULT COM_CALL get_DropExcludedWords(std::int32_t* value) override;
  com::HRESULT COM_CALL put_DropExcludedWords(std::int32_t value) override;
  com::HRESULT COM_CALL get_Enabled(com::VARIANT_BOOL* value) override;
  com::HRESULT COM_CALL put_Enabled(com::VARIANT_BOOL value) override;

  // For the engine's own tests: the record slots as they stand.
  const RecordSlot& slot(int number) const { return slots_[number - 1]; }
  bool initialised() const { return initialised_; }
  const WeightsTable& weights() const { return weights_; }
  const MatchingMatrix& name_matrix() const { return name_matrix_; }
  const MatchingMatrix& company_matrix() const { return company_matrix_; }
  const EngineSettings& settings() const { return settings_; }
  const ResultsBlock& results() const { return results_; }

 private:
  ~Lorvex2();

  RecordSlot& current() { return slots_[current_slot_ - 1]; }
  void set_last_error(std::string_view message) { last_error_.assign(message); }
  // The identity saved working copies carry: the reference tables' and the
  // generation settings' as they stand.
  WorkingCopyIdentity working_copy_identity();

  com::HRESULT get_text(TextField field, com::BSTR* value);
  com::HRESULT put_text(TextField field, com::BSTR value);
  com::HRESULT get_score(Score which, std::int32_t* value);
  com::HRESULT get_setting_name(com::DISPID id, com::BSTR* value);
  com::HRESULT put_setting_name(com::DISPID id, com::BSTR value);
  com::HRESULT get_setting_number(com::DISPID id, std::int32_t* value);
  com::HRESULT get_setting_number16(com::DISPID id, std::int16_t* value);
  com::HRESULT put_setting_number(com::DISPID id, std::int32_t value);

  std::atomic<std::uint32_t> references_{1};

  FixedText<249> stringtype_text_;
  FixedText<253> matrix_name_;
  std::int16_t current_slot_ = 1;
  bool initialised_ = false;
  std::string data_path_;  // the folder of the last successful Initialise
  std::int16_t temp_ = 1;
  EngineSettings settings_;
  WeightsTable weights_;
  MatchingMatrix name_matrix_ = build_name_matrix(NameMatrixType::kPersonal);
  MatchingMatrix company_matrix_ = empty_matrix();  // built by Initialise
  ResultsBlock results_;
  RecordSlot slots_[2];
  PresenceFlags presence_;  // set by Generate
  GenerateWorkspace workspace_;
  GenerateMemo generate_memo_;  // the last records generated; cleared by Initialise
  CompareWorkspace compare_workspace_;  // Compare's work area, reused for every pair
  ReferenceData reference_;
  // The generation settings whose identity was hashed last, and that hash.
  GenerationSettings identity_settings_{};
  std::uint32_t settings_identity_ = 0;
  bool settings_identity_known_ = false;
  const InputCopy blank_input_;
  const WorkingCopy blank_working_;
  const ResultsBlock blank_results_{};
  FixedText<249> last_error_;
  com::VARIANT_BOOL enabled_ = com::VARIANT_TRUE;
};

}  // namespace lorvex
