// The saved working copy: the part of a record slot's working copy that
// Compare reads, as a compact byte string (ILorvexWorkingCopy in
// lorvexactivex.h is the host's side of it).
//
// What Compare reads from a working copy, and so all that is saved:
//   Fields: Prefix, Forenames, Surname, Suffix, the first character of
//           SecondForenames, Company, JobTitle, Department, Premise, the
//           nine address lines, PostTown, County, Country, Postcode,
//           PostOut, PostIn, Zipcode, the telephone's number, area code and
//           local code, the fax number;
//   Out:    NAME_field, COY_NAME, COMPANYKEY, MAILSORTSELECTIONCODE,
//           RESIDUECODE, SEX, UNIQUEREFERENCE, DATAFLAG.
// Every text is read up to its first NUL (text_of, view, size), and the
// characters are read as they stand, so a field's value is saved and the
// bytes after its end are not. Nothing else of the slot takes part in a
// Compare: not the input copy, not the given flags, the name word
// positions, the changed flags or the other output fields, not what the
// Generate memo keeps. (compare/ reads the fields listed; a new read of
// another field must add it here, with the next free tag.)
//
// The string:
//   byte 0      the format version, kWorkingCopyFormat
//   bytes 1-4   the identity of the reference files (little-endian)
//   bytes 5-8   the identity of the generation settings
//   then        each field that is not blank, in ascending order of its tag:
//                 a text: the tag, its length (1 to the field's width), its
//                         characters (no NUL among them);
//                 a character: the tag and the character, which differs
//                         from the blank working copy's;
//   last 4      the check: hash_bytes64 of every byte before it, folded.
// A string has exactly one form: restore refuses a field out of order, a
// blank field written out, an over-long or NUL-holding text, so that saving a
// restored copy gives the same bytes back.
//
// Restoring checks, in this order, and refuses with the first that fails: a
// string of at least the header and check; the format version; the check;
// the reference identity; the settings identity; every field's tag, length
// and characters against the field and the string's end. Only a string that
// passes every test is written: the copy is the blank working copy with the
// saved fields put back, so every field that is not saved reads blank.
//
// No allocation; nothing is read outside the bytes given or written outside
// the buffer given. Any thread (the functions keep no state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "object/engine_record.h"
#include "object/settings.h"

namespace lorvex {

// Raised whenever the layout above, or what Generate makes of a record,
// changes: a string of another version is refused rather than misread.
inline constexpr std::uint8_t kWorkingCopyFormat = 1;

inline constexpr std::size_t kWorkingCopyHeaderBytes = 9;
inline constexpr std::size_t kWorkingCopyCheckBytes = 4;

// What shaped a working copy besides the record itself.
struct WorkingCopyIdentity {
  std::uint32_t reference = 0;  // the reference files (ReferenceData::identity, folded)
  std::uint32_t settings = 0;   // generation_settings_identity
};

// A hash of every generation setting that Generate reads: all of
// GenerationSettings but household_matching, which only the Compare side
// uses (the FAMILY matrix sets it in both records). Values are hashed, not
// bytes, so padding and the bytes after default_salutation's end do not
// count.
std::uint32_t generation_settings_identity(const GenerationSettings& settings);

// The largest string save_working_copy makes: every field at its width.
std::size_t working_copy_max_bytes();

// The length of the string for `working`.
std::size_t saved_working_copy_size(const WorkingCopy& working);

// Writes the string for `working` into `out` when it fits in `capacity`
// (else writes nothing); returns the string's length either way.
std::size_t save_working_copy(const WorkingCopy& working, WorkingCopyIdentity identity, std::uint8_t* out,
                              std::size_t capacity);

enum class RestoreOutcome : std::uint8_t {
  kRestored,
  kEmpty,               // no bytes at all
  kCutOff,              // shorter than a header and a check
  kOtherVersion,        // the first byte is not kWorkingCopyFormat
  kDamaged,             // the check or a field's form is wrong
  kOtherReferenceData,  // made with other reference files
  kOtherSettings,       // made under other generation settings
};

// Checks `bytes` and, when they pass, writes the saved record into
// `working`: the blank working copy with the saved fields put back.
// `working` is not touched otherwise. `bytes` may be null when `length` is 0.
RestoreOutcome restore_working_copy(const std::uint8_t* bytes, std::size_t length, WorkingCopyIdentity identity,
                                    WorkingCopy& working);

// The LastError text of a refusal (empty for kRestored).
std::string_view restore_refusal_message(RestoreOutcome outcome);

// Writes the header of `identity` into bytes[0..8] and the check into the
// last four bytes, over whatever lies between; for tests and fuzzing, which
// build strings field by field. Requires length >= header + check.
void seal_working_copy(std::uint8_t* bytes, std::size_t length, WorkingCopyIdentity identity);

}  // namespace lorvex
