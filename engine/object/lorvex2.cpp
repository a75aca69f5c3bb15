/*
 * Implements the engine object: COM reference counting and interface lookup, IDispatch handed to
 * the dispatch table, and the ILorvex2 members. Initialise loads the reference tables and builds
 * the matrices; Generate fills the current slot's working copy from its input copy, copying a kept
 * result from GenerateMemo when one matches; Compare scores slot 1's working copy against slot 2's
 * into results_. Field properties reach the current slot through the field table of
 * field_properties.h, and settings properties through the setting table by dispatch identifier.
 * Failures leave a message in last_error_, which get_LastError returns through return_text.
 */
#include "object/lorvex2.h"

#include <cstring>
#include <new>
#include <string>

#include "object/code_page.h"
#include "object/dispatch_table.h"
#include "object/stringtype_classifier.h"
#include "refdata/byte_hash.h"

namespace lorvex {

using com::BSTR;
using com::HRESULT;

namespace {

// Raised in the constructor, lowered in the destructor, read by live_object_count; atomic because
// objects live on different threads.
std::atomic<std::int32_t> g_live_objects{0};

// All four checks test the same initialised_ flag; only the message differs: Generate uses the
// keys one, Compare, WipeResults and put_MatchingMatrix the score one, SetWeight the object one,
// the rest the first.
constexpr std::string_view kNotInitialised = "Lorvex has not been initialised";
constexpr std::string_view kKeysNotInitialised = "The LX_KEYS library has not been initialised";
constexpr std::string_view kScoreNotInitialised = "The LX_SCORE library has not been initialised";
constexpr std::string_view kObjectNotInitialised = "The Lorvex object has not been initialised";

// Every text get ends here: a null out-pointer gives E_POINTER, the text becomes a BSTR of at most
// kMaxGetChars (249) characters, and a null BSTR is reported as E_OUTOFMEMORY.
HRESULT return_text(std::string_view text, BSTR* value) {
  if (!value) return com::E_POINTER;
  *value = bstr_from_windows1252(text, kMaxGetChars);
  return *value ? com::S_OK : com::E_OUTOFMEMORY;
}

}  // namespace

std::int32_t live_object_count() { return g_live_objects.load(); }

// The matrix name starts as PERSONAL to match name_matrix_, which is built for kPersonal;
// references_ starts at 1, so the creator holds the first reference.
Lorvex2::Lorvex2()
    : settings_(make_default_settings()),
      blank_input_(make_blank_input_copy()),
      blank_working_(make_blank_working_copy()) {
  stringtype_text_.clear();
  matrix_name_.assign("PERSONAL");
  results_ = blank_results_;
  for (auto& s : slots_) {
    s.Input = blank_input_;
    s.Working = blank_working_;
  }
  last_error_.clear();
  ++g_live_objects;
}

Lorvex2::~Lorvex2() { --g_live_objects; }

// --- IUnknown ----------------------------------------------------------------

HRESULT Lorvex2::QueryInterface(const com::IID& iid, void** object) {
  if (!object) return com::E_POINTER;
  if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == IID_ILorvex2) {
    *object = static_cast<ILorvex2*>(this);
    AddRef();
    return com::S_OK;
  }
  if (iid == IID_ILorvexReplica) {
    *object = static_cast<ILorvexReplica*>(this);
    AddRef();
    return com::S_OK;
  }
  if (iid == IID_ILorvexWorkingCopy) {
    *object = static_cast<ILorvexWorkingCopy*>(this);
    AddRef();
    return com::S_OK;
  }
  *object = nullptr;
  return com::E_NOINTERFACE;
}

// The count is atomic, so AddRef and Release from different threads do not lose updates.
std::uint32_t Lorvex2::AddRef() { return ++references_; }

// The decremented count is read once into left, so the object is not touched after delete; the
// caller sees 0 when it was destroyed.
std::uint32_t Lorvex2::Release() {
  const std::uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

// --- IDispatch -------------------------------------------------------------

HRESULT Lorvex2::GetTypeInfoCount(std::uint32_t* count) {
  // No type information is offered: names and identifiers come from the dispatch table alone.
  if (!count) return com::E_POINTER;
  *count = 0;
  return com::S_OK;
}

HRESULT Lorvex2::GetTypeInfo(std::uint32_t, com::LCID, com::ITypeInfo** info) {
  if (info) *info = nullptr;
  return com::E_NOTIMPL;
}

HRESULT Lorvex2::GetIDsOfNames(const com::IID&, const com::OLECHAR* const* names, std::uint32_t count, com::LCID,
                               com::DISPID* ids) {
  return dispatch_ids_of_names(names, count, ids);
}

HRESULT Lorvex2::Invoke(com::DISPID id, const com::IID&, com::LCID, std::uint16_t flags, com::DISPPARAMS* params,
                        com::VARIANT* result, com::EXCEPINFO*, std::uint32_t* bad_argument) {
  // The interface identifier, locale and exception info are not used; the table decides by
  // dispatch identifier and flags.
  return dispatch_invoke(*this, id, flags, params, result, bad_argument);
}

// --- Object state -----------------------------------------------------------

HRESULT Lorvex2::get_Temp(std::int16_t* value) {
  if (!value) return com::E_POINTER;
  *value = temp_;
  return com::S_OK;
}

HRESULT Lorvex2::put_Temp(std::int16_t value) {
  temp_ = value;
  return com::S_OK;
}

// initialised_ is cleared before loading, so a failed load leaves the object uninitialised even
// after an earlier success. A null dat_path is read as a null BSTR, and the path is cut to
// kMaxDataPathLength UTF-16 units before conversion.
HRESULT Lorvex2::Initialise(BSTR* dat_path, BSTR*) {
  set_last_error({});
  initialised_ = false;
  // The folder is named in the file system's own encoding: UTF-8 outside
  // Windows, so that a folder whose name has characters beyond Windows-1252
  // still opens.
  std::u16string_view wide = bstr_view(dat_path ? *dat_path : nullptr);
  if (wide.size() > kMaxDataPathLength) wide = wide.substr(0, kMaxDataPathLength);
#if defined(_WIN32)
  const std::string path = to_windows1252(wide);
#else
  const std::string path = com::utf16_to_utf8(wide);
#endif
  // The memo and workspace are emptied before the load, so nothing made from the previous tables
  // survives it, whether or not the load succeeds.
  generate_memo_.clear();  // the reference tables change
  workspace_.forget();
  const LoadOutcome outcome = reference_.load(path);
  if (outcome.status != LoadStatus::kLoaded) {
    set_last_error(outcome.message);
    return outcome.status == LoadStatus::kNoPath ? com::E_INVALIDARG : com::E_FAIL;
  }
  company_matrix_ = build_company_matrix();
  name_matrix_ = build_name_matrix(NameMatrixType::kPersonal);
  // Each successful Initialise sets the minimum score to 20, replacing any value put earlier.
  settings_.comparison.minimum_score = 20;
  initialised_ = true;
  // Kept only on success; Replicate loads its copy's tables from this folder.
  data_path_ = path;
  return com::S_OK;
}

// The replica loads its own tables from data_path_ and copies the configuration; its slots,
// results, LastError, memo, Stringtype text and current slot start fresh. A failed load leaves the
// message in this object's LastError, and the caller receives the replica's first reference.
HRESULT Lorvex2::Replicate(ILorvex2** replica) {
  if (!replica) return com::E_POINTER;
  *replica = nullptr;
  Lorvex2* copy = new (std::nothrow) Lorvex2();
  if (!copy) return com::E_OUTOFMEMORY;
  if (initialised_) {
    const LoadOutcome outcome = copy->reference_.load(data_path_);
    if (outcome.status != LoadStatus::kLoaded) {
      set_last_error(outcome.message);
      copy->Release();
      return com::E_FAIL;
    }
  }
  copy->initialised_ = initialised_;
  copy->data_path_ = data_path_;
  copy->temp_ = temp_;
  copy->settings_ = settings_;
  copy->weights_ = weights_;
  copy->name_matrix_ = name_matrix_;
  copy->company_matrix_ = company_matrix_;
  copy->matrix_name_ = matrix_name_;
  copy->enabled_ = enabled_;
  *replica = copy;
  return com::S_OK;
}

// --- Saved working copies ---------------------------------------------------

WorkingCopyIdentity Lorvex2::working_copy_identity() {
  // Byte equality of the settings implies equal values, so the hash of the
  // last settings is taken again as long as their bytes stay the same.
  if (!settings_identity_known_ ||
      std::memcmp(&identity_settings_, &settings_.generation, sizeof identity_settings_) != 0) {
    // Copied as a block, padding included, so the next memcmp compares exactly these bytes.
    std::memcpy(&identity_settings_, &settings_.generation, sizeof identity_settings_);
    settings_identity_ = generation_settings_identity(settings_.generation);
    settings_identity_known_ = true;
  }
  return {fold32(reference_.identity()), settings_identity_};
}

// A null buffer is allowed only with capacity 0, which makes a call that just reports the length
// needed. When the record does not fit, length still receives that length and the result is
// kWorkingCopyBufferTooSmall.
HRESULT Lorvex2::SaveWorkingCopy(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* length) {
  set_last_error({});
  if (!length || (!buffer && capacity)) return com::E_POINTER;
  *length = 0;
  if (!initialised_) {
    set_last_error(kNotInitialised);
    return com::E_FAIL;
  }
  const std::size_t n = save_working_copy(current().Working, working_copy_identity(), buffer, capacity);
  *length = static_cast<std::uint32_t>(n);
  if (n > capacity) {
    set_last_error("The buffer is too small for the saved record; the length returned is the length needed");
    return kWorkingCopyBufferTooSmall;
  }
  return com::S_OK;
}

HRESULT Lorvex2::RestoreWorkingCopy(const std::uint8_t* bytes, std::uint32_t length) {
  set_last_error({});
  if (!bytes && length) return com::E_POINTER;
  if (!initialised_) {
    set_last_error(kNotInitialised);
    return com::E_FAIL;
  }
  RecordSlot& slot = current();
  const RestoreOutcome outcome = restore_working_copy(bytes, length, working_copy_identity(), slot.Working);
  if (outcome != RestoreOutcome::kRestored) {
    set_last_error(restore_refusal_message(outcome));
    return com::E_FAIL;
  }
  // The input copy is blanked after a successful restore, so a later Generate works from a blank
  // input and replaces the restored working copy.
  blank_in_place(slot.Input);
  return com::S_OK;
}

HRESULT Lorvex2::get_LastError(BSTR* value) { return return_text(last_error_.view(), value); }

HRESULT Lorvex2::get_CurrentRecord(std::int16_t* value) {
  if (!value) return com::E_POINTER;
  *value = current_slot_;
  return com::S_OK;
}

HRESULT Lorvex2::put_CurrentRecord(std::int16_t value) {
  // current() indexes slots_ by value - 1; this check keeps that index at 0 or 1, and a refused
  // value leaves the slot unchanged.
  if (value != 1 && value != 2) {
    set_last_error("Record Selected must be 1 or 2");
    return com::E_INVALIDARG;
  }
  current_slot_ = value;
  return com::S_OK;
}

HRESULT Lorvex2::WipeInputFields() {
  set_last_error({});
  if (!initialised_) {
    set_last_error(kNotInitialised);
    return com::E_FAIL;
  }
  // Blanked in place: a block copy of the blank copies (8 KB) costs about
  // twice as much as clearing and writing back their few bytes that are not zero.
  blank_in_place(current().Input);
  // Both copies of the current slot are blanked; WipeOutputFields below blanks only the working
  // copy, keeping the fields put.
  blank_in_place(current().Working);
  return com::S_OK;
}

HRESULT Lorvex2::WipeOutputFields() {
  set_last_error({});
  if (!initialised_) {
    set_last_error(kNotInitialised);
    return com::E_FAIL;
  }
  blank_in_place(current().Working);
  return com::S_OK;
}

HRESULT Lorvex2::WipeResults() {
  set_last_error({});
  if (!initialised_) {
    set_last_error(kScoreNotInitialised);
    return com::E_FAIL;
  }
  results_ = blank_results_;
  return com::S_OK;
}

HRESULT Lorvex2::Generate() {
  set_last_error({});
  if (!initialised_) {
    set_last_error(kKeysNotInitialised);
    return kGenerateNotInitialised;
  }
  RecordSlot& slot = current();
  // A record generated lately under the same settings is copied, not made
  // again. The input copy is hashed only where the memo can answer or will
  // keep the result: a host that never generates in slot 2 (an import)
  // does not pay for it.
  const bool memo = current_slot_ == 2 || !generate_memo_.empty();
  const std::uint64_t key = memo ? GenerateMemo::hash_of(slot.Input, settings_.generation) : 0;
  if (const WorkingCopy* kept = memo ? generate_memo_.find(key, slot.Input, settings_.generation) : nullptr) {
    slot.Working = *kept;
    // A hit skips generate_record, so presence_ is worked out from the input copy here instead.
    presence_ = presence_of(slot.Input);
    return com::S_OK;
  }
  // Blanked first so that fields generate_record leaves unwritten are empty rather than left from
  // the slot's previous record.
  blank_in_place(slot.Working);
  generate_record(slot.Input, slot.Working, settings_.generation, reference_, presence_, workspace_);
  // key was computed above, because current_slot_ == 2 makes memo true.
  if (current_slot_ == 2) generate_memo_.keep(key, slot.Input, settings_.generation, slot.Working);
  return com::S_OK;
}

HRESULT Lorvex2::Compare() {
  set_last_error({});
  if (!initialised_) {
    set_last_error(kScoreNotInitialised);
    return com::E_FAIL;
  }
  // Results are wiped first so no score from the previous pair survives; the comparison always
  // takes slot 1 against slot 2, whatever the current slot.
  if (com::failed(WipeResults())) {
    set_last_error("Could not wipe result info");
    return com::E_FAIL;
  }
  compare_records(slots_[0].Working, slots_[1].Working,
                  CompareTables{settings_.comparison, weights_, name_matrix_, company_matrix_, reference_},
                  compare_workspace_, results_);
  return com::S_OK;
}

HRESULT Lorvex2::SetWeight(BSTR field_name, std::int32_t sure, std::int32_t likely, std::int32_t possible,
                           std::int32_t one_empty, std::int32_t both_empty) {
  set_last_error({});
  if (!initialised_) {
    set_last_error(kObjectNotInitialised);
    return com::E_FAIL;
  }
  // At most 253 characters of the name are converted into this buffer; an empty or unknown name
  // gives E_INVALIDARG with its message.
  char name[254];
  to_windows1252(bstr_view(field_name), name, 253);
  switch (weights_.set(name, sure, likely, possible, one_empty, both_empty)) {
    case SetWeightResult::kSet: return com::S_OK;
    case SetWeightResult::kEmptyName: set_last_error("Empty field name string passed to SET_WEIGHT"); break;
    case SetWeightResult::kUnknownName: set_last_error("Unrecognised field passed to SET_WEIGHT"); break;
  }
  return com::E_INVALIDARG;
}

HRESULT Lorvex2::get_MatchingMatrix(BSTR* value) { return return_text(matrix_name_.view(), value); }

HRESULT Lorvex2::put_MatchingMatrix(BSTR value) {
  set_last_error({});
  if (!initialised_) {
    set_last_error(kScoreNotInitialised);
    return com::E_FAIL;
  }
  char text[254];
  to_windows1252(bstr_view(value), text, 253);
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Rebuilt on every put, before the value is checked, so even a rejected value resets the company
  // matrix.
  company_matrix_ = build_company_matrix();

  // A value that names a file: a drive letter and colon, or a path with a
  // separator. The file is opened by the name as given (upper-casing would
  // lose it on a case-sensitive file system); the matrix name stores it
  // upper-cased like every other value.
  const bool is_path = upper.size() > 1 && (upper[1] == ':' || upper.find_first_of("/\\") != std::string::npos);
  if (is_path) {
    if (load_matrix_file(text, name_matrix_)) {
      matrix_name_.assign(upper);
      return com::S_OK;
    }
    set_last_error("The matrix file supplied does not exist or is not valid");
    upper = "PERSONAL";
  }
  NameMatrixType type;
  if (upper == "PERSONAL" || upper == "INDIVIDUAL") {
    type = NameMatrixType::kPersonal;
  } else if (upper == "PERSONAL2") {
    type = NameMatrixType::kPersonal2;
  } else if (upper == "FAMILY" || upper == "HOUSEHOLD") {
    type = NameMatrixType::kHousehold;
    // Choosing the household matrix also turns on household matching in both the comparison and
    // the generation settings.
    settings_.comparison.household_matching = 1;
    settings_.generation.household_matching = 1;
  } else {
    set_last_error("Unrecognised matrix type passed");
    // An unknown name leaves name_matrix_ and matrix_name_ as they were.
    return com::E_INVALIDARG;
  }
  name_matrix_ = build_name_matrix(type);
  matrix_name_.assign(upper);
  return com::S_OK;
}

HRESULT Lorvex2::get_Stringtype(BSTR* value) {
  // Classifies the stored text afresh on every get: the tables or the
  // nationality may have changed since the put.
  const char letter = classify_stringtype(stringtype_text_.view(), settings_.generation.nationality_of_data, reference_);
  return return_text(std::string_view(&letter, 1), value);
}

HRESULT Lorvex2::put_Stringtype(BSTR value) {
  // Only the text is stored, up to 249 characters; it is classified on each get.
  to_windows1252(bstr_view(value), stringtype_text_.chars, decltype(stringtype_text_)::kCapacity);
  return com::S_OK;
}

HRESULT Lorvex2::get_Enabled(com::VARIANT_BOOL* value) {
  if (!value) return com::E_POINTER;
  *value = enabled_;
  return com::S_OK;
}

HRESULT Lorvex2::put_Enabled(com::VARIANT_BOOL value) {
  // Any nonzero value is stored as VARIANT_TRUE, so a get returns only VARIANT_TRUE or
  // VARIANT_FALSE.
  enabled_ = value ? com::VARIANT_TRUE : com::VARIANT_FALSE;
  return com::S_OK;
}

// --- Field properties -------------------------------------------------------

HRESULT Lorvex2::get_text(TextField field, BSTR* value) {
  const TextFieldProperty& p = text_field_property(field);
  WorkingCopy& w = current().Working;
  // Input fields are read from the working copy's Fields, output fields from its Out.
  const FieldRef f = p.in_record ? p.in_record(w.Fields) : p.in_output(w.Out);
  // A one-character field has no terminator: NUL gives the empty string, anything else exactly one
  // character.
  if (f.single_char) return return_text(f.text[0] ? std::string_view(f.text, 1) : std::string_view(), value);
  return return_text(std::string_view(f.text, ::strnlen(f.text, f.capacity)), value);
}

HRESULT Lorvex2::put_text(TextField field, BSTR value) {
  const TextFieldProperty& p = text_field_property(field);
  const std::u16string_view text = bstr_view(value);
  // Output fields are written in the working copy only and carry no given flag; a one-character
  // field takes the first converted character.
  if (p.in_output) {
    const FieldRef f = p.in_output(current().Working.Out);
    if (f.single_char) {
      char first[9];
      to_windows1252(text, first, 8);
      f.text[0] = first[0];
    } else {
      to_windows1252(text, f.text, p.put_keep);
    }
    return com::S_OK;
  }
  // Input fields are written to both copies, cut to put_keep characters, and the given flag is set
  // even for an empty value, which marks the field as put.
  for (RecordFields* r : {&current().Input.Fields, &current().Working.Fields}) {
    const FieldRef f = p.in_record(*r);
    to_windows1252(text, f.text, p.put_keep);
    if (f.given) *f.given = 1;
  }
  return com::S_OK;
}

HRESULT Lorvex2::get_score(Score which, std::int32_t* value) {
  if (!value) return com::E_POINTER;
  *value = results_.score(which);
  return com::S_OK;
}

// --- Settings ---------------------------------------------------------------

HRESULT Lorvex2::get_setting_name(com::DISPID id, BSTR* value) {
  // find_setting is dereferenced unchecked: the dispatch identifier must name a setting.
  return return_text(get_enumerated(settings_, *find_setting(id)), value);
}

HRESULT Lorvex2::put_setting_name(com::DISPID id, BSTR value) {
  const SettingProperty& p = *find_setting(id);
  const std::u16string_view text = bstr_view(value);
  const SettingPutResult r = put_enumerated(settings_, p, to_windows1252(text));
  // LastError is set only when a message comes back, so a successful put leaves the earlier
  // message.
  if (!r.message.empty()) set_last_error(r.message);
  return r.hr;
}

HRESULT Lorvex2::get_setting_number(com::DISPID id, std::int32_t* value) {
  if (!value) return com::E_POINTER;
  *value = get_number(settings_, *find_setting(id));
  return com::S_OK;
}

HRESULT Lorvex2::get_setting_number16(com::DISPID id, std::int16_t* value) {
  if (!value) return com::E_POINTER;
  *value = static_cast<std::int16_t>(get_number(settings_, *find_setting(id)));
  return com::S_OK;
}

HRESULT Lorvex2::put_setting_number(com::DISPID id, std::int32_t value) {
  put_number(settings_, *find_setting(id), value);
  return com::S_OK;
}

HRESULT Lorvex2::get_minimum_score(std::int32_t* value) {
  if (!value) return com::E_POINTER;
  *value = settings_.comparison.minimum_score;
  return com::S_OK;
}

HRESULT Lorvex2::put_minimum_score(std::int32_t value) {
  // Stored without a range check; the next Initialise sets it back to 20.
  settings_.comparison.minimum_score = value;
  return com::S_OK;
}

HRESULT Lorvex2::get_name_delimiter(BSTR* value) {
  const char d = settings_.generation.name_delimiter;
  return return_text(d ? std::string_view(&d, 1) : std::string_view(), value);
}

HRESULT Lorvex2::put_name_delimiter(BSTR value) {
  const std::u16string_view text = bstr_view(value);
  char first[2];
  // An empty value gives E_INVALIDARG; otherwise its first character goes into both the comparison
  // and the generation settings, and the get reads the generation one.
  if (to_windows1252(text, first, 1) == 0) return com::E_INVALIDARG;
  settings_.comparison.name_delimiter = first[0];
  settings_.generation.name_delimiter = first[0];
  return com::S_OK;
}

HRESULT Lorvex2::get_default_salutation(BSTR* value) {
  return return_text(settings_.generation.default_salutation.view(), value);
}

HRESULT Lorvex2::put_default_salutation(BSTR value) {
  auto& f = settings_.generation.default_salutation;
  // The salutation is part of the generation settings, so changing it changes both the memo's key
  // and the identity of saved working copies.
  to_windows1252(bstr_view(value), f.chars, f.kCapacity);
  return com::S_OK;
}

}  // namespace lorvex
