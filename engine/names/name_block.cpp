/*
 * Moves name fields between the record and the parser's NameBlock. load_name_block resets a block
 * and fills its name fields from the input record. merge_name_results later writes the block back
 * into the working copy, but only into fields the working copy still leaves empty. The parsing
 * that runs between the two calls belongs to other code. Because of that fill-empty-only rule,
 * anything the working copy already holds wins over the block.
 */
#include "names/name_block.h"

#include <cstring>

namespace lorvex {
namespace {

// An empty block value never clears a field, and a filled working field is never overwritten.
template <std::size_t N, std::size_t M>
void copy_where_empty(const FixedText<N>& from, GivenText<M>& to) {
  if (!from.empty() && to.text.empty()) to.text.assign(from.view());
}

}  // namespace

void load_name_block(const RecordFields& in, NameBlock& b) {
  b = NameBlock{};
  b.Addressee.assign(in.Addressee.text.view());
  b.Prefix.assign(in.Prefix.text.view());
  b.Suffix.assign(in.Suffix.text.view());
  b.Forenames.assign(in.Forenames.text.view());
  b.Surname.assign(in.Surname.text.view());
  b.Qualification.assign(in.Qualification.text.view());
  b.Initials.assign(in.Initials.text.view());
  b.SecondPrefix.assign(in.SecondPrefix.text.view());
  b.SecondForenames.assign(in.SecondForenames.text.view());
  b.SecondSurname.assign(in.SecondSurname.text.view());
  b.SecondInitials.assign(in.SecondInitials.text.view());
  // Every slot of every position list starts at -1, so any slot the parser leaves untouched
  // reaches the working copy as -1.
  for (auto& list : b.NameWordPositions)
    for (auto& p : list) p = -1;
  // The host's prefix is recorded here, before the parser can overwrite Prefix, so the prefix fact
  // can later be judged against it.
  b.prefix_given = !in.Prefix.text.empty();
  b.given_prefix.assign(in.Prefix.text.view());
  b.surname_given = !in.Surname.text.empty();
  b.KeySurname.clear();
  b.KeyForename.clear();
  b.KeyThird.clear();
  b.SecondKeySurname.clear();
  b.SecondKeyForename.clear();
  b.SecondKeyThird.clear();
  b.surname_prefix[0].clear();
  b.surname_prefix[1].clear();
  b.SalutationTitle.clear();
  b.SalutationTitleMarker.clear();
  b.SalutationStyle.clear();
  b.markers = NameMarkers{};
  NameMarkers& m = b.markers;
  for (Marker* mk : {&m.Prefix, &m.Suffix, &m.Forenames, &m.Surname, &m.Qualification, &m.Initials,
                     &m.SecondPrefix, &m.SecondForenames, &m.SecondSurname, &m.SecondInitials})
    mk->clear();
  b.non_name_text.clear();
  b.Company.clear();
  b.JobTitle.clear();
  b.Department.clear();
}

void merge_name_results(const NameBlock& b, WorkingCopy& w) {
  RecordFields& f = w.Fields;
  copy_where_empty(b.Addressee, f.Addressee);
  copy_where_empty(b.Prefix, f.Prefix);
  copy_where_empty(b.Suffix, f.Suffix);
  copy_where_empty(b.Forenames, f.Forenames);
  copy_where_empty(b.Surname, f.Surname);
  copy_where_empty(b.Qualification, f.Qualification);
  copy_where_empty(b.Initials, f.Initials);
  copy_where_empty(b.SecondPrefix, f.SecondPrefix);
  copy_where_empty(b.SecondForenames, f.SecondForenames);
  copy_where_empty(b.SecondSurname, f.SecondSurname);
  copy_where_empty(b.SecondInitials, f.SecondInitials);
  copy_where_empty(b.Company, f.Company);
  copy_where_empty(b.JobTitle, f.JobTitle);
  copy_where_empty(b.Department, f.Department);
  // Only person 1's sex letter is used, and only when the working SEX is unset (NUL or blank) and
  // the block actually holds a letter.
  if ((w.Out.SEX == '\0' || w.Out.SEX == ' ') && b.sex[0] != ' ' && b.sex[0] != '\0') w.Out.SEX = b.sex[0];
  if (w.Out.NAME2FOUND == '\0') w.Out.NAME2FOUND = b.name2found;
  // The positions are copied whole and unconditionally, replacing any the working copy already
  // held.
  std::memcpy(f.NameWordPositions, b.NameWordPositions, sizeof f.NameWordPositions);
}

}  // namespace lorvex
