// libFuzzer target over the address analyser: arbitrary bytes become the
// address lines, the flat number, Premise, Thoroughfare, PostTown, County,
// State, Country and Postcode fields, and the generation settings the
// analyser reads (nationality, every extraction mode, premise_first,
// proper_address, upper_case_town, abbreviate_state, scan_addresses,
// default_thoroughfare, DropExcludedWords), then the postcode field
// analysis and the address analysis run as Generate runs them.
//
// The input layout is in fuzz_input_layout.h. Building, the seed corpus
// (corpus/address_fuzz) and running: engine/README.md.
// The reference data folder is $LORVEX_FUZZ_DATA; without it a small set of
// tables with address words, towns and mailsort districts is written to a
// temporary folder, so that every role rule has words to work on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "address/address_analyser.h"
#include "address/postcode.h"
#include "fuzz_input_layout.h"
#include "object/engine_record.h"
#include "object/settings.h"
#include "refdata/reference_data.h"
#include "refdata/reference_records.h"

namespace {

using namespace lorvex;

std::string record(std::size_t length, std::initializer_list<std::pair<std::size_t, std::string_view>> pieces) {
  std::string line(length - 2, ' ');
  for (const auto& [column, text] : pieces) line.replace(column, text.size(), text);
  return line + "\r\n";
}

std::string write_fixture_tables() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "address_fuzz_tables";
  std::filesystem::create_directories(dir);
  std::string names, towns, mailsort, names2;
  const std::pair<std::string_view, std::string_view> words[] = {
      {"A", "STREET"}, {"A", "ROAD"}, {"A", "ST"},     {"A", "BOX"},     {"A", "AVENUE"}, {"C", "YORKSHIRE"},
      {"C", "KENT"},   {"T", "IL"},   {"T", "NY"},     {"O", "FRANCE"},  {"O", "USA"},    {"L", "ENGLAND"},
      {"E", "THE"},    {"P", "MR"},   {"M", "JOHN"},   {"S", "SMITH"},   {"B", "LTD"},    {"J", "DIRECTOR"},
      {"D", "SALES"},  {"0", "1ST"},  {"I", "A"},      {"U", "FLAT"},    {"O", "U"},      {"A", "NEW"},
  };
  for (const auto& [cls, key] : words)
    names += record(kNamesFile.record_length,
                    {{0, cls}, {26, key}, {37, cls == "T" ? key : ""}, {39, key}, {69, key == "NEW" ? "T" : ""}});
  names2 += record(kNames2File.record_length, {{0, "T"}, {26, "NEW"}, {36, "YORK"}, {49, "New"}});
  for (std::string_view t : {"LONDON", "LEEDS", "NEW YORK", "SPRINGFIELD", "PARIS"})
    towns += record(kTownsFile.record_length, {{1, t}, {11, t == "LEEDS" ? "5LS" : "A01"}});
  for (std::string_view d : {"LS1", "SW1A", "W1"})
    mailsort += record(kMailsortFile.record_length, {{0, "A"}, {1, d}, {5, d == "W1" ? "4" : " "}, {6, "12345"}});
  const std::pair<const char*, const std::string*> files[] = {
      {"NAMES.DAT", &names}, {"NAMES2.DAT", &names2}, {"SURNAMES.DAT", &names}, {"MAILSORT.DAT", &mailsort},
      {"TOWNS.DAT", &towns}};
  for (const auto& [file, content] : files) std::ofstream(dir / file, std::ios::binary) << *content;
  return dir.string() + "/";
}

ReferenceData& tables() {
  static ReferenceData* t = [] {
    auto* data = new ReferenceData;
    const char* folder = std::getenv("LORVEX_FUZZ_DATA");
    data->load(folder ? std::string(folder) : write_fixture_tables());
    return data;
  }();
  return *t;
}

// Reads the next chunk: a length byte and that many bytes (fewer at the end).
std::string_view next_chunk(const std::uint8_t*& data, std::size_t& size) {
  if (size == 0) return {};
  std::size_t length = data[0];
  ++data;
  --size;
  if (length > size) length = size;
  std::string_view chunk(reinterpret_cast<const char*>(data), length);
  data += length;
  size -= length;
  return chunk;
}

std::uint8_t next_byte(const std::uint8_t*& data, std::size_t& size) {
  if (size == 0) return 0;
  --size;
  return *data++;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AddressAnalyser analyser;
  GenerationSettings s = make_default_settings().generation;
  const std::uint8_t a = next_byte(data, size), b = next_byte(data, size), c = next_byte(data, size),
                     d = next_byte(data, size);
  const bool zip_result_exists = fuzz::decode_address_settings(a, b, c, d, s);

  InputCopy input = make_blank_input_copy();
  AddressBlock& block = input.Fields.Address;
  fuzz::for_each_analysed_field(block, input.Fields.Post,
                                [&](auto& field) { field.assign(next_chunk(data, size)); });
  for (auto& line : block.Address) line.given = line.text.empty() ? 0 : 1;
  const std::string_view handed_over = next_chunk(data, size);

  PostcodeResult pc = make_postcode_result();
  const bool from_field =
      analyse_postcode_fields(input.Fields.Post, MailsortSwitches{}, tables().mailsort(), pc) && !pc.PostOut.empty();
  AddressAnalyserInput in{block};
  in.postcode_text = input.Fields.Post.Postcode.text.view();
  in.postcode_from_field = from_field;
  in.zip_result_exists = zip_result_exists;
  in.handed_over_line = handed_over;
  AddressResult result{};
  analyser.analyse(in, s, tables(), pc, result);
  return 0;
}
