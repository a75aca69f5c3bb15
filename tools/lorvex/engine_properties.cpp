#include "engine_properties.h"

#include <array>

namespace lorvex_cli {

using lorvex::TextField;

namespace {

// The properties a CSV column may fill, in the order the help lists them.
constexpr TextField kInputFields[] = {
    TextField::Addressee,
    TextField::Prefix,
    TextField::Forenames,
    TextField::Initials,
    TextField::Surname,
    TextField::Suffix,
    TextField::Qualification,
    TextField::Address1,
    TextField::Address2,
    TextField::Address3,
    TextField::Address4,
    TextField::Address5,
    TextField::Address6,
    TextField::Address7,
    TextField::Address8,
    TextField::Address9,
    TextField::Premise,
    TextField::Thoroughfare,
    TextField::PostTown,
    TextField::County,
    TextField::State,
    TextField::Country,
    TextField::Postcode,
    TextField::PostOut,
    TextField::PostIn,
    TextField::Zipcode,
    TextField::Company,
    TextField::JobTitle,
    TextField::Department,
    TextField::TelephoneNumber,
    TextField::FaxNumber,
};

constexpr auto kInputs = [] {
  std::array<InputProperty, std::size(kInputFields)> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = {lorvex::text_property(kInputFields[i]).name, lorvex::text_property(kInputFields[i]).put};
  return out;
}();

constexpr auto kOutputs = [] {
  std::array<OutputProperty, lorvex::kTextProperties.size()> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = {lorvex::kTextProperties[i].name, lorvex::kTextProperties[i].get};
  return out;
}();

}  // namespace

std::span<const InputProperty> input_properties() { return kInputs; }
std::span<const OutputProperty> output_properties() { return kOutputs; }

const InputProperty* find_input_property(std::string_view name) {
  const lorvex::TextProperty* p = lorvex::find_text_property(name);
  if (!p) return nullptr;
  for (const auto& input : kInputs)
    if (input.put == p->put) return &input;
  return nullptr;
}

}  // namespace lorvex_cli
