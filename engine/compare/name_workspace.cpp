/*
 * Splits each record's NAME_field into up to two persons and keeps a sound code for each part.
 * prepare() runs load_name_persons once per record: it clears both persons, finds where person 0
 * ends at an "&", fills the parts through fill_person and reads the first initials. code() later
 * computes the sound code of a part on first request and caches it in the person. The cache lasts
 * until the next load clears the coded flags.
 */
#include "compare/name_workspace.h"

#include "compare/comparison_text.h"
#include "compare/delimited_fields.h"

namespace lorvex {
namespace {

// Where part 1 splits into head and surname: the characters are tried in
// this order and a later one found wins.
constexpr char kSplitCharacters[] = {'\'', '-', '`'};

void clear_person(NamePerson& p) {
  for (int k = 0; k < kNamePartCount; ++k) {
    p.part[k].clear();
    p.coded[k] = false;
  }
  p.first_initial = '\0';
  p.has_surname = false;
}

// Each split character that is found overwrites split, so which characters appear decides the
// split, not where they stand. O'NEILL holds only an apostrophe and gives head O and surname
// NEILL. has_surname follows the whole of part 1, so SMITH- gives an empty surname part with
// has_surname still true.
void fill_person(NamePerson& p, std::string_view surname, std::string_view forename, std::string_view third) {
  FixedText<99> whole;
  assign_upper(whole, surname);
  const std::string_view w = text_of(whole);
  std::size_t split = std::string_view::npos;
  for (char c : kSplitCharacters) {
    const std::size_t at = w.rfind(c);
    if (at != std::string_view::npos) split = at;
  }
  if (split == std::string_view::npos) {
    p.part[kSurnamePart] = whole;
  } else {
    p.part[kHeadPart].assign(w.substr(0, split));
    p.part[kSurnamePart].assign(w.substr(split + 1));
  }
  assign_upper(p.part[kForenamePart], forename);
  assign_upper(p.part[kThirdPart], third);
  p.has_surname = !w.empty();
}

char initial_of(char c) {
  // Only ASCII letters give an initial; digits, blanks and other bytes give NUL.
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return '\0';
}

}  // namespace

void load_name_persons(const WorkingCopy& record, char name_delimiter, NamePerson (&persons)[2]) {
  // Both persons are cleared before anything is read, so without an "&" person 1 stays empty, with
  // has_surname false and no cached codes.
  clear_person(persons[0]);
  clear_person(persons[1]);
  const DelimitedFields f = split_delimited(text_of(record.Out.NAME_field), name_delimiter);
  std::size_t first_count = 3;
  // Example: fields SMITH, JOHN, &, JONES, MARY give first_count 2. Person 0 takes SMITH and JOHN,
  // and person 1 starts at field 3. An "&" in field 0 fills person 0 from empty views.
  for (std::size_t k = 0; k < 3; ++k) {
    if (f[k] == "&") {
      first_count = k;
      break;
    }
  }
  fill_person(persons[0], first_count > 0 ? f[0] : std::string_view{}, first_count > 1 ? f[1] : std::string_view{},
              first_count > 2 ? f[2] : std::string_view{});
  if (first_count < 3) {
    const std::size_t s = first_count + 1;
    fill_person(persons[1], f[s], f[s + 1], f[s + 2]);
  }
  const FixedText<20>& flag = record.Out.DATAFLAG;
  // Position 9 is read only when DATAFLAG is longer than 9 characters; otherwise person 0 has no
  // initial.
  persons[0].first_initial = flag.size() > 9 ? initial_of(flag.chars[9]) : '\0';
  persons[1].first_initial = initial_of(record.Fields.SecondForenames.text.chars[0]);
}

void NameWorkspace::clear_flags() {
  surname_level = kUnequal;
  forename_level = kUnequal;
  third_level = kUnequal;
  initial_cross = false;
  swap[0] = swap[1] = false;
}

void NameWorkspace::prepare(const WorkingCopy& record1, const WorkingCopy& record2,
                            const ComparisonSettings& settings) {
  phonetic_type = settings.phonetic_type;
  load_name_persons(record1, settings.name_delimiter, person[0]);
  load_name_persons(record2, settings.name_delimiter, person[1]);
  // Levels are cleared after both loads; load_name_persons itself already reset every coded flag.
  clear_flags();
}

std::string_view NameWorkspace::code(int record, int person_index, NamePart p) {
  NamePerson& n = person[record][person_index];
  // The flag is the only guard on the cache, so part text changed without a reload would keep its
  // old code.
  if (!n.coded[p]) {
    sound_code(phonetic_type, text_of(n.part[p]), n.code[p]);
    n.coded[p] = true;
  }
  return text_of(n.code[p]);
}

}  // namespace lorvex
