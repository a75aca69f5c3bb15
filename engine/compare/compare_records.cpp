#include "compare/compare_records.h"

#include <cstdint>
#include <cstring>

#include "compare/company_level.h"
#include "compare/comparison_text.h"
#include "compare/name_levels.h"
#include "compare/plain_field_level.h"
#include "compare/postcode_level.h"
#include "compare/zip_level.h"
#include "keys/letters.h"

namespace lorvex {
namespace {

constexpr std::size_t kSecondSexPosition = 11;

bool blank_sex(char c) { return c == '\0' || c == ' '; }

bool is_joint(const WorkingCopy& r) { return std::memchr(r.Out.NAME_field.chars, '&', r.Out.NAME_field.size()); }

char second_sex(const WorkingCopy& r) {
  const FixedText<20>& flag = r.Out.DATAFLAG;
  return flag.size() > kSecondSexPosition ? upper_1252(flag.chars[kSecondSexPosition]) : '\0';
}

// The sex a record of a joint pair stands for; NUL when it has none, as for
// a joint name whose two persons differ.
char joint_pair_sex(const WorkingCopy& r) {
  const char sex = upper_1252(r.Out.SEX);
  const char second = second_sex(r);
  if (!blank_sex(sex)) return !blank_sex(second) && second != sex ? '\0' : sex;
  return blank_sex(second) ? '\0' : second;
}

void clear_scores(ResultsBlock& results) {
  for (int i = kResultTotal; i <= kResultTelephone; ++i) results.values[i] = 0;
}

// Adds an area's points to the total; false when the entry's cut-off then
// rejects the pair.
bool add_and_check(ResultsBlock& results, std::int32_t points, const Weight& weight) {
  results.values[kResultTotal] += points;
  return results.values[kResultTotal] >= weight.cut_off;
}

// Step 9, the address: compared only when the address could still lift the
// total to minimum_score. A premise veto rejects; the score is added without
// a cut-off check, so a negative address score never rejects on its own.
bool address_step(const WorkingCopy& record1, const WorkingCopy& record2, const CompareTables& tables,
                  AddressComparison& comparison, ResultsBlock& results) {
  const Weight& address = tables.weights[WeightField::Address];
  if (!address.is_active()) return true;
  const std::int64_t reach = std::int64_t{results.values[kResultTotal]} + address.sure;
  if (reach < tables.settings.minimum_score) return true;
  const AddressVerdict v = comparison.compare(record1, record2, tables.settings, address, tables.reference);
  if (v.verdict == kAddressVerdictPremiseVeto) return false;
  results.values[kResultAddress] = v.score;
  results.values[kResultTotal] += v.score;
  return true;
}

// Step 10, the location rule: the postcode (else the zip) or the address
// must vouch for the pair being at the same place. An entry vouches only
// when it is on and weighs something: without this, an ADDRESS entry that is
// off would pass every pair (its AddressScore 0 reaching its Likely weight
// 0), and so would a rule left with only ADDRESS on (ZipScore 0 reaching the
// ZIP Sure 0); and a host that zeroes the POSTCODE entry of a zip-weighted
// run (SetWeight with five zeros leaves an entry on) would have every pair
// pass on PostcodeScore 0 reaching Sure 0, the zips never read.
bool weighs(const Weight& w) {
  return w.is_active() && (w.sure != 0 || w.likely != 0 || w.possible != 0 || w.one_empty != 0 || w.both_empty != 0);
}

bool location_agrees(const CompareTables& tables, const ResultsBlock& results) {
  const WeightsTable& weights = tables.weights;
  const Weight& postcode = weights[WeightField::Postcode];
  const Weight& zip = weights[WeightField::Zip];
  const Weight& address = weights[WeightField::Address];
  if (!postcode.is_active() && !zip.is_active() && !address.is_active()) return true;
  const bool by_postcode = weighs(postcode) || !weighs(zip);
  const Weight& place = by_postcode ? postcode : zip;
  const std::int32_t p = results.values[by_postcode ? kResultPostcode : kResultZip];
  const std::int32_t a = results.values[kResultAddress];
  if (weighs(place) && p >= place.sure) return true;
  return weighs(address) && (a >= address.likely || (a != 0 && p != 0));
}

}  // namespace

bool sexes_differ(const WorkingCopy& record1, const WorkingCopy& record2) {
  if (!is_joint(record1) && !is_joint(record2)) {
    const char a = upper_1252(record1.Out.SEX), b = upper_1252(record2.Out.SEX);
    return !blank_sex(a) && !blank_sex(b) && a != b;
  }
  const char a = joint_pair_sex(record1), b = joint_pair_sex(record2);
  return a != '\0' && b != '\0' && a != b;
}

bool suffixes_differ(const WorkingCopy& record1, const WorkingCopy& record2) {
  const FixedText<100>& a = record1.Fields.Suffix.text;
  const FixedText<100>& b = record2.Fields.Suffix.text;
  return !a.empty() && !b.empty() && text_of(a) != text_of(b);
}

bool compare_records(const WorkingCopy& record1, const WorkingCopy& record2, const CompareTables& tables,
                     CompareWorkspace& workspace, ResultsBlock& results) {
  std::memset(results.values, 0, sizeof results.values);
  const ComparisonSettings& settings = tables.settings;
  const WeightsTable& weights = tables.weights;
  auto reject = [&results] {
    clear_scores(results);
    return false;
  };

  const Weight& name = weights[WeightField::Name];
  if (name.is_active()) {
    if (settings.must_match_sex && !settings.household_matching && sexes_differ(record1, record2)) return reject();
    if (settings.must_match_suffix && suffixes_differ(record1, record2)) return reject();
    workspace.names.prepare(record1, record2, settings);
    const FieldScore n = compare_names(workspace.names, name, tables.name_matrix);
    results.values[kResultName] = n.score;
    if (!add_and_check(results, n.score, name)) return reject();
  }

  const Weight& company = weights[WeightField::Company];
  if (company.is_active()) {
    workspace.companies.prepare(record1, record2, settings);
    const FieldScore c = compare_company(workspace.companies, company, tables.company_matrix);
    results.values[kResultCompany] = c.score;
    results.values[kResultCompanyVerdict] = c.verdict;
    if (!add_and_check(results, c.score, company)) return reject();
  }

  const Weight& postcode = weights[WeightField::Postcode];
  if (postcode.is_active()) {
    const FieldScore p = compare_postcodes(record1, record2, postcode);
    results.values[kResultPostcode] = p.score;
    if (!add_and_check(results, p.score, postcode)) return reject();
  }

  const Weight& zip = weights[WeightField::Zip];
  if (zip.is_active()) {
    const FieldScore z = compare_zips(record1, record2, zip);
    results.values[kResultZip] = z.score;
    if (!add_and_check(results, z.score, zip)) return reject();
  }

  for (const OtherField& field : other_fields()) {
    const Weight& w = weights[field.field];
    if (!w.is_active()) continue;
    const std::int32_t points = other_field_points(field, record1, record2, w);
    if (field.field == WeightField::LocalCode) results.values[kResultTelephone] = points;
    if (!add_and_check(results, points, w)) return reject();
  }

  if (!address_step(record1, record2, tables, workspace.address, results)) return reject();
  if (settings.match_on_location && !location_agrees(tables, results)) return reject();
  return true;
}

}  // namespace lorvex
