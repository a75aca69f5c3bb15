/*
 * Decides whether a text is a town in the towns table and can copy the matched record's code.
 * Leading and trailing blanks are dropped and the text is upper-cased before the lookup. An empty
 * result, or one ending in SHIRE, fails without any lookup.
 */
#include "address/town_lookup.h"

#include "names/word_classifier.h"
#include "names/word_splitter.h"
#include "refdata/keyed_file_table.h"
#include "refdata/reference_records.h"

namespace lorvex {

bool lookup_town(KeyedFileTable& towns, std::string_view text, FixedText<3>* code) noexcept {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  text = trim_right(text);
  FixedText<100> upper;
  upper.assign(text);
  to_upper_ascii(upper.chars, upper.size());
  const std::string_view u = upper.view();
  if (u.empty()) return false;
  if (u.size() >= 5 && u.substr(u.size() - 5) == "SHIRE") return false;
  if (!towns.lookup(u, 0, 0)) return false;
  if (code != nullptr) {
    TownsRecord r;
    // The record is parsed only when a code is wanted.
    parse_record(towns.record(), r);
    code->assign(trim_right(r.code.view()));
  }
  return true;
}

}  // namespace lorvex
