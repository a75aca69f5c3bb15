// The letter salutation (SALUTATION, "Dear ...") and the contact name
// (CONTACT) of a record, composed from its parsed name.
//
// write_salutation_and_contact is Generate's last name step: it reads the
// working copy's name fields after the casing step (Prefix, Forenames,
// Initials, Surname and the Second... fields) and, from the name block of
// the parse, SalutationTitle with its marker, SalutationStyle and both
// sexes. It writes SALUTATION and CONTACT into the working copy and returns
// the DATAFLAG position 8 letter; the caller writes that letter.
//
// compose_salutation is the composition itself over plain views, for
// callers and tests that hold a name without a record.
//
// The rules (which parts each style letter writes, how two persons are
// joined, the default salutation and its plural) are the table
// salutation_style_rules() and are described in engine/names/README.md,
// "Salutation and contact".
//
// Pure functions over caller-owned records; any thread, as long as the
// records are not shared; nothing is allocated.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "names/name_block.h"
#include "object/engine_record.h"
#include "object/fixed_text.h"
#include "object/settings.h"

namespace lorvex {

// The parts a salutation form writes after "Dear", as bits of a form.
enum SalutationPart : std::uint8_t {
  kTitlePart = 1,     // the person's title ("Mr", "Sir", "Mr & Mrs")
  kForenamePart = 2,  // the first forename ("John" of "John Paul")
  kSurnamePart = 4,   // the surname
  kSexWordPart = 8,   // "Sir", "Madam" or "Sir/Madam" by the sexes, for the whole name
};

// One style of the table: the forms a person is written in, tried in turn;
// the first whose parts the person has is taken, and a person who has the
// parts of none contributes nothing.
struct SalutationStyleRule {
  char style;    // the style letter; '\0' is the row of every letter not listed
  char variant;  // the second letter the row asks for, '*' for any
  std::uint8_t forms[3];        // bit sets of SalutationPart; 0 ends the list
  bool contact_full_forenames;  // CONTACT writes full forenames whatever contact_fullname says
};

// The style rows, in the order they are searched.
std::span<const SalutationStyleRule> salutation_style_rules();

// The style letter and the second letter of a SalutationStyle code. A
// NAMES.DAT title code ("PS", "PF", "PT") carries its letter after the
// prefix mark "P" and has no second letter; any other code is the letter
// followed by the second letter ("FF"). An empty or blank code, and a
// title code without its letter ("P "), are the built-in default style "S".
struct SalutationStyleLetters {
  char style;
  char variant;  // ' ' when the code has none
};
SalutationStyleLetters salutation_style_letters(std::string_view code);

// The row of the table for a SalutationStyle code.
const SalutationStyleRule& salutation_rule(std::string_view code);

struct SalutationPerson {
  std::string_view title, forenames, initials, surname;
  char sex = ' ';  // 'M', 'F' or ' '
};

struct SalutationName {
  SalutationPerson person[2];
  int persons = 0;         // 0 (no name), 1 or 2; person[1].sex counts for a joint title too
  std::string_view style;  // the SalutationStyle code
};

// Writes both fields (at most 100 characters each, no trailing blank).
// Returns true when SALUTATION was built from the name, false when it is
// the default salutation. CONTACT is written from whatever name parts
// there are, and left empty when there are none.
bool compose_salutation(const SalutationName& name, const GenerationSettings& settings,
                        FixedText<100>& salutation, FixedText<100>& contact);

// Generate's salutation step. With generate_contact off nothing is written
// and the result is ' '; otherwise SALUTATION and CONTACT are written and the
// result is 'G' (built from the name) or 'S' (the default salutation).
// SalutationTitle is cased here (Mac length 6), so a block whose title came
// from its key form ("REVD") still reads "Revd".
// Requires: `names` is the block whose fields were merged first (a fresh
// load_name_block block when the record has no name); the working copy's
// name fields are final.
char write_salutation_and_contact(const NameBlock& names, const GenerationSettings& settings, WorkingCopy& working);

}  // namespace lorvex
