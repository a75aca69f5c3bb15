/*
 * Runs later word-role steps over an AddressAnalysis: finding the town, reading a country written
 * as single letters, marking PO boxes and giving each number still without a role a role.
 * find_town walks lines upward from the last counting word, builds a town text from each line's
 * leading words and checks it through lookup_town. country_from_initials collapses a run of
 * letters into one country word found in the names table. find_po_box looks for a plain class-0
 * number, so it must run before assign_leftover_numbers, which retags every such number.
 */
#include "address/town_search.h"

#include "address/address_word_roles.h"
#include "address/character_tests.h"
#include "address/town_lookup.h"
#include "names/word_classifier.h"
#include "refdata/keyed_file_table.h"
#include "refdata/reference_data.h"
#include "refdata/reference_records.h"

namespace lorvex {
namespace {

bool counts(const AddressAnalysis& a, int i) noexcept {
  // Words tracked 'd', 'x' or 'z', and removed words, are treated as if absent throughout the town
  // search.
  return a.live(i) && a.track(i) != 'd' && a.track(i) != 'x' && a.track(i) != 'z';
}

bool is_number_word(const AddressAnalysis& a, int i) noexcept {
  // A word counts as a number when it is still plain class 0 or made only of digits; holds_digit
  // rules out the empty word.
  return a.track(i) == '0' || (holds_digit(a.bare(i)) && all_digits(a.bare(i)));
}

bool is_initial(const AddressAnalysis& a, int i) noexcept {
  const std::string_view w = a.bare(i);
  return w.size() == 1 && is_ascii_letter(w[0]);
}

bool is_po_box_word(std::string_view w) noexcept { return w == "BOX" || w == "BOITE" || w == "POSTFACH"; }

}  // namespace

bool find_town(AddressAnalysis& a, ReferenceData& tables, std::string_view post_town, FixedText<3>& code) noexcept {
  KeyedFileTable& towns = tables.towns();
  code.clear();
  // A given post town only sets the code; no word's track changes.
  if (!post_town.empty()) return lookup_town(towns, post_town, &code);
  int tries = 0;
  int i = a.count() - 1;
  while (i >= 0 && !counts(a, i)) --i;
  // tries counts only lines actually looked up, so passed-over lines do not use up either of the
  // two tries.
  while (i >= 0 && tries < 2) {
    const char line = a.line(i);
    if (a.foreign && a.country != kNoWord && line == a.line(a.country)) return false;
    int first = i;
    for (int j = i; j >= 0; --j) {
      if (!counts(a, j)) continue;
      if (a.line(j) != line) break;
      // Meeting the thoroughfare type while walking back to the line's first word ends the whole
      // search.
      if (j == a.thoroughfare_type) return false;
      first = j;
    }
    int above = first - 1;
    while (above >= 0 && !counts(a, above)) --above;
    // This is the last counting word of the line above, where the next try resumes; it is -1 when
    // none is left, which ends the loop.
    const int next_line_start = above;

    bool numbers_only = true;
    for (int j = first; j < a.count(); ++j) {
      if (!counts(a, j)) continue;
      if (a.line(j) != line) break;
      if (!is_number_word(a, j) && a.track(j) != '-') numbers_only = false;
    }
    if (numbers_only || first == a.country || line == 'c') {
      i = next_line_start;
      continue;
    }

    // n is capped at 100, so text beyond that is dropped and the terminating spare byte is never
    // written.
    char buffer[101];
    std::size_t n = 0;
    int last_town_word = kNoWord;
    for (int j = first; j < a.count(); ++j) {
      if (!counts(a, j)) continue;
      if (a.line(j) != line) break;
      const char t = a.track(j);
      if (t == '-') continue;
      if (t == '>') {
        // A '>' word joins only when it directly follows the last word taken; otherwise it is
        // skipped without ending the text.
        if (last_town_word == j - 1) {
          if (n != 0 && n < 100) buffer[n++] = ' ';
          for (char c : a.bare(j))
            if (n < 100) buffer[n++] = c;
          last_town_word = j;
        }
        continue;
      }
      if (is_number_word(a, j) || t == 'p' || t == 'f' || t == 's') break;
      // A state abbreviation the role rules did not take (it read as a
      // thoroughfare type first, as CT does) still ends a US town.
      if (!a.uk && last_town_word != kNoWord && a.bare(j).size() == 2 && is_state_word(tables, a.bare(j))) break;
      // A county, country or 'q' word ends the text only after a town word is taken, so a line
      // beginning with one, such as LONDON, is still tried.
      if ((t == 'c' || t == 'o' || t == 'q') && last_town_word != kNoWord) break;
      if (n != 0 && n < 100) buffer[n++] = ' ';
      for (char c : a.bare(j))
        if (n < 100) buffer[n++] = c;
      last_town_word = j;
      // The comma word is kept and then ends the text, so "LEEDS, YORKSHIRE" gives LEEDS.
      if (a.ends_with_comma(j)) break;
    }
    // A premise alone on the line above means this line is its street
    // ("12 / BROADWAY"). A premise at the end of a longer line is a suite or
    // box number, after which the town follows ("500 W MADISON ST STE 1000 /
    // CHICAGO IL 60661", "PO BOX 1234 / AUSTIN TX 78767").
    bool after_premise = next_line_start != kNoWord && a.track(next_line_start) == 'p';
    if (after_premise) {
      const int before = a.prev_live(next_line_start);
      // A premise preceded on its own line by a word outside a range ends a longer line. A range
      // such as "12-14" alone on the line above still counts as a premise alone.
      if (before != kNoWord && a.line(before) == a.line(next_line_start) &&
          !a.in_range[static_cast<std::size_t>(before)])
        after_premise = false;
    }
    if (n != 0 && lookup_town(towns, {buffer, n}, &code) && !after_premise) {
      for (int j = first; j <= last_town_word; ++j) {
        if (!counts(a, j) || a.track(j) == '-' || a.track(j) == '>') continue;
        if (j == a.county) a.county = kNoWord;  // a town that is also a county name ("LONDON")
        a.set_track(j, 'w');
      }
      a.town_found = true;
      if (a.foreign) {
        a.foreign = false;
        // Words from the country word onward that are neither town words nor '>' become 'b',
        // including the country word itself.
        for (int j = a.country; j >= 0 && j < a.count(); ++j)
          if (counts(a, j) && a.track(j) != 'w' && a.track(j) != '>') a.set_track(j, 'b');
      }
      return true;
    }
    code.clear();
    ++tries;
    i = next_line_start;
  }
  return false;
}

void country_from_initials(AddressAnalysis& a, KeyedFileTable& names, bool country_field_given) noexcept {
  // It runs only when no country word is known yet, or when the Country field was given and may
  // replace one.
  if (a.country != kNoWord && !country_field_given) return;
  int last = kNoWord;
  for (int i = a.count() - 1; i >= 0; --i)
    if (a.live(i) && is_initial(a, i)) {
      last = i;
      break;
    }
  // With the Country field given, the last single letter of the address must lie on the Country
  // field's line 'c'.
  if (last == kNoWord || (country_field_given && a.line(last) != 'c')) return;
  int start = last;
  for (int j = a.prev_live(last); j != kNoWord && a.line(j) == a.line(last) && is_initial(a, j); j = a.prev_live(j))
    start = j;
  int words = 0;
  for (int j = start; j <= last; ++j)
    if (a.live(j)) ++words;
  // A lone letter is never read as a country.
  if (words < 2) return;
  if (a.thoroughfare_type != kNoWord && start <= a.thoroughfare_type) return;
  // The whole run must lie after the thoroughfare type and after the county word.
  if (a.county != kNoWord && start <= a.county) return;

  // Room for a whole address field, so the copy into the word below stays in bounds.
  char joined[101];
  std::size_t n = 0;
  for (int j = start; j <= last; ++j)
    if (a.live(j)) joined[n++] = a.bare(j)[0];
  const std::string_view text{joined, n};
  if (!names.lookup(text, 0, 0)) return;
  NamesRecord r;
  parse_record(names.record(), r);
  const char cls = r.word_class.chars[0];
  if (cls != 'O' && cls != 'L') return;

  // The run's first word takes the joined text and the record's cased, equivalent and code forms.
  a.word(start).text.assign(text);
  a.word(start).upper.assign(text);
  NameWord& reading = a.reading(start);
  set_word_text(reading, text);
  reading.cls = cls;
  reading.cased.assign(trim_right(r.cased_form.view()));
  reading.equivalent.assign(trim_right(r.equivalent_name.view()));
  reading.code.assign(r.code.view());
  a.set_track(start, 'o');
  for (int j = start + 1; j <= last; ++j) {
    if (!a.live(j)) continue;
    a.set_track(j, '-');
    // The other letters are removed for good: tracked '-', given the removed line code and not
    // kept.
    a.word(j).line_code = kLineRemoved;
    a.word(j).kept = kNotKept;
  }
  a.country = start;
  a.foreign = cls == 'O';
  if (cls == 'L') a.home_country = true;
}

void find_po_box(AddressAnalysis& a) noexcept {
  int number = kNoWord;
  // Only the first plain number is tested; a later number after BOX is not looked at.
  for (int i = 0; i < a.count(); ++i)
    if (a.live(i) && a.track(i) == '0') {
      number = i;
      break;
    }
  if (number == kNoWord) return;
  int box = a.prev_live(number);
  // One hyphen between them is allowed, as in "BOX - 12".
  if (box != kNoWord && a.track(box) == '-') box = a.prev_live(box);
  if (box == kNoWord || !is_po_box_word(a.bare(box))) return;
  // The word is marked as a PO box whatever its track; roles change only for a 't' or 'a' word.
  a.po_box[static_cast<std::size_t>(box)] = true;
  if (a.track(box) == 't' || a.track(box) == 'a') {
    a.set_track(box, 't');
    a.set_track(number, 'p');
    // An existing premise is not replaced, although the number is still tracked 'p'.
    if (a.premise == kNoWord) a.premise = number;
  }
}

void assign_leftover_numbers(AddressAnalysis& a) noexcept {
  const int type = a.thoroughfare_type;
  for (int i = 0; i < a.count(); ++i) {
    if (!a.live(i) || a.track(i) != '0') continue;
    char role;
    if (type == kNoWord || i > type) {
      const int prev = a.prev_live(i);
      if (a.county != kNoWord && prev == a.county) role = 'd';
      else if (a.country != kNoWord && i > a.country) role = 'q';
      else role = 'b';
    } else {
      // Line codes compare as characters: a number on the type's line or a later one becomes 't',
      // one on an earlier line becomes the house name 'h'.
      role = a.line(i) >= a.line(type) ? 't' : 'h';
    }
    a.set_track(i, role);
  }
}

}  // namespace lorvex
