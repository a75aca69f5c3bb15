/*
 * Exposes ILorvex2 through IDispatch using one constant table of members. property builds get and
 * put thunks from ILorvex2 member pointers at compile time; the thunks turn VARIANT arguments into
 * the member's parameter type and results back into VARIANTs. dispatch_ids_of_names finds a member
 * by case-insensitive name. dispatch_invoke finds it by DISPID and sends the call to its call, put
 * or get slot according to the dispatch flags and the argument count.
 */
#include "object/dispatch_table.h"

#include <array>
#include <string>
#include <type_traits>

namespace lorvex {

using com::BSTR;
using com::HRESULT;
using com::VARIANT;

namespace {

// --- Argument and result conversion -----------------------------------------

// A decimal integer in a string argument, as hosts that hold every value as
// text pass it: optional sign, digits, nothing else, within 32 bits.
bool parse_integer(std::u16string_view text, std::int32_t& out) {
  std::size_t i = 0;
  // A leading '+' or '-' is consumed, and only '-' makes the value negative.
  const bool negative = !text.empty() && (text[0] == u'-' || text[0] == u'+') ? (text[i++] == u'-') : false;
  // An empty string, or a sign with no digits, is not a number.
  if (i == text.size()) return false;
  std::int64_t n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    n = n * 10 + (text[i] - u'0');
    // The loop stops as soon as the value passes 2^31, so the 64-bit total cannot overflow and
    // long digit strings fail early.
    if (n > 0x80000000LL) return false;
  }
  if (negative) n = -n;
  // "2147483648" gets through the loop but is rejected here, while "-2147483648" becomes the
  // lowest 32-bit value and is accepted.
  if (n > 0x7FFFFFFFLL) return false;
  out = static_cast<std::int32_t>(n);
  return true;
}

// Takes 16-bit, 32-bit and int values, booleans (VARIANT_TRUE reads as -1) and numeric text; every
// other VARIANT type, including by-reference integers, is rejected, and the caller turns that into
// DISP_E_TYPEMISMATCH.
bool read_argument(const VARIANT& v, std::int32_t& out) {
  switch (v.vt) {
    case com::VT_I2: out = v.iVal; return true;
    case com::VT_I4: out = v.lVal; return true;
    case com::VT_INT: out = v.intVal; return true;
    case com::VT_BOOL: out = v.boolVal; return true;
    // A null BSTR reads as empty text, and empty text is not a number.
    case com::VT_BSTR: return parse_integer({v.bstrVal ? v.bstrVal : u"", com::SysStringLen(v.bstrVal)}, out);
    default: return false;
  }
}

// The BSTR of a string argument, by value or by reference.
bool read_argument(const VARIANT& v, BSTR& out) {
  if (v.vt == com::VT_BSTR) {
    out = v.bstrVal;
    return true;
  }
  // A by-reference string is dereferenced, and a null reference gives a null BSTR.
  if (v.vt == (com::VT_BSTR | com::VT_BYREF)) {
    out = v.pbstrVal ? *v.pbstrVal : nullptr;
    return true;
  }
  return false;
}

// The overload is picked by the getter's value type; the stored VARIANT type comes from the
// member's table entry.
void write_result(VARIANT* r, com::VARTYPE type, BSTR v) {
  r->vt = type;
  r->bstrVal = v;
}
void write_result(VARIANT* r, com::VARTYPE type, std::int16_t v) {
  r->vt = type;
  // A VT_BOOL property keeps its 16-bit value in boolVal; any other 16-bit type goes in iVal.
  if (type == com::VT_BOOL) r->boolVal = v;
  else r->iVal = v;
}
void write_result(VARIANT* r, com::VARTYPE type, std::int32_t v) {
  r->vt = type;
  r->lVal = v;
}

// Takes the value type T out of a getter with the form HRESULT (T*).
template <class T>
struct PropertyTraits;
template <class T>
struct PropertyTraits<HRESULT (COM_CALL ILorvex2::*)(T*)> {
  using Value = T;
};
// Takes the value type T out of a setter with the form HRESULT (T).
template <class T>
struct PutTraits;
template <class T>
struct PutTraits<HRESULT (COM_CALL ILorvex2::*)(T)> {
  using Value = T;
};

template <auto Get, com::VARTYPE Type>
HRESULT get_thunk(ILorvex2& target, VARIANT* result) {
  using T = typename PropertyTraits<decltype(Get)>::Value;
  // The value is value-initialised, so a getter that does not write it leaves zero or a null BSTR.
  T value{};
  const HRESULT hr = (target.*Get)(&value);
  if (com::succeeded(hr)) {
    // When the host asks for no result, a returned BSTR is freed so it does not leak; on failure
    // nothing is written, and the result stays as dispatch_invoke initialised it.
    if (result) write_result(result, Type, value);
    else if constexpr (std::is_same_v<T, BSTR>) com::SysFreeString(value);
  }
  return hr;
}

template <auto Put>
HRESULT put_thunk(ILorvex2& target, const VARIANT& v) {
  using T = typename PutTraits<decltype(Put)>::Value;
  // A string argument, by value or by reference, goes straight to the setter; otherwise an integer
  // argument is sent as its decimal text, so 42 becomes "42" and true becomes "-1".
  if constexpr (std::is_same_v<T, BSTR>) {
    BSTR b = nullptr;
    if (read_argument(v, b)) return (target.*Put)(b);
    std::int32_t n = 0;  // a number for a text property travels as its decimal text
    if (!read_argument(v, n)) return com::DISP_E_TYPEMISMATCH;
    const std::string digits = std::to_string(n);
    // The digits are ASCII, so widening each char gives the same characters in UTF-16.
    com::Bstr text(std::u16string(digits.begin(), digits.end()));
    return (target.*Put)(text.get());
  } else {
    std::int32_t n = 0;
    if (!read_argument(v, n)) return com::DISP_E_TYPEMISMATCH;
    // The 32-bit value is cast to the setter's own parameter type.
    return (target.*Put)(static_cast<T>(n));
  }
}

// Passing nullptr for Get or Put leaves that slot empty, so a put on a read-only property comes
// back as DISP_E_MEMBERNOTFOUND.
template <auto Get, auto Put, com::VARTYPE Type>
constexpr DispatchMember property(com::DISPID id, std::string_view name) {
  DispatchMember m{id, name, Type, nullptr, nullptr, nullptr, 0};
  if constexpr (!std::is_null_pointer_v<decltype(Get)>) m.get = &get_thunk<Get, Type>;
  if constexpr (!std::is_null_pointer_v<decltype(Put)>) m.put = &put_thunk<Put>;
  return m;
}

// --- Methods ------------------------------------------------------------------

template <auto Method>
HRESULT call_plain(ILorvex2& target, const com::DISPPARAMS&) {
  // The parameters are ignored; dispatch_invoke has already required zero arguments for a member
  // built by method.
  return (target.*Method)();
}

// Initialise takes pointers to BSTRs, so the addresses of the two locals are passed; each argument
// must be a string, by value or by reference.
HRESULT call_initialise(ILorvex2& target, const com::DISPPARAMS& p) {
  // Last argument first: rgvarg[1] is DatPath, rgvarg[0] Reserved.
  BSTR path = nullptr, reserved = nullptr;
  if (!read_argument(p.rgvarg[1], path) || !read_argument(p.rgvarg[0], reserved)) return com::DISP_E_TYPEMISMATCH;
  return target.Initialise(&path, &reserved);
}

// The arguments arrive in reverse: rgvarg[5] is the field name, and rgvarg[4] down to rgvarg[0]
// are the five weights in order.
HRESULT call_set_weight(ILorvex2& target, const com::DISPPARAMS& p) {
  BSTR field = nullptr;
  std::int32_t w[5];
  if (!read_argument(p.rgvarg[5], field)) return com::DISP_E_TYPEMISMATCH;
  for (int i = 0; i < 5; ++i)
    if (!read_argument(p.rgvarg[4 - i], w[i])) return com::DISP_E_TYPEMISMATCH;
  return target.SetWeight(field, w[0], w[1], w[2], w[3], w[4]);
}

// A plain method takes zero arguments, and its table entry has no get or put slot.
template <auto Method>
constexpr DispatchMember method(com::DISPID id, std::string_view name) {
  return {id, name, com::VT_EMPTY, nullptr, nullptr, &call_plain<Method>, 0};
}
constexpr DispatchMember method_with(com::DISPID id, std::string_view name,
                                     HRESULT (*call)(ILorvex2&, const com::DISPPARAMS&), std::uint32_t arguments) {
  return {id, name, com::VT_EMPTY, nullptr, nullptr, call, arguments};
}

// Short names for the VARIANT types used in the table.
constexpr auto Text = com::VT_BSTR;
constexpr auto I2 = com::VT_I2;
constexpr auto I4 = com::VT_I4;
constexpr auto Int = com::VT_INT;

// Each entry's type column is the VARIANT type a get reports. The DISPIDs are not contiguous, with
// 64 and 79 absent and the stock Enabled DISPID -514 at the end, so members are found by a linear
// search and not by index.
const auto kMembers = std::to_array<DispatchMember>({
    property<&ILorvex2::get_Temp, &ILorvex2::put_Temp, I2>(1, "Temp"),
    method_with(2, "Initialise", &call_initialise, 2),
    property<&ILorvex2::get_LastError, nullptr, Text>(3, "LastError"),
    property<&ILorvex2::get_CurrentRecord, &ILorvex2::put_CurrentRecord, I2>(4, "CurrentRecord"),
    property<&ILorvex2::get_Addressee, &ILorvex2::put_Addressee, Text>(5, "Addressee"),
    property<&ILorvex2::get_Prefix, &ILorvex2::put_Prefix, Text>(6, "Prefix"),
    property<&ILorvex2::get_Forenames, &ILorvex2::put_Forenames, Text>(7, "Forenames"),
    property<&ILorvex2::get_Initials, &ILorvex2::put_Initials, Text>(8, "Initials"),
    property<&ILorvex2::get_Surname, &ILorvex2::put_Surname, Text>(9, "Surname"),
    property<&ILorvex2::get_Suffix, &ILorvex2::put_Suffix, Text>(10, "Suffix"),
    property<&ILorvex2::get_Qualification, &ILorvex2::put_Qualification, Text>(11, "Qualification"),
    method<&ILorvex2::WipeInputFields>(12, "WipeInputFields"),
    method<&ILorvex2::WipeOutputFields>(13, "WipeOutputFields"),
    property<&ILorvex2::get_Address1, &ILorvex2::put_Address1, Text>(14, "Address1"),
    property<&ILorvex2::get_Address2, &ILorvex2::put_Address2, Text>(15, "Address2"),
    property<&ILorvex2::get_Address3, &ILorvex2::put_Address3, Text>(16, "Address3"),
    property<&ILorvex2::get_Address4, &ILorvex2::put_Address4, Text>(17, "Address4"),
    property<&ILorvex2::get_Address5, &ILorvex2::put_Address5, Text>(18, "Address5"),
    property<&ILorvex2::get_Address6, &ILorvex2::put_Address6, Text>(19, "Address6"),
    property<&ILorvex2::get_Address7, &ILorvex2::put_Address7, Text>(20, "Address7"),
    property<&ILorvex2::get_Address8, &ILorvex2::put_Address8, Text>(21, "Address8"),
    property<&ILorvex2::get_Address9, &ILorvex2::put_Address9, Text>(22, "Address9"),
    property<&ILorvex2::get_Company, &ILorvex2::put_Company, Text>(23, "Company"),
    property<&ILorvex2::get_JobTitle, &ILorvex2::put_JobTitle, Text>(24, "JobTitle"),
    property<&ILorvex2::get_Department, &ILorvex2::put_Department, Text>(25, "Department"),
    property<&ILorvex2::get_TelephoneNumber, &ILorvex2::put_TelephoneNumber, Text>(26, "TelephoneNumber"),
    property<&ILorvex2::get_FaxNumber, &ILorvex2::put_FaxNumber, Text>(27, "FaxNumber"),
    property<&ILorvex2::get_TelAreaCode, &ILorvex2::put_TelAreaCode, Text>(28, "TelAreaCode"),
    property<&ILorvex2::get_TelLocalCode, &ILorvex2::put_TelLocalCode, Text>(29, "TelLocalCode"),
    property<&ILorvex2::get_FaxAreaCode, &ILorvex2::put_FaxAreaCode, Text>(30, "FaxAreaCode"),
    property<&ILorvex2::get_FaxLocalCode, &ILorvex2::put_FaxLocalCode, Text>(31, "FaxLocalCode"),
    property<&ILorvex2::get_Postcode, &ILorvex2::put_Postcode, Text>(32, "Postcode"),
    property<&ILorvex2::get_PostOut, &ILorvex2::put_PostOut, Text>(33, "PostOut"),
    property<&ILorvex2::get_PostIn, &ILorvex2::put_PostIn, Text>(34, "PostIn"),
    property<&ILorvex2::get_Zipcode, &ILorvex2::put_Zipcode, Text>(35, "Zipcode"),
    method<&ILorvex2::Generate>(36, "Generate"),
    property<&ILorvex2::get_NAME_field, &ILorvex2::put_NAME_field, Text>(37, "NAME_field"),
    property<&ILorvex2::get_NAME1, nullptr, Text>(38, "NAME1"),
    property<&ILorvex2::get_NAME2, nullptr, Text>(39, "NAME2"),
    property<&ILorvex2::get_NAME3, nullptr, Text>(40, "NAME3"),
    property<&ILorvex2::get_NAMEKEY, nullptr, Text>(41, "NAMEKEY"),
    property<&ILorvex2::get_ADDRESSKEY, nullptr, Text>(42, "ADDRESSKEY"),
    property<&ILorvex2::get_COMPANYKEY, nullptr, Text>(43, "COMPANYKEY"),
    property<&ILorvex2::get_MAILSORTSELECTIONCODE, nullptr, Text>(44, "MAILSORTSELECTIONCODE"),
    property<&ILorvex2::get_SEX, &ILorvex2::put_SEX, Text>(45, "SEX"),
    property<&ILorvex2::get_RESIDUECODE, nullptr, Text>(46, "RESIDUECODE"),
    property<&ILorvex2::get_NAME2FOUND, &ILorvex2::put_NAME2FOUND, Text>(47, "NAME2FOUND"),
    property<&ILorvex2::get_UNIQUEREFERENCE, nullptr, Text>(48, "UNIQUEREFERENCE"),
    property<&ILorvex2::get_DATAFLAG, &ILorvex2::put_DATAFLAG, Text>(49, "DATAFLAG"),
    property<&ILorvex2::get_CONTACT, nullptr, Text>(50, "CONTACT"),
    property<&ILorvex2::get_SALUTATION, nullptr, Text>(51, "SALUTATION"),
    property<&ILorvex2::get_COY_NAME, &ILorvex2::put_COY_NAME, Text>(52, "COY_NAME"),
    method_with(53, "SetWeight", &call_set_weight, 6),
    property<&ILorvex2::get_phonetic_type, &ILorvex2::put_phonetic_type, Text>(54, "phonetic_type"),
    property<&ILorvex2::get_household_matching, &ILorvex2::put_household_matching, I4>(55, "household_matching"),
    property<&ILorvex2::get_must_match_premise, &ILorvex2::put_must_match_premise, I4>(56, "must_match_premise"),
    property<&ILorvex2::get_must_match_sex, &ILorvex2::put_must_match_sex, I4>(57, "must_match_sex"),
    property<&ILorvex2::get_use_equiv_name, &ILorvex2::put_use_equiv_name, I4>(58, "use_equiv_name"),
    property<&ILorvex2::get_match_on_location, &ILorvex2::put_match_on_location, I4>(59, "match_on_location"),
    property<&ILorvex2::get_use_premise_range, &ILorvex2::put_use_premise_range, I4>(60, "use_premise_range"),
    property<&ILorvex2::get_combine_ae_and_as, &ILorvex2::put_combine_ae_and_as, I4>(61, "combine_ae_and_as"),
    property<&ILorvex2::get_premise_first, &ILorvex2::put_premise_first, I4>(62, "premise_first"),
    property<&ILorvex2::get_must_match_suffix, &ILorvex2::put_must_match_suffix, I4>(63, "must_match_suffix"),
    property<&ILorvex2::get_fast_address, &ILorvex2::put_fast_address, I4>(65, "fast_address"),
    property<&ILorvex2::get_proper_address, &ILorvex2::put_proper_address, I4>(66, "proper_address"),
    property<&ILorvex2::get_extract_postcode, &ILorvex2::put_extract_postcode, Text>(67, "extract_postcode"),
    property<&ILorvex2::get_matching_type, &ILorvex2::put_matching_type, Text>(68, "matching_type"),
    property<&ILorvex2::get_scan_name_for_prefix, &ILorvex2::put_scan_name_for_prefix, I4>(69, "scan_name_for_prefix"),
    property<&ILorvex2::get_names_contain_vowels, &ILorvex2::put_names_contain_vowels, I4>(70, "names_contain_vowels"),
    property<&ILorvex2::get_name_delimiter, &ILorvex2::put_name_delimiter, Text>(71, "name_delimiter"),
    property<&ILorvex2::get_mac_name_treatment, &ILorvex2::put_mac_name_treatment, I2>(72, "mac_name_treatment"),
    property<&ILorvex2::get_extract_company, &ILorvex2::put_extract_company, I4>(73, "extract_company"),
    property<&ILorvex2::get_extract_jobtitle, &ILorvex2::put_extract_jobtitle, I4>(74, "extract_jobtitle"),
    property<&ILorvex2::get_scan_addresses, &ILorvex2::put_scan_addresses, I2>(75, "scan_addresses"),
    property<&ILorvex2::get_default_thoroughfare, &ILorvex2::put_default_thoroughfare, I2>(76, "default_thoroughfare"),
    property<&ILorvex2::get_default_salutation, &ILorvex2::put_default_salutation, Text>(77, "default_salutation"),
    property<&ILorvex2::get_contact_fullname, &ILorvex2::put_contact_fullname, I4>(78, "contact_fullname"),
    property<&ILorvex2::get_generate_contact, &ILorvex2::put_generate_contact, I4>(80, "generate_contact"),
    property<&ILorvex2::get_Score, nullptr, Int>(81, "Score"),
    property<&ILorvex2::get_AddressScore, nullptr, Int>(82, "AddressScore"),
    property<&ILorvex2::get_NameScore, nullptr, Int>(83, "NameScore"),
    property<&ILorvex2::get_PostcodeScore, nullptr, Int>(84, "PostcodeScore"),
    property<&ILorvex2::get_CompanyScore, nullptr, Int>(85, "CompanyScore"),
    property<&ILorvex2::get_TelephoneScore, nullptr, Int>(86, "TelephoneScore"),
    property<&ILorvex2::get_RestScore, nullptr, Int>(87, "RestScore"),
    method<&ILorvex2::WipeResults>(88, "WipeResults"),
    method<&ILorvex2::Compare>(89, "Compare"),
    property<&ILorvex2::get_MatchingMatrix, &ILorvex2::put_MatchingMatrix, Text>(90, "MatchingMatrix"),
    property<&ILorvex2::get_consider_casing, &ILorvex2::put_consider_casing, I4>(91, "consider_casing"),
    property<&ILorvex2::get_upper_case_town, &ILorvex2::put_upper_case_town, I4>(92, "upper_case_town"),
    property<&ILorvex2::get_minimum_score, &ILorvex2::put_minimum_score, Int>(93, "minimum_score"),
    property<&ILorvex2::get_County, &ILorvex2::put_County, Text>(94, "County"),
    property<&ILorvex2::get_State, &ILorvex2::put_State, Text>(95, "State"),
    property<&ILorvex2::get_extract_county, &ILorvex2::put_extract_county, Text>(96, "extract_county"),
    property<&ILorvex2::get_extract_state, &ILorvex2::put_extract_state, Text>(97, "extract_state"),
    property<&ILorvex2::get_extract_zip, &ILorvex2::put_extract_zip, Text>(98, "extract_zip"),
    property<&ILorvex2::get_extract_country, &ILorvex2::put_extract_country, Text>(99, "extract_country"),
    property<&ILorvex2::get_no_one_empty_premise_match, &ILorvex2::put_no_one_empty_premise_match, I4>(100, "no_one_empty_premise_match"),
    property<&ILorvex2::get_Country, &ILorvex2::put_Country, Text>(101, "Country"),
    property<&ILorvex2::get_nationality_of_data, &ILorvex2::put_nationality_of_data, Text>(102, "nationality_of_data"),
    property<&ILorvex2::get_abbreviate_state, &ILorvex2::put_abbreviate_state, I4>(103, "abbreviate_state"),
    property<&ILorvex2::get_extract_premise, &ILorvex2::put_extract_premise, Text>(104, "extract_premise"),
    property<&ILorvex2::get_Premise, &ILorvex2::put_Premise, Text>(105, "Premise"),
    property<&ILorvex2::get_ZipScore, nullptr, Int>(106, "ZipScore"),
    property<&ILorvex2::get_extract_town, &ILorvex2::put_extract_town, Text>(107, "extract_town"),
    property<&ILorvex2::get_extract_thoroughfare, &ILorvex2::put_extract_thoroughfare, Text>(108, "extract_thoroughfare"),
    property<&ILorvex2::get_PostTown, &ILorvex2::put_PostTown, Text>(109, "PostTown"),
    property<&ILorvex2::get_Thoroughfare, &ILorvex2::put_Thoroughfare, Text>(110, "Thoroughfare"),
    property<&ILorvex2::get_Stringtype, &ILorvex2::put_Stringtype, Text>(111, "Stringtype"),
    property<&ILorvex2::get_JoinMarriedPrefixes, &ILorvex2::put_JoinMarriedPrefixes, I4>(112, "JoinMarriedPrefixes"),
    property<&ILorvex2::get_DropExcludedWords, &ILorvex2::put_DropExcludedWords, I4>(113, "DropExcludedWords"),
    property<&ILorvex2::get_Enabled, &ILorvex2::put_Enabled, com::VT_BOOL>(-514, "Enabled"),
});

// Folds only a-z, so characters outside ASCII compare exactly.
char16_t fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Each name byte is widened as unsigned before the compare, so a name only matches character by
// character, ignoring ASCII case: "addressee" finds Addressee.
bool same_name(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(static_cast<char16_t>(static_cast<unsigned char>(b[i])))) return false;
  return true;
}

}  // namespace

// The table in declaration order, as a read-only view.
std::span<const DispatchMember> dispatch_members() { return kMembers; }

// Returns the first entry with this DISPID, or null when none has it.
const DispatchMember* find_dispatch_member(com::DISPID id) {
  for (const auto& m : kMembers)
    if (m.id == id) return &m;
  return nullptr;
}

// Returns the first entry whose name matches without regard to ASCII case, or null.
const DispatchMember* find_dispatch_member(std::u16string_view name) {
  for (const auto& m : kMembers)
    if (same_name(name, m.name)) return &m;
  return nullptr;
}

HRESULT dispatch_ids_of_names(const com::OLECHAR* const* names, std::uint32_t count, com::DISPID* ids) {
  // A call with no names or no output array is rejected before any id is written.
  if (!names || !ids || count == 0) return com::E_INVALIDARG;
  HRESULT hr = com::S_OK;
  // A null first name counts as unknown and is not dereferenced.
  const DispatchMember* m = names[0] ? find_dispatch_member(std::u16string_view(names[0])) : nullptr;
  // An unknown name still gets DISPID_UNKNOWN written, so ids[0] is always filled.
  ids[0] = m ? m->id : com::DISPID_UNKNOWN;
  if (!m) hr = com::DISP_E_UNKNOWNNAME;
  // Parameters are not named: every further name is unknown.
  for (std::uint32_t i = 1; i < count; ++i) {
    ids[i] = com::DISPID_UNKNOWN;
    hr = com::DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT dispatch_invoke(ILorvex2& target, com::DISPID id, std::uint16_t flags, com::DISPPARAMS* params,
                        VARIANT* result, std::uint32_t* bad_argument) {
  const DispatchMember* m = find_dispatch_member(id);
  if (!m) return com::DISP_E_MEMBERNOTFOUND;
  // A call with no params is treated as having zero arguments.
  const std::uint32_t args = params ? params->cArgs : 0;
  // Initialised up front, so every failure path leaves the result VT_EMPTY.
  if (result) com::VariantInit(result);

  if (m->call) {
    // A method can only be invoked with DISPATCH_METHOD; reading or writing it as a property
    // fails.
    if (!(flags & com::DISPATCH_METHOD)) return com::DISP_E_MEMBERNOTFOUND;
    // The count must match exactly, because no method here has optional arguments.
    if (args != m->arguments || (args && !params->rgvarg)) return com::DISP_E_BADPARAMCOUNT;
    // Stands in for a null params, which can only reach here when the method takes zero arguments.
    const com::DISPPARAMS none{nullptr, nullptr, 0, 0};
    const HRESULT hr = m->call(target, params ? *params : none);
    // A type mismatch is always reported against argument position 0, whichever argument failed.
    if (hr == com::DISP_E_TYPEMISMATCH && bad_argument) *bad_argument = 0;
    return hr;
  }
  // Put is checked before get, so any flags that include DISPATCH_PROPERTYPUT are handled as a
  // put.
  if (flags & com::DISPATCH_PROPERTYPUT) {
    if (!m->put) return com::DISP_E_MEMBERNOTFOUND;
    if (args != 1 || !params->rgvarg) return com::DISP_E_BADPARAMCOUNT;
    const HRESULT hr = m->put(target, params->rgvarg[0]);
    if (hr == com::DISP_E_TYPEMISMATCH && bad_argument) *bad_argument = 0;
    return hr;
  }
  // DISPATCH_METHOD on a property reads it, for hosts that call a property as if it were a method.
  if (flags & (com::DISPATCH_PROPERTYGET | com::DISPATCH_METHOD)) {
    if (!m->get) return com::DISP_E_MEMBERNOTFOUND;
    if (args != 0) return com::DISP_E_BADPARAMCOUNT;
    // The result pointer may be null here; get_thunk then drops the value and frees a BSTR.
    return m->get(target, result);
  }
  // Flags that ask for neither a method, a get nor a put find no member.
  return com::DISP_E_MEMBERNOTFOUND;
}

}  // namespace lorvex
