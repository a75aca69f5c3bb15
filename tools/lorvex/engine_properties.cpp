/*
 * Builds, during compilation, the two tables the command line uses to move text between CSV cells
 * and the engine. kInputs pairs each property in kInputFields with its put function. kOutputs
 * copies every entry of the engine's kTextProperties with its get function, in that table's order.
 * Both are namespace-scope arrays, so the spans and pointers handed out stay valid for the whole
 * run.
 */
#include "engine_properties.h"

#include <array>

namespace lorvex_cli {

using lorvex::RecordText;

namespace {

// The properties a CSV column may fill, in the order the help lists them.
constexpr RecordText kInputFields[] = {
    RecordText::Addressee,
    RecordText::Prefix,
    RecordText::Forenames,
    RecordText::Initials,
    RecordText::Surname,
    RecordText::Suffix,
    RecordText::Qualification,
    RecordText::Address1,
    RecordText::Address2,
    RecordText::Address3,
    RecordText::Address4,
    RecordText::Address5,
    RecordText::Address6,
    RecordText::Address7,
    RecordText::Address8,
    RecordText::Address9,
    RecordText::Premise,
    RecordText::Thoroughfare,
    RecordText::PostTown,
    RecordText::County,
    RecordText::State,
    RecordText::Country,
    RecordText::Postcode,
    RecordText::PostOut,
    RecordText::PostIn,
    RecordText::Zipcode,
    RecordText::Company,
    RecordText::JobTitle,
    RecordText::Department,
    RecordText::TelephoneNumber,
    RecordText::FaxNumber,
};

// Each field is looked up in the engine table twice, once for its name and once for its put
// function. As a constexpr initialiser, this compiles only if text_property can run in constant
// evaluation.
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
  // The name is found in the engine's whole table and then matched to an input by its put
  // function, so a property that is readable but not in kInputFields gives null.
  for (const auto& input : kInputs)
    if (input.put == p->put) return &input;
  return nullptr;
}

}  // namespace lorvex_cli
