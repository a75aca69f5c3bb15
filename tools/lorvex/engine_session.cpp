/*
 * Turns SessionOptions into a loaded, initialised engine object. The constructor first checks what
 * needs no library: that the data folder is given and is a directory, and that every --set name is
 * a known setting. It then loads the library, creates the object, initialises it with the folder,
 * and applies the base settings and the nationality. The user's values go in last, unless
 * settings_later leaves them for a later apply_settings call. Each failure leaves as a CliError
 * whose status becomes the exit code.
 */
#include "engine_session.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "cli_error.h"
#include "enginehost/base_settings.h"
#include "enginehost/engine_calls.h"

namespace lorvex_cli {

namespace {

// Stringtype is listed with the settings, but is_engine_setting refuses it, so --set cannot reach
// it; the stringtype command puts it itself.
constexpr std::array<std::string_view, 42> kSettingNames = {
    "phonetic_type", "household_matching", "must_match_premise", "must_match_sex", "use_equiv_name",
    "match_on_location", "use_premise_range", "combine_ae_and_as", "premise_first", "must_match_suffix",
    "fast_address", "proper_address", "extract_postcode", "matching_type", "scan_name_for_prefix",
    "names_contain_vowels", "name_delimiter", "mac_name_treatment", "extract_company", "extract_jobtitle",
    "scan_addresses", "default_thoroughfare", "default_salutation", "contact_fullname", "generate_contact",
    "consider_casing", "upper_case_town", "minimum_score", "extract_county", "extract_state", "extract_zip",
    "extract_country", "no_one_empty_premise_match", "nationality_of_data", "abbreviate_state", "extract_premise",
    "extract_town", "extract_thoroughfare", "JoinMarriedPrefixes", "DropExcludedWords", "MatchingMatrix",
    "Stringtype"};

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII A-Z is folded, so "Surname" equals "SURNAME" but any other byte must match
    // exactly; unequal lengths fail before any byte is compared.
    auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (low(a[i]) != low(b[i])) return false;
  }
  return true;
}

// Prefers the library file beside this program, then the one registered under the
// version-independent ProgID; when neither turns up, it still returns the path beside the program.
std::string engine_library() {
  const std::filesystem::path beside =
      std::filesystem::path(com::program_directory()) / com::shared_library_file_name(lorvex::kLibraryBaseName);
  std::error_code ec;
  // The error_code overload makes a location that cannot be examined count as absent instead of
  // throwing.
  if (std::filesystem::exists(beside, ec)) return beside.string();
  com::CLSID clsid;
  if (com::registered_clsid(lorvex::kVersionIndependentProgId, clsid)) {
    std::string registered = com::registered_library(clsid);
    if (!registered.empty()) return registered;
  }
  return beside.string();  // let the load say why it is not there
}

}  // namespace

bool is_engine_setting(const std::string& name) {
  for (auto s : kSettingNames)
    if (same_name(s, name) && s != "Stringtype") return true;
  return false;
}

EngineSession::EngineSession(const SessionOptions& options) {
  std::error_code ec;
  if (options.data_folder.empty()) throw CliError(kUsageError, "--data DIR is required");
  // Through the error_code overload, a path that cannot be examined reports as not a directory and
  // gets the same "does not exist" message.
  if (!std::filesystem::is_directory(options.data_folder, ec))
    throw CliError(kInputError, "data folder " + options.data_folder + " does not exist");
  for (const auto& [name, value] : options.settings)
    if (!is_engine_setting(name)) throw CliError(kUsageError, "unknown engine setting: " + name);

  std::string error;
  if (!server_.load(options.library.empty() ? engine_library() : options.library, error)) throw CliError(kOtherError, error);
  const com::HRESULT hr = server_.create_instance(lorvex::CLSID_Lorvex2, lorvex::IID_ILorvex2, engine_.out());
  if (com::failed(hr)) throw CliError(kOtherError, "cannot create the engine object from " + server_.path());

  lorvex::ILorvex2& e = *engine_;
  // Initialise takes the folder as a BSTR passed by pointer; the string is freed right after the
  // call, before its result is checked.
  com::BSTR path = com::SysAllocString(com::utf8_to_utf16(options.data_folder).c_str());
  com::BSTR reserved = nullptr;
  const com::HRESULT init = e.Initialise(&path, &reserved);
  com::SysFreeString(path);
  if (com::failed(init))
    throw CliError(kInputError, "cannot initialise the engine with " + options.data_folder + ": " +
                                    twinsift::last_error(e));
  try {
    // Default base choices go first and the nationality after them, so the user's --set values,
    // put last, override both.
    twinsift::apply_base_settings(e, twinsift::BaseSettingChoices{});
    twinsift::put_text(e, &lorvex::ILorvex2::put_nationality_of_data, options.nationality, "nationality_of_data");
  } catch (const twinsift::EngineError& x) {
    throw CliError(kOtherError, x.what());
  }
  if (!options.settings_later) apply_settings(options.settings);
}

void EngineSession::apply_settings(const std::vector<std::pair<std::string, std::string>>& settings) {
  lorvex::ILorvex2& e = *engine_;
  for (const auto& [name, value] : settings) {
    // The first refusal stops the loop; the values put before it stay set on the engine.
    const com::HRESULT set = twinsift::put_by_name(e, name, value);
    if (com::failed(set)) {
      std::string why = twinsift::last_error(e);
      throw CliError(kUsageError, "the engine refused " + name + "=" + value + (why.empty() ? "" : ": " + why));
    }
  }
}

}  // namespace lorvex_cli
