// The engine's text properties as the command line names them (from the
// engine's own table, lorvex_properties.h): the input properties a CSV
// column may fill, and the readable properties of the working copy that
// generate writes back.
#pragma once

#include <span>
#include <string_view>

#include "lorvex_properties.h"

namespace lorvex_cli {

using lorvex::GetText;
using lorvex::PutText;

struct InputProperty {
  std::string_view name;
  PutText put;
};

struct OutputProperty {
  std::string_view name;
  GetText get;
};

std::span<const InputProperty> input_properties();
// Every readable text property of a record slot, in dispatch identifier order.
std::span<const OutputProperty> output_properties();
// The input property of this name (any letter case), or null.
const InputProperty* find_input_property(std::string_view name);

}  // namespace lorvex_cli
