/*
 * Finds a selection code for a postcode in the two-index MAILSORT.DAT table and moves it, or a
 * town's code, into a PostcodeResult. mailsort_lookup tries the district first and, when its
 * record is split by sector, the padded district plus one sector character. The take functions
 * leave alone a code already in the result.
 */
#include "address/mailsort.h"

#include "address/character_tests.h"
#include "refdata/reference_records.h"

namespace lorvex {
namespace {

constexpr std::size_t kDistrictIndex = 0;
constexpr std::size_t kSectorIndex = 1;

void take_record(const MailsortRecord& record, MailsortMatch& out) noexcept {
  out.code_found = true;
  out.selection_code.assign(trim_blanks(record.selection_code.view()));
  out.residue_code = record.code.chars[0];
}

}  // namespace

bool mailsort_lookup(KeyedFileTable& mailsort, std::string_view outward, std::string_view inward,
                     std::string_view sector, MailsortMatch& out) noexcept {
  // Resetting first means a failed lookup leaves district_known and code_found false and the
  // residue at its default.
  out = MailsortMatch{};
  outward = trim_blanks(outward);
  if (outward.empty() || outward.size() > kDistrictKeyLength) return false;
  if (!mailsort.lookup(outward, kDistrictIndex)) return false;
  out.district_known = true;

  MailsortRecord record;
  parse_record(mailsort.record(), record);
  // A blank sector mark means one code covers the whole district, so the inward code is not
  // consulted.
  if (record.next_character.chars[0] == ' ') {
    take_record(record, out);
    return true;
  }
  // The inward code wins over the sector part; with neither, a split district ends as known but
  // without a code.
  const char sector_char = !inward.empty() ? inward.front() : !sector.empty() ? sector.front() : ' ';
  if (sector_char == ' ') return true;

  char key[kDistrictKeyLength + 1];
  // Example: outward "W1" with inward "4AB" builds the key "W1  4", which no W14 record can match.
  for (std::size_t i = 0; i < kDistrictKeyLength; ++i) key[i] = i < outward.size() ? outward[i] : ' ';
  key[kDistrictKeyLength] = sector_char;
  if (mailsort.lookup({key, sizeof key}, kSectorIndex)) {
    parse_record(mailsort.record(), record);
    take_record(record, out);
  }
  return true;
}

void take_mailsort_code(const MailsortMatch& match, PostcodeResult& result) noexcept {
  if (!result.MAILSORTSELECTIONCODE.empty()) return;
  result.MAILSORTSELECTIONCODE.assign(match.selection_code.view());
  result.RESIDUECODE = match.residue_code;
}

void take_town_code(std::string_view town_code, const MailsortSwitches& switches, PostcodeResult& result) noexcept {
  if (!switches.lookup) return;
  town_code = trim_blanks(town_code);
  if (town_code.empty() || !is_ascii_digit(town_code.front())) return;
  if (!result.MAILSORTSELECTIONCODE.empty() || result.RESIDUECODE == kResidueForeign) return;
  result.MAILSORTSELECTIONCODE.assign(town_code);
  result.RESIDUECODE = kResidueTownCode;
  result.present = true;
}

void trim_mailsort_code(const MailsortSwitches& switches, PostcodeResult& result) noexcept {
  if (!switches.trimming) return;
  FixedText<30>& code = result.MAILSORTSELECTIONCODE;
  if (code.empty() || result.RESIDUECODE == kResidueTownCode) return;
  if (!result.has_inward_code()) {
    // Example: "12345" with no inward code becomes "123", cut by the terminator at index 3.
    if (code.size() > 3) code.chars[3] = '\0';
    result.RESIDUECODE = kResidueTrimmed;
  } else if (code.size() >= kSelectionCodeLength) {
    code.chars[kSelectionCodeLength - 1] = '0';
  }
}

void reset_for_foreign_address(std::string_view supplied_postcode, PostcodeResult& result) noexcept {
  result.MAILSORTSELECTIONCODE.clear();
  result.RESIDUECODE = kResidueForeign;
  result.PostOut.clear();
  result.PostIn.clear();
  result.Sector.clear();
  result.Postcode.assign(supplied_postcode);
  result.present = true;
}

}  // namespace lorvex
