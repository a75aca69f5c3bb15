/*
 * Scores the fields that have no level rules of their own. Each entry in the table pairs a weights
 * field with its rule and an accessor that reads the field from a working copy. other_field_points
 * sends single-character fields to single_character_points and all others to plain_field_points.
 */
#include "compare/plain_field_level.h"

#include "compare/comparison_text.h"
#include "compare/near_match.h"

namespace lorvex {
namespace {

// A Sure weight of this value marks a field whose agreement is worth nothing.
constexpr std::int32_t kNoPointsForEqual = -999;

// The view points into the record's own char, so it is valid only while that record lives.
std::string_view single(const char& c) { return {&c, 1}; }

// Entries are kept in the order Compare scores them; the test checks both this order and the field
// each accessor reads.
const OtherField kOtherFields[] = {
    {WeightField::JobTitle, OtherFieldRule::kPlain, [](const WorkingCopy& r) { return text_of(r.Fields.JobTitle.text); }},
    {WeightField::Department, OtherFieldRule::kPlain,
     [](const WorkingCopy& r) { return text_of(r.Fields.Department.text); }},
    {WeightField::Sex, OtherFieldRule::kSingleCharacter, [](const WorkingCopy& r) { return single(r.Out.SEX); }},
    {WeightField::Country, OtherFieldRule::kPlain,
     [](const WorkingCopy& r) { return text_of(r.Fields.Address.Country.text); }},
    {WeightField::AreaCode, OtherFieldRule::kPlain,
     [](const WorkingCopy& r) { return text_of(r.Fields.Telephone.AreaCode); }},
    {WeightField::LocalCode, OtherFieldRule::kPlain,
     [](const WorkingCopy& r) { return text_of(r.Fields.Telephone.LocalCode); }},
    {WeightField::Telephone, OtherFieldRule::kPlain,
     [](const WorkingCopy& r) { return text_of(r.Fields.Telephone.Number); }},
    {WeightField::Fax, OtherFieldRule::kPlain, [](const WorkingCopy& r) { return text_of(r.Fields.Fax.Number); }},
    {WeightField::Prefix, OtherFieldRule::kPlain, [](const WorkingCopy& r) { return text_of(r.Fields.Prefix.text); }},
    {WeightField::Forenames, OtherFieldRule::kPlain,
     [](const WorkingCopy& r) { return text_of(r.Fields.Forenames.text); }},
    {WeightField::Surname, OtherFieldRule::kPlain, [](const WorkingCopy& r) { return text_of(r.Fields.Surname.text); }},
    {WeightField::CompanyKey, OtherFieldRule::kPlain, [](const WorkingCopy& r) { return text_of(r.Out.COMPANYKEY); }},
    {WeightField::PostOut, OtherFieldRule::kPlain, [](const WorkingCopy& r) { return text_of(r.Fields.Post.PostOut.text); }},
    {WeightField::PostIn, OtherFieldRule::kPlain, [](const WorkingCopy& r) { return text_of(r.Fields.Post.PostIn.text); }},
    {WeightField::MailsortSelectionCode, OtherFieldRule::kPlain,
     [](const WorkingCopy& r) { return text_of(r.Out.MAILSORTSELECTIONCODE); }},
    {WeightField::ResidueIndicator, OtherFieldRule::kSingleCharacter,
     [](const WorkingCopy& r) { return single(r.Out.RESIDUECODE); }},
    {WeightField::Premise, OtherFieldRule::kPlain,
     [](const WorkingCopy& r) { return text_of(r.Fields.Address.Premise.text); }},
};

char read_single(char c) {
  const char u = upper_1252(c);
  // A NUL, after upper-casing, becomes a blank, so both count as empty in single_character_points.
  return u == '\0' ? ' ' : u;
}

}  // namespace

std::int32_t plain_field_points(std::string_view a, std::string_view b, const Weight& weight) {
  // Most of these fields are empty or equal in most pairs, so the values are
  // compared in place and copied upper-cased only for the near-match test.
  const std::string_view x = trim_blanks(a.substr(0, a.size() < 100 ? a.size() : 100));
  // Each value is cut to 100 characters before it is trimmed, so leading blanks use up part of the
  // 100.
  const std::string_view y = trim_blanks(b.substr(0, b.size() < 100 ? b.size() : 100));
  // Emptiness is tested before equality, so two blank values score BothEmpty and never Sure.
  if (x.empty() && y.empty()) return weight.both_empty;
  if (x.empty() || y.empty()) return weight.one_empty;
  // The -999 mark affects only this Sure result; Likely is still paid for a near pair.
  if (equal_upper(x, y)) return weight.sure == kNoPointsForEqual ? 0 : weight.sure;
  // is_near never accepts lengths that differ by more than one, so such pairs skip the copies.
  // Example: Sales Manager (13) against Accountant (10) returns 0 here.
  if (x.size() > y.size() + 1 || y.size() > x.size() + 1) return 0;  // never near
  FixedText<100> ux, uy;
  assign_upper(ux, x);
  assign_upper(uy, y);
  // The result is only Likely or 0; the Possible weight is never used here.
  return is_near(text_of(ux), text_of(uy)) ? weight.likely : 0;
}

std::int32_t single_character_points(char a, char b, const Weight& weight) {
  const char x = read_single(a), y = read_single(b);
  if (x == ' ' && y == ' ') return weight.both_empty;
  if (x == ' ' || y == ' ') return weight.one_empty;
  // No near test here: two different non-blank characters score 0.
  return x == y ? weight.sure : 0;
}

std::span<const OtherField> other_fields() { return kOtherFields; }

std::int32_t other_field_points(const OtherField& entry, const WorkingCopy& record1, const WorkingCopy& record2,
                                const Weight& weight) {
  const std::string_view a = entry.text(record1), b = entry.text(record2);
  if (entry.rule == OtherFieldRule::kSingleCharacter)
    return single_character_points(a.empty() ? '\0' : a[0], b.empty() ? '\0' : b[0], weight);
  return plain_field_points(a, b, weight);
}

}  // namespace lorvex
