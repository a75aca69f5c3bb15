/*
 * Builds one output record from an input record. The name fields are parsed first, then the
 * postcode and zip fields, then the address lines, whose first lines may be handed to the name,
 * company or job analysers. Company and job fields are analysed next, then the phones, keys,
 * casing, reference, salutation and DATAFLAG. Analyser results reach the WorkingCopy through
 * fill-if-empty merges, so the order of the merges decides which source wins. GenerateWorkspace
 * carries the kept addressee parse and the address analyser from one call to the next. DATAFLAG is
 * built last because it compares input fields with the finished output.
 */
#include "keys/generate_pipeline.h"

#include <cstdio>
#include <cstring>

#include "address/address_casing.h"
#include "address/address_key.h"
#include "address/company.h"
#include "address/company_key.h"
#include "address/job_title.h"
#include "address/line_analysis.h"
#include "address/postcode.h"
#include "address/record_line_dispatcher.h"
#include "address/zip_reader.h"
#include "keys/name_key.h"
#include "keys/telephone_split.h"
#include "names/name_block.h"
#include "names/name_parser.h"
#include "names/proper_case.h"
#include "names/salutation.h"
#include "refdata/reference_data.h"

namespace lorvex {

namespace {

// Mac length passed to proper casing for the prefix, initials, suffix and qualification fields, in
// place of the setting used for forenames and surnames.
constexpr int kSalutationMacLength = 6;

template <std::size_t N>
bool has_text(const FixedText<N>& f) {
  return !f.empty();
}

// Fills `to` from `from` when `to` is still empty: the merge rule of every
// analyser's results.
template <std::size_t N, std::size_t M>
void fill_if_empty(FixedText<N>& to, const FixedText<M>& from) {
  // An empty `from` leaves `to` untouched, so whichever merge reaches a field first keeps it.
  if (to.empty() && !from.empty()) to.assign(from.view());
}

// Copies only the given markers of the listed fields; the texts reach the working copy later
// through the merges.
void copy_given_flags(const RecordFields& in, RecordFields& out) {
  out.Addressee.given = in.Addressee.given;
  out.Prefix.given = in.Prefix.given;
  out.Suffix.given = in.Suffix.given;
  out.Forenames.given = in.Forenames.given;
  out.Surname.given = in.Surname.given;
  out.Qualification.given = in.Qualification.given;
  out.Initials.given = in.Initials.given;
  out.Address.FlatNumber.given = in.Address.FlatNumber.given;
  out.Address.Premise.given = in.Address.Premise.given;
  for (int i = 0; i < kAddressLines; ++i) out.Address.Address[i].given = in.Address.Address[i].given;
  out.Address.Country.given = in.Address.Country.given;
  out.Post.Postcode.given = in.Post.Postcode.given;
  out.Post.PostOut.given = in.Post.PostOut.given;
  out.Post.PostIn.given = in.Post.PostIn.given;
  out.Zip.Zipcode.given = in.Zip.Zipcode.given;
  out.Company.given = in.Company.given;
  out.Telephone.given = in.Telephone.given;
  out.Fax.given = in.Fax.given;
  out.JobTitle.given = in.JobTitle.given;
  out.Department.given = in.Department.given;
}

// Every flag set through here also raises kChangedAny, so kChangedAny is set whenever any specific
// change is recorded by this helper.
void set_changed(WorkingCopy& w, ChangedFlag flag) {
  w.Out.ChangedFlags[kChangedAny] = 1;
  w.Out.ChangedFlags[flag] = 1;
}

// Step 5: the addressee parse, then the parts parse when Surname was
// supplied; each merges only into what is still empty.
// The addressee parse of `block`, or the kept one when it began from the same
// bytes under the same settings and supplied fields.
NameLineClass parse_addressee(NameBlock& block, const GenerationSettings& s, ReferenceData& tables,
                              const SuppliedFields& supplied, KeptAddresseeParse& kept) {
  // A kept parse is reused only when all four supplied flags match and the block and settings
  // match byte for byte; any difference in their raw bytes forces a fresh parse.
  const bool same_supplied = kept.supplied.name == supplied.name && kept.supplied.company == supplied.company &&
                             kept.supplied.job_title == supplied.job_title &&
                             kept.supplied.department == supplied.department;
  if (kept.used && same_supplied && std::memcmp(&kept.before, &block, sizeof block) == 0 &&
      std::memcmp(&kept.settings, &s, sizeof s) == 0) {
    block = kept.after;
    return kept.result;
  }
  // The kept parse is marked unused while it is refilled, so a partly refilled cache is never
  // matched.
  kept.used = false;
  kept.before = block;
  kept.settings = s;
  kept.supplied = supplied;
  // parse_name rewrites `block` in place; `after` snapshots the parsed block so a later hit
  // restores both the block and the class.
  kept.result = parse_name(block, EntryMode::kAddressee, s, tables, supplied);
  kept.after = block;
  kept.used = true;
  return kept.result;
}

void run_names(const InputCopy& input, WorkingCopy& w, const GenerationSettings& s, ReferenceData& tables,
               const PresenceFlags& presence, NameBlock& block, KeptAddresseeParse& kept) {
  const SuppliedFields supplied{presence.name, presence.company, presence.job_title, presence.department};
  load_name_block(input.Fields, block);
  if (input.Fields.Addressee.given) {
    const NameLineClass c = parse_addressee(block, s, tables, supplied, kept);
    // Company lines are flagged only when extract_company is set; job-title and department lines
    // both depend on extract_jobtitle.
    if (c == NameLineClass::kCompany && s.extract_company) set_changed(w, kChangedCompany);
    if (c == NameLineClass::kJobTitle && s.extract_jobtitle) set_changed(w, kChangedJobTitle);
    if (c == NameLineClass::kDepartment && s.extract_jobtitle) set_changed(w, kChangedDepartment);
    merge_name_results(block, w);
    if (block.changed) set_changed(w, kChangedNames);
  }
  if (input.Fields.Surname.given) {
    // The parts are parsed into their own block so the addressee results in `block` survive unless
    // the rule below replaces them.
    NameBlock parts{};
    load_name_block(input.Fields, parts);
    parse_name(parts, EntryMode::kParts, s, tables, supplied);
    merge_name_results(parts, w);
    if (parts.changed) set_changed(w, kChangedNames);
    // The addressee parse, when there was one, keeps the key words and facts.
    // When the parts take over, an excluded word the addressee held still
    // counts: "The Occupier" with an empty Surname column is flagged.
    if (!input.Fields.Addressee.given || block.KeySurname.empty()) {
      const bool excluded = input.Fields.Addressee.given && block.excluded_word;
      block = parts;
      block.excluded_word = block.excluded_word || excluded;
    }
  }
  // With neither field given, the block holds only what load_name_block put there and is merged as
  // loaded.
  if (!input.Fields.Addressee.given && !input.Fields.Surname.given) merge_name_results(block, w);
}

// Step 6: the postcode and zip fields. Returns whether the postcode fields
// gave a postcode.
bool analyse_post_fields(const InputCopy& input, WorkingCopy& w, ReferenceData& tables, PostcodeResult& result,
                         bool& zip_valid) {
  // Default MailsortSwitches are used here, whatever the generation settings hold.
  const bool found = analyse_postcode_fields(input.Fields.Post, MailsortSwitches{}, tables.mailsort(), result);
  // zip_valid is reset on every call, so a record without a Zipcode reports no valid zip.
  zip_valid = false;
  if (input.Fields.Zip.Zipcode.given) {
    // The raw zip text is copied first; write_zip then writes the parsed parts into the same
    // block.
    w.Fields.Zip.Zipcode.text.assign(input.Fields.Zip.Zipcode.text.view());
    const ZipResult zip = read_zip(input.Fields.Zip.Zipcode.text.view());
    zip_valid = zip.valid();
    write_zip(zip, w.Fields.Zip);
  }
  return found;
}

// Step 11 for the postcode group.
void merge_postcode(const PostcodeResult& result, WorkingCopy& w) {
  // A result with no postcode leaves every post field and the mailsort codes untouched.
  if (!result.present) return;
  fill_if_empty(w.Fields.Post.Postcode.text, result.Postcode);
  fill_if_empty(w.Fields.Post.PostOut.text, result.PostOut);
  fill_if_empty(w.Fields.Post.PostIn.text, result.PostIn);
  fill_if_empty(w.Fields.Post.Sector, result.Sector);
  // Selection code and residue code are taken together, so RESIDUECODE always comes from the same
  // result as the selection code it accompanies.
  if (w.Out.MAILSORTSELECTIONCODE.empty()) {
    w.Out.MAILSORTSELECTIONCODE.assign(result.MAILSORTSELECTIONCODE.view());
    w.Out.RESIDUECODE = result.RESIDUECODE;
  }
}

// Step 11 for the address group: every element only where still empty.
void merge_address(const AddressResult& r, WorkingCopy& w) {
  AddressBlock& a = w.Fields.Address;
  fill_if_empty(a.FlatNumber.text, r.FlatNumber);
  fill_if_empty(a.Premise.text, r.Premise);
  for (int i = 0; i < kAddressLines; ++i) fill_if_empty(a.Address[i].text, r.Address[static_cast<std::size_t>(i)]);
  fill_if_empty(a.HouseName, r.HouseName);
  fill_if_empty(a.Thoroughfare, r.Thoroughfare);
  fill_if_empty(a.Locality, r.Locality);
  fill_if_empty(a.PostTown, r.PostTown);
  fill_if_empty(a.County, r.County);
  fill_if_empty(a.State, r.State);
  fill_if_empty(a.Country.text, r.Country);
  // ForeignCountry is merged into the output block, not into the address fields.
  fill_if_empty(w.Out.ForeignCountry, r.ForeignCountry);
}

// The zip text without the separator that stands before an empty extension.
std::string_view zip_text(const ZipResult& zip) {
  std::string_view t = zip.zip_text.view();
  while (!t.empty() && (t.back() == ' ' || t.back() == '-')) t.remove_suffix(1);
  return t;
}

// Step 7 without the address analysis: the given address fields as they are.
void copy_address(const InputCopy& input, WorkingCopy& w) { w.Fields.Address = input.Fields.Address; }

// The ChangedFlags of a line that an analyser took out of another field.
void mark_line_taken(WorkingCopy& w, LineType type) {
  // Other line types leave the changed flags as they are.
  switch (type) {
    case LineType::kName: set_changed(w, kChangedNames); break;
    case LineType::kCompany: set_changed(w, kChangedCompany); break;
    case LineType::kJobTitle: set_changed(w, kChangedJobTitle); break;
    case LineType::kDepartment: set_changed(w, kChangedDepartment); break;
    default: break;
  }
}

// Step 12: telephone and fax.
void split_phone(const PhoneBlock& in, PhoneBlock& out, bool north_american) {
  // The given parts are copied first; the split fills only the area and local codes that are still
  // empty, and an empty number keeps the copied codes.
  out.Number.assign(in.Number.view());
  out.AreaCode.assign(in.AreaCode.view());
  out.LocalCode.assign(in.LocalCode.view());
  if (in.Number.empty()) return;
  const TelephoneParts parts = split_telephone(in.Number.view(), north_american);
  fill_if_empty(out.AreaCode, parts.area_code);
  fill_if_empty(out.LocalCode, parts.local_code);
}

template <std::size_t N>
void case_field(FixedText<N>& field, const Marker& markers, KeyedFileTable& names, int mac_length) {
  if (field.empty()) return;
  // proper_case writes into this buffer, which is then copied back into the field.
  FixedText<100> out;
  proper_case(field.view(), markers.view(), &names, mac_length, out, nullptr);
  field.assign(out.view());
}

// Step 14: proper casing of the name fields.
void case_names(WorkingCopy& w, const NameBlock& b, const GenerationSettings& s, KeyedFileTable& names) {
  RecordFields& f = w.Fields;
  const int mac = s.mac_name_treatment;
  // Salutation-like fields use the fixed mac length; the forename and surname fields below use the
  // mac_name_treatment setting.
  case_field(f.Prefix.text, b.markers.Prefix, names, kSalutationMacLength);
  case_field(f.Initials.text, b.markers.Initials, names, kSalutationMacLength);
  case_field(f.SecondPrefix.text, b.markers.SecondPrefix, names, kSalutationMacLength);
  case_field(f.SecondInitials.text, b.markers.SecondInitials, names, kSalutationMacLength);
  case_field(f.Suffix.text, b.markers.Suffix, names, kSalutationMacLength);
  case_field(f.Qualification.text, b.markers.Qualification, names, kSalutationMacLength);
  case_field(f.Forenames.text, b.markers.Forenames, names, mac);
  case_field(f.Surname.text, b.markers.Surname, names, mac);
  case_field(f.SecondForenames.text, b.markers.SecondForenames, names, mac);
  case_field(f.SecondSurname.text, b.markers.SecondSurname, names, mac);
}

// Appends `text` to `out` (at most 99 characters in all).
void append(FixedText<100>& out, std::string_view text) {
  const std::size_t n = out.size();
  // Assumes `out` holds at most 99 characters. For example, 95 held characters and "SMITH" give k
  // = 4, so "SMIT" is appended and the terminator lands at index 99.
  const std::size_t room = 99 - n;
  const std::size_t k = text.size() < room ? text.size() : room;
  std::memcpy(out.chars + n, text.data(), k);
  out.chars[n + k] = '\0';
}

// Step 17: NAME_field, built only when the first person has a key surname.
void build_name_field(const NameBlock& b, char delimiter, FixedText<100>& out) {
  out.clear();
  if (b.KeySurname.empty()) return;
  // A zero delimiter becomes a space.
  const char d[2] = {delimiter ? delimiter : ' ', '\0'};
  // The surname prefix is appended directly before the key surname, with no delimiter between
  // them.
  if (b.surname_prefix_in_use[0]) append(out, b.surname_prefix[0].view());
  append(out, b.KeySurname.view());
  append(out, d);
  append(out, b.KeyForename.view());
  append(out, d);
  append(out, b.KeyThird.view());
  // Without a second key surname the field ends after the first person's third word. With both
  // persons and a space delimiter it reads like "SMITH JOHN A & JONES MARY B".
  if (b.SecondKeySurname.empty()) return;
  append(out, d);
  append(out, "&");
  append(out, d);
  if (b.surname_prefix_in_use[1]) append(out, b.surname_prefix[1].view());
  append(out, b.SecondKeySurname.view());
  append(out, d);
  append(out, b.SecondKeyForename.view());
  append(out, d);
  append(out, b.SecondKeyThird.view());
}

// Step 20.
void build_unique_reference(const InputCopy& input, const GenerationSettings& s, FixedText<25>& out) {
  // A reference that is empty or all spaces counts as blank; any other reference is copied as it
  // stands, spaces included.
  bool blank = true;
  for (char c : input.ReferenceIn.view())
    if (c != ' ') blank = false;
  if (!blank) {
    out.assign(input.ReferenceIn.view());
    return;
  }
  // A negative counter becomes 0 and the width is clamped to 0..25. For example, counter 42 with
  // width 6 gives "000042".
  const long counter = s.reference_counter < 0 ? 0 : s.reference_counter;
  const std::size_t width = s.reference_width < 0 ? 0 : (s.reference_width > 25 ? 25 : s.reference_width);
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%ld", counter);
  char text[26];
  std::size_t len = 0;
  // Zero padding is added only when the digits are shorter than the width; longer digits are kept
  // whole, up to 25 characters.
  for (std::size_t i = static_cast<std::size_t>(n); i < width; ++i) text[len++] = '0';
  for (int i = 0; i < n && len < 25; ++i) text[len++] = digits[i];
  out.assign(std::string_view(text, len));
}

// kExtract gives 'X'; any other mode gives 'C'.
char extraction_letter(std::int16_t mode) { return mode == kExtract ? 'X' : 'C'; }

// Steps 15, 16, 19 and 23: DATAFLAG.
void build_dataflag(const InputCopy& input, WorkingCopy& w, const GenerationSettings& s, const NameBlock& b) {
  char flag[21];
  // All 20 positions start as spaces. Positions 2, 8 and 12 are left for the caller, which writes
  // them after this function returns.
  std::memset(flag, ' ', 20);
  flag[20] = '\0';
  const RecordFields& in = input.Fields;
  const RecordFields& out = w.Fields;
  if (b.excluded_word) flag[0] = 'X';
  // A position is marked only when the input field was empty and the output field is not, so only
  // extracted values are flagged.
  if (in.Company.text.empty() && !out.Company.text.empty()) flag[1] = 'C';
  if (in.JobTitle.text.empty() && !out.JobTitle.text.empty()) flag[3] = 'J';
  // When both a job title and a department were extracted, 'D' overwrites 'J' because it is
  // written second.
  if (in.Department.text.empty() && !out.Department.text.empty()) flag[3] = 'D';
  const PostcodeDataflags post = postcode_dataflags(in.Post, out.Post.Postcode.text.view());
  flag[kDataflagPostcodeChanged] = post.changed;
  flag[kDataflagPostcodeFound] = post.found;
  if (!out.Prefix.text.empty() && b.prefix_fact != PrefixFact::kNone) flag[7] = static_cast<char>(b.prefix_fact);
  const char first = out.Forenames.text.chars[0];
  if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))
    flag[9] = static_cast<char>(first >= 'a' ? first - 'a' + 'A' : first);
  if (second_person_sex(b) == 'M' || second_person_sex(b) == 'F') flag[11] = second_person_sex(b);
  flag[13] = 'N';
  const bool business = s.matching_type == kMatchingBusiness;
  // Fast address with business matching gives 'C', fast otherwise gives 'J'; a full address run
  // gives 'B' for business and 'I' otherwise.
  flag[14] = s.fast_address ? (business ? 'C' : 'J') : (business ? 'B' : 'I');
  if (in.Address.Premise.text.empty() && !out.Address.Premise.text.empty()) flag[15] = extraction_letter(s.extract_premise);
  if (in.Zip.Zipcode.text.empty() && !out.Zip.Zipcode.text.empty()) flag[16] = extraction_letter(s.extract_zip);
  if (in.Address.PostTown.empty() && !out.Address.PostTown.empty()) flag[17] = extraction_letter(s.extract_town);
  if (in.Address.County.empty() && !out.Address.County.empty()) flag[18] = extraction_letter(s.extract_county);
  if (in.Address.Country.text.empty() && !out.Address.Country.text.empty())
    flag[19] = extraction_letter(s.extract_country);
  w.Out.DATAFLAG.assign(std::string_view(flag, 20));
}

}  // namespace

// Name presence holds when either the addressee or the surname has text; the last flag records
// whether a State was given.
PresenceFlags presence_of(const InputCopy& input) {
  const RecordFields& f = input.Fields;
  return PresenceFlags{has_text(f.Addressee.text) || has_text(f.Surname.text), has_text(f.Company.text),
                       has_text(f.JobTitle.text), has_text(f.Department.text), has_text(f.Address.State)};
}

void generate_record(const InputCopy& input, WorkingCopy& w, const GenerationSettings& s, ReferenceData& tables,
                     PresenceFlags& presence, GenerateWorkspace& workspace) {
  presence = presence_of(input);
  copy_given_flags(input.Fields, w.Fields);
  const SuppliedFields supplied{presence.name, presence.company, presence.job_title, presence.department};

  NameBlock names{};
  // workspace.addressee persists between calls, so a record whose addressee bytes, settings and
  // supplied flags repeat reuses the previous parse.
  run_names(input, w, s, tables, presence, names, workspace.addressee);

  PostcodeResult post = make_postcode_result();
  bool zip_valid = false;
  // Post fields are analysed before the address so that the address analyser receives the postcode
  // result and zip validity.
  const bool postcode_from_field = analyse_post_fields(input, w, tables, post, zip_valid);

  // Step 7: the address lines, with the scan of the first lines handing a
  // name, company or job-title line to its analyser.
  CompanyResult company{};
  JobResult job{};
  NameBlock scanned_name{};
  load_name_block(input.Fields, scanned_name);
  FixedText<100> handed_line{};
  FoundElements found{};
  // Seeding found.name from the names parse tells the line scan that a name is already known.
  found.name = !names.KeySurname.empty();
  LineAnalysis scan{s, tables, scan_switches(s), supplied, found, company, job, &scanned_name, &handed_line};
  AddressResult address{};
  const bool address_given = input.Fields.Address.Address[0].given != 0;
  // The address analysis runs only when the first address line is given and the settings ask for
  // full analysis, postcode extraction or proper casing; otherwise the given address is copied
  // unchanged.
  if (address_given && (!s.fast_address || s.extract_postcode != kLeave || s.proper_address)) {
    AddressAnalyserInput in{input.Fields.Address};
    in.postcode_text = input.Fields.Post.Postcode.text.view();
    // A postcode counts as coming from the field only when analysis found one and it has a
    // non-empty outward part.
    in.postcode_from_field = postcode_from_field && !post.PostOut.empty();
    in.zip_result_exists = zip_valid;
    in.found = scan.found;
    in.supplied = supplied;
    RecordLineDispatcher dispatcher(scan);
    workspace.address.analyse(in, s, tables, post, address, &dispatcher);
    // Entries 1..kScannedLines record which analyser took each scanned line; entry 0 feeds
    // DATAFLAG position 12 at the end.
    for (int i = 1; i <= kScannedLines; ++i) mark_line_taken(w, static_cast<LineType>(address.flags[static_cast<std::size_t>(i)]));
    // Names handed over from the address lines are merged before the address, and only into name
    // fields still empty.
    merge_name_results(scanned_name, w);
    merge_address(address, w);
    // A zip found in the address is used only when extraction is allowed and no Zipcode came from
    // the field.
    if (address.zip_found && s.extract_zip != kLeave && w.Fields.Zip.Zipcode.text.empty()) {
      w.Fields.Zip.Zipcode.text.assign(zip_text(address.zip));
      write_zip(address.zip, w.Fields.Zip);
    }
  } else {
    copy_address(input, w);
  }

  // Steps 8 and 9: company, job title and department, including what the
  // name parse took out of the addressee.
  LineAnalysis fields{s, tables, field_switches(s), supplied, scan.found, company, job};
  if (!input.Fields.Company.text.empty()) mark_line_taken(w, analyse_company(input.Fields.Company.text.view(), fields));
  // Company, job and department text taken from the addressee is analysed without marking changes,
  // since run_names already flagged it.
  if (!names.Company.empty()) analyse_company(names.Company.view(), fields);
  if (!input.Fields.JobTitle.text.empty() || !input.Fields.Department.text.empty())
    mark_line_taken(w, analyse_job(input.Fields.JobTitle.text.view(), input.Fields.Department.text.view(), fields));
  if (!names.JobTitle.empty() || !names.Department.empty())
    analyse_job(names.JobTitle.view(), names.Department.view(), fields);

  // Step 11: the rest of the merge.
  merge_postcode(post, w);
  // Company and job results are merged only after every analysis above has had its turn.
  fill_if_empty(w.Fields.Company.text, company.Company);
  fill_if_empty(w.Fields.JobTitle.text, job.JobTitle);
  fill_if_empty(w.Fields.Department.text, job.Department);

  const bool north_american = s.nationality_of_data == kNationalityUS;
  split_phone(input.Fields.Telephone, w.Fields.Telephone, north_american);
  split_phone(input.Fields.Fax, w.Fields.Fax, north_american);
  // The address key is built from the input address lines together with the analyser's key
  // thoroughfare and town.
  if (address_given)
    build_address_key(input.Fields.Address, address.KeyThoroughfare.view(), address.KeyTown.view(), s.fast_address,
                      s.phonetic_type, w.Out.ADDRESSKEY);

  if (s.proper_address) {
    // Proper casing marks every changed flag, whether or not casing alters a field.
    for (auto& flag : w.Out.ChangedFlags) flag = 1;
    case_names(w, names, s, tables.names());
    if (address_given) case_address_fields(w.Fields.Address, address, s, &tables.names());
  }

  build_name_field(names, s.name_delimiter, w.Out.NAME_field);
  // Personal name codes are written only for personal matching. build_company_keys receives the
  // same NAME1..NAMEKEY fields and runs afterwards.
  if (s.matching_type == kMatchingPersonal) {
    build_name_codes(s.phonetic_type, PersonKeyWords{names.KeySurname.view(), names.KeyForename.view(),
                                                     names.KeyThird.view()},
                     NameCodeFields{w.Out.NAME1, w.Out.NAME2, w.Out.NAME3, w.Out.NAMEKEY});
  }
  // Set by build_company_keys and stored later at DATAFLAG position 2.
  char initials_flag = ' ';
  build_company_keys(company, s.name_delimiter ? s.name_delimiter : ' ', s.phonetic_type, s.matching_type,
                     CompanyKeyFields{w.Out.COY_NAME, w.Out.COMPANYKEY, initials_flag, w.Out.NAME1, w.Out.NAME2,
                                      w.Out.NAME3, w.Out.NAMEKEY});
  build_unique_reference(input, s, w.Out.UNIQUEREFERENCE);
  const char contact = write_salutation_and_contact(names, s, w);
  // Carried data passes through unchanged.
  w.Carried = input.Carried;
  // build_dataflag rewrites the whole flag, so positions 2, 8 and 12 must be written after it.
  build_dataflag(input, w, s, names);
  w.Out.DATAFLAG.chars[2] = initials_flag;
  w.Out.DATAFLAG.chars[8] = contact;
  // When the address analysis was skipped, `address` stays value-initialised, so flags[0] is zero
  // and position 12 stays a space.
  if (address.flags[0] == 1) w.Out.DATAFLAG.chars[12] = 'F';
}

}  // namespace lorvex
