// The name parser: one name line (or the separately given name parts) into
// the name fields of both persons of a name.
//
// parse_name(block, mode, settings, tables, supplied) -> line class
//   mode kAddressee: the line is Prefix (when given) followed by Addressee;
//     the given Qualification and Suffix follow with their roles fixed.
//     The line classifier decides whether the line is a name; a company,
//     job title or department line goes to block.Company / JobTitle /
//     Department when the matching extraction is on (extract_company;
//     extract_jobtitle for both of the others) and the parse ends with that
//     class; without the extraction, or for any line with a business or
//     job-title word that is not one of the three name shapes (two words
//     with a title or forename first; a job-title word second or third
//     after a title or forename), the words go to block.non_name_text and
//     the class is returned (kNothing for a line that is no company, job
//     title or department either). The company is not analysed here.
//   mode kParts: Prefix, Forenames, Initials and Surname are read with
//     their roles fixed; a missing Surname is taken from the last of two or
//     more Forenames words.
// Either way the block then holds the parsed fields in their written form
// (the tables' cased form with proper_address, else as written; in parts
// mode with proper_address off the four fields stay exactly as put), the
// markers, the key words, both sexes, NAME2FOUND, the default prefixes
// ("Mr", "Ms") or the joint prefix ("Mr & Mrs", "Mrs & Mr"),
// SalutationTitle and SalutationStyle, the word positions and the DATAFLAG
// facts. The role rules are described in engine/names/README.md.
//
// Generate runs the addressee parse, merges, and when Surname was supplied
// reloads the block from the input copy and runs the parts parse, merging
// again (merge_name_results fills only what is still empty).
//
// Requires: the block was filled by load_name_block. The tables may be
// empty (nothing is found then). Runs on the caller's thread, allocates
// nothing; the tables' read buffers change.
#pragma once

#include <cstdint>

#include "address/line_classifier.h"
#include "names/name_block.h"
#include "object/settings.h"

namespace lorvex {

class ReferenceData;

enum class EntryMode : std::uint8_t { kAddressee, kParts };

enum class NameLineClass : std::uint8_t {
  kNothing = 0,
  kName = 1,
  kCompany = 6,
  kJobTitle = 12,
  kDepartment = 13,
};

// The salutation style a prefix gets when its word carries none.
inline constexpr char kDefaultSalutationStyle[] = "S";

NameLineClass parse_name(NameBlock& block, EntryMode mode, const GenerationSettings& settings,
                         ReferenceData& tables, const SuppliedFields& supplied);

}  // namespace lorvex
