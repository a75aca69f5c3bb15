// The weights table: the points each comparable field scores for each
// verdict, filled by the host through SetWeight.
//
// Twenty-four entries in a fixed order, one per field or field group. An
// entry takes part in Compare while its active code is non-zero; every entry
// starts off, with all weights 0. A SetWeight with all five weights 0 leaves
// the entry active: its field is still compared, it only scores nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lorvex {

enum class WeightField : std::uint8_t {
  Name, Address, Postcode, Company, JobTitle, Department, Sex, Country, AreaCode, LocalCode, Telephone, Fax, Zip,
  Prefix, Forenames, Surname, CompanyKey, PostOut, PostIn, MailsortSelectionCode, ResidueIndicator, Premise,
  UniqueReference, DataFlag,
  kCount
};
inline constexpr std::size_t kWeightFieldCount = static_cast<std::size_t>(WeightField::kCount);

struct Weight {
  std::int32_t sure = 0;
  std::int32_t likely = 0;
  std::int32_t possible = 0;
  std::int32_t one_empty = 0;
  std::int32_t both_empty = 0;
  std::int32_t cut_off = 0;  // SetWeight sets it to 0; nothing sets it otherwise
  std::int32_t active = 0;   // 0: the field is not compared

  bool is_active() const { return active != 0; }
};

struct WeightFieldInfo {
  std::string_view name;       // as SetWeight names it
  std::string_view alias;      // a second name for the same entry, or empty
  std::int32_t active_code;
};

const WeightFieldInfo& weight_field_info(WeightField field);

enum class SetWeightResult { kSet, kEmptyName, kUnknownName };

class WeightsTable {
 public:
  // Looks `field_name` up (upper-cased, exact) and stores the weights. The
  // entry goes off when Sure, Likely, Possible and OneEmpty are 0 and
  // BothEmpty is not.
  SetWeightResult set(std::string_view field_name, std::int32_t sure, std::int32_t likely, std::int32_t possible,
                      std::int32_t one_empty, std::int32_t both_empty);

  const Weight& operator[](WeightField field) const { return entries_[static_cast<std::size_t>(field)]; }

 private:
  std::array<Weight, kWeightFieldCount> entries_{};
};

}  // namespace lorvex
