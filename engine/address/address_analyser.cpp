/*
 * Splits the free address lines of one record into their parts. analyse reads the block's words
 * and pulls out a postcode, excluded words and whole lines that scan_first_lines hands to a
 * dispatcher. It then assigns word roles, finds town, country, PO box and zip, decides whether the
 * address is foreign and writes the result. The steps share a_ and the postcode and result passed
 * in, and each step relies on the tracks and roles set by the ones before it, so their order
 * matters.
 */
#include "address/address_analyser.h"

#include <algorithm>

#include "address/address_result_writer.h"
#include "address/address_word_reader.h"
#include "address/address_word_roles.h"
#include "address/mailsort.h"
#include "address/postcode_search.h"
#include "address/town_search.h"
#include "address/zip_reader.h"
#include "address/zip_search.h"
#include "names/word_classifier.h"
#include "refdata/reference_data.h"

namespace lorvex {
namespace {

bool given(const FixedText<100>& f) noexcept { return !trim_right(f.view()).empty(); }

// A zip's text as it is written back in place of its words: the state part
// (unless it went to State with EXTRACT), a blank, the zip text.
void zip_form(const ZipResult& zip, FixedText<100>& out) noexcept {
  // State part "IL" and zip text "62704-1234  " give "IL 62704-1234". With no state part there is
  // no leading blank, and the zip text stops at 100 bytes.
  char buffer[101];
  std::size_t n = 0;
  for (char c : zip.state_part.view()) buffer[n++] = c;
  if (n != 0) buffer[n++] = ' ';
  for (char c : trim_right(zip.zip_text.view()))
    if (n < 100) buffer[n++] = c;
  out.assign({buffer, n});
}

// The role a postcode put back in its line takes from the word before it.
char role_after(char before) noexcept {
  switch (before) {
    case 'c': return 'd';
    case 'f': case 'p': case 't': case 'a': return 't';
    case 'h': return 'h';
    case 'o': case 'q': return 'q';
    default: return 'b';
  }
}

}  // namespace

void AddressAnalyser::scan_first_lines(const AddressAnalyserInput& in, const GenerationSettings& s,
                                       AddressResult& result, LineDispatcher* dispatcher) noexcept {
  // At most kScannedLines lines are scanned, however large scan_addresses is. Line n is matched by
  // line code '0' + n.
  const int lines = std::min<int>(s.scan_addresses, kScannedLines);
  // This is a local copy, updated as lines are taken, so each line is classified knowing what the
  // earlier lines held.
  FoundElements found = in.found;
  for (int n = 1; n <= lines; ++n) {
    const char code = static_cast<char>('0' + n);
    char pattern[kMaxAddressWords + 1];
    std::size_t size = 0;
    for (int i = 0; i < a_.count(); ++i)
      if (a_.live(i) && a_.line(i) == code && !AddressAnalysis::is_role(a_.track(i))) pattern[size++] = a_.track(i);
    if (size == 0) continue;
    const LineType type = classify_line({pattern, size}, true, found, in.supplied);
    bool allowed = false;
    switch (type) {
      case LineType::kName: allowed = true; break;
      case LineType::kCompany: allowed = s.extract_company != 0; break;
      case LineType::kJobTitle: allowed = s.extract_jobtitle != 0; break;
      case LineType::kAddressLine: found.address_line = true; break;
      default: break;
    }
    if (!allowed) continue;
    const std::string_view text = in.address.Address[n - 1].text.view();
    // With no dispatcher every allowed line is taken. A dispatcher may decline a line, which
    // leaves its words in the address.
    const bool taken = dispatcher == nullptr || dispatcher->dispatch_line(type, text);
    if (!taken) continue;
    for (int i = 0; i < a_.count(); ++i)
      if (a_.line(i) == code && a_.track(i) != 'x') {
        a_.set_track(i, 'e');
        a_.word(i).kept = kNotKept;
      }
    result.scanned[static_cast<std::size_t>(n - 1)] = type;
    // flags is offset by one from scanned because flags[0] holds the foreign mark that analyse
    // returns.
    result.flags[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(type);
    if (type == LineType::kName) found.name = true;
    else if (type == LineType::kCompany) found.company = true;
    else found.job_title_or_department = true;
  }
}

int AddressAnalyser::analyse(const AddressAnalyserInput& in, const GenerationSettings& s, ReferenceData& tables,
                             PostcodeResult& postcode, AddressResult& result, LineDispatcher* dispatcher) noexcept {
  const AddressBlock& block = in.address;
  GivenElements gv;
  gv.thoroughfare = given(block.Thoroughfare);
  gv.post_town = given(block.PostTown);
  gv.county = given(block.County);
  gv.state = given(block.State);
  gv.country = given(block.Country.text);
  const bool premise_given = !trim_right(block.Premise.text.view()).empty();
  const bool flat_given = !trim_right(block.FlatNumber.text.view()).empty();
  const bool uk = s.nationality_of_data == kNationalityUK;

  a_.reset(uk);
  read_address_words(block, in.handed_over_line, tables, a_);
  if (a_.count() == 0) return 0;
  result.present = true;

  // A postcode already taken from its own field is not searched for again. moved records which
  // words held a found postcode, so a foreign address can put them back.
  PostcodeInWords moved{};
  if (s.extract_postcode != kLeave && !in.postcode_from_field)
    moved = find_postcode_in_words(a_.words.span(), s.extract_postcode, tables.mailsort(), postcode);

  for (int i = 0; i < a_.count(); ++i) {
    if (a_.track(i) != 'E') continue;
    a_.excluded_word = true;
    if (s.DropExcludedWords != 0) {
      a_.set_track(i, 'e');
      a_.word(i).kept = kNotKept;
    }
  }
  result.excluded_word = a_.excluded_word;

  // Runs before assign_word_roles, so roles are given with the words of taken lines already marked
  // 'e' and not kept.
  scan_first_lines(in, s, result, dispatcher);
  WordRoleRecord record;
  record.uk = uk;
  record.premise_first = s.premise_first != 0;
  record.premise_and_flat_given = premise_given && flat_given;
  record.country_given = gv.country;
  assign_word_roles(a_, record, kGenerateWordRoles, tables);

  // The PostTown field's text is passed only when given. A found town code goes into postcode
  // through take_town_code.
  if (find_town(a_, tables, gv.post_town ? trim_right(block.PostTown.view()) : std::string_view{},
                result.TownCode))
    take_town_code(result.TownCode.view(), MailsortSwitches{}, postcode);
  country_from_initials(a_, tables.names(), gv.country);
  find_po_box(a_);

  // Zip and the state from the zip.
  int zip_word = kNoWord;
  bool zip_from_postcode = false;
  FixedText<kMaxStatePart> state_from_zip{};
  // Zip search runs for non-UK data, or for UK data when kUkZipSearchSwitch is set, and only when
  // no zip result came in.
  if ((!uk || kUkZipSearchSwitch) && !in.zip_result_exists) {
    ZipSearchMarks marks{a_.premise, a_.flat, a_.thoroughfare_type};
    ZipResult zip{};
    zip_word = find_zip_in_words(a_.words.span(), marks, zip);
    if (zip_word != kNoWord) {
      a_.premise = marks.premise;
      a_.flat = marks.flat;
      result.zip = zip;
      result.zip_found = true;
    } else if (!in.postcode_text.empty()) {
      const ZipResult read = read_zip(in.postcode_text);
      if (read.valid() && s.extract_zip != kLeave) {
        result.zip = read;
        result.zip_found = true;
        zip_from_postcode = true;
        if (s.extract_zip == kExtract) postcode.Postcode.clear();
      }
    }
    // A two-letter state part becomes the State only for US data with no state word and no State
    // field. With kExtract it is cleared from the zip before zip_form runs below, so the written
    // form omits it.
    if (result.zip_found && a_.state == kNoWord && !gv.state && s.nationality_of_data == kNationalityUS &&
        s.extract_state != kLeave) {
      const std::string_view part = result.zip.state_part.view();
      if (part.size() == 2 && is_state_word(tables, part)) {
        state_from_zip.assign(part);
        if (s.extract_state == kExtract) result.zip.state_part.clear();
      }
    }
    if (result.zip_found) {
      FixedText<100> form;
      zip_form(result.zip, form);
      if (zip_word != kNoWord) {
        a_.word(zip_word).text.assign(form.view());
        a_.word(zip_word).upper.assign(form.view());
        set_word_text(a_.reading(zip_word), form.view());
        // The zip reader's form is final: casing keeps its state letters
        // ("CT 06103", not the "Ct" of COURT).
        a_.reading(zip_word).cased.assign(form.view());
        // Later words tracked 'z' are removed and not kept, which leaves the zip word alone to
        // hold the form.
        for (int i = zip_word + 1; i < a_.count(); ++i)
          if (a_.track(i) == 'z') {
            a_.set_track(i, '-');
            a_.word(i).line_code = kLineRemoved;
            a_.word(i).kept = kNotKept;
          }
      } else if (zip_from_postcode && s.extract_zip != kExtract) {
        // A zip read from the postcode text and left in place is written back as the postcode, in
        // zip form.
        postcode.Postcode.assign(form.view());
      }
    }
  }

  assign_leftover_numbers(a_);
  apply_default_thoroughfare(a_, s.default_thoroughfare, kGenerateWordRoles);

  // Foreign address.
  if (uk) {
    int first = kNoWord;
    for (int i = 0; i < a_.count() && first == kNoWord; ++i)
      if (a_.live(i)) first = i;
    // For UK data a zip found at the first live word does not count. A zip anywhere else, a zip
    // from the postcode text or an incoming zip result marks the address foreign unless the home
    // country was seen.
    const bool zip = in.zip_result_exists || (zip_word != kNoWord && zip_word != first) || zip_from_postcode;
    if (zip && !a_.home_country) a_.foreign = true;
  }
  // A BFPO postcode clears the foreign mark for any nationality.
  if (postcode.bfpo) a_.foreign = false;
  if (a_.foreign) {
    const std::string_view supplied =
        !in.postcode_text.empty() ? in.postcode_text : trim_right(result.zip.zip_text.view());
    reset_for_foreign_address(supplied, postcode);
    if (moved.found() && s.extract_postcode == kExtract) {
      // The moved postcode words go back in place with a role taken from the nearest live word
      // before them. With no such word, 'b' is looked up, which gives 'b'.
      const int before = moved.first_word > 0 ? moved.first_word - 1 : kNoWord;
      int prev = kNoWord;
      for (int i = before; i >= 0; --i)
        if (a_.live(i)) {
          prev = i;
          break;
        }
      const char role = role_after(prev == kNoWord ? 'b' : written_role(a_, prev));
      for (int k = 0; k < moved.word_count; ++k) {
        AddressWord& w = a_.word(moved.first_word + k);
        w.line_code = moved.line_code;
        w.kept = kKept;
        w.word_class = role;
      }
    }
    for (int i = 0; i < a_.count(); ++i)
      if (a_.track(i) == 'w') a_.set_track(i, 'b');
    postcode.present = true;
    result.flags[0] = 1;
    result.foreign = true;
    if (a_.country != kNoWord) result.ForeignCountry.assign(a_.bare(a_.country));
  }

  // Trimming runs once the town code and the foreign reset have had their
  // say; it is idempotent, so Generate may run it again.
  trim_mailsort_code(MailsortSwitches{}, postcode);

  write_address_result(a_, block, gv, s, result);
  // Set after write_address_result, so this value is the one left in State.
  if (!state_from_zip.empty()) result.State.assign(state_from_zip.view());
  // Only the foreign branch sets flags[0] here, to 1. Otherwise the value already in the caller's
  // result is returned.
  return result.flags[0];
}

}  // namespace lorvex
