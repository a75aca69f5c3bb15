/*
 * Runs lookup_first_accepted on index 0, accepting a record whose first character is an allowed
 * class; an empty list accepts all.
 */
#include "refdata/shared_key_lookup.h"

namespace lorvex {

SharedKeyLookup lookup_word_of_class(KeyedFileTable& table, std::string_view word, std::string_view allowed_classes) {
  return lookup_first_accepted(table, word, 0, [allowed_classes](std::string_view record) {
    return allowed_classes.empty() || (!record.empty() && allowed_classes.find(record[0]) != std::string_view::npos);
  });
}

}  // namespace lorvex
