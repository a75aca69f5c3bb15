// libFuzzer target over Compare on two arbitrary records: arbitrary bytes
// become every field of two working copies that Compare reads (NAME_field,
// COY_NAME, DATAFLAG, SEX, Suffix, Company, the postcode and zip fields, the
// address lines, Premise, PostTown, County, Country, the telephone parts and
// the plain fields), the comparison settings (any values, also those no
// property put would let through), and the weights of all 24 entries (any
// entry on or off, negative weights too), under the personal, family or
// household name matrix. Generate never builds such records; Compare must
// still score them without reading outside a field or allocating.
//
// The input layout is in fuzz_input_layout.h. Building, the seed corpus
// (corpus/compare_fuzz) and running: engine/README.md.
// The reference data folder is $LORVEX_FUZZ_DATA, else the build's bin/DATUK.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "compare/compare_records.h"
#include "compare/matching_matrix.h"
#include "compare/weights_table.h"
#include "fuzz_input_layout.h"
#include "object/engine_record.h"
#include "object/settings.h"
#include "refdata/reference_data.h"

namespace {

using namespace lorvex;

ReferenceData& tables() {
  static ReferenceData* t = [] {
    auto* data = new ReferenceData;
    const char* folder = std::getenv("LORVEX_FUZZ_DATA");
    data->load(folder ? std::string(folder) : std::string(TWINSIFT_BIN_DIR "/DATUK"));
    return data;
  }();
  return *t;
}

struct Input {
  const std::uint8_t* data;
  std::size_t size;

  std::uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::int16_t number() { return static_cast<std::int16_t>(byte() | (byte() << 8)); }
  // A length byte and that many bytes (fewer at the end).
  std::string_view chunk() {
    std::size_t length = byte();
    if (length > size) length = size;
    std::string_view c(reinterpret_cast<const char*>(data), length);
    data += length;
    size -= length;
    return c;
  }
  template <std::size_t N>
  void fill(FixedText<N>& field) {
    field.assign(chunk());
  }
};

void fill_record(Input& in, WorkingCopy& w) {
  fuzz::for_each_compared_field(
      w, [&in](auto& field) { in.fill(field); }, [&in](char& c) { c = static_cast<char>(in.byte()); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const MatchingMatrix name_matrices[] = {build_name_matrix(NameMatrixType::kPersonal),
                                                 build_name_matrix(NameMatrixType::kPersonal2),
                                                 build_name_matrix(NameMatrixType::kHousehold)};
  static const MatchingMatrix company_matrix = build_company_matrix();
  static auto workspace = std::make_unique<CompareWorkspace>();
  static auto records = std::make_unique<WorkingCopy[]>(2);

  Input in{bytes, size};
  ComparisonSettings s;
  s.phonetic_type = in.number();
  s.nationality_of_data = static_cast<std::int16_t>(in.byte() % 3);
  s.name_delimiter = static_cast<char>(in.byte());
  const std::uint8_t flags = in.byte(), more = in.byte();
  s.household_matching = flags & 1;
  s.must_match_premise = (flags >> 1) & 1;
  s.no_one_empty_premise_match = (flags >> 2) & 1;
  s.must_match_sex = (flags >> 3) & 1;
  s.must_match_suffix = (flags >> 4) & 1;
  s.match_on_location = (flags >> 5) & 1;
  s.use_premise_range = (flags >> 6) & 1;
  s.premise_first = (flags >> 7) & 1;
  s.default_thoroughfare = in.number();
  s.minimum_score = static_cast<std::int8_t>(in.byte()) * 4;
  const MatchingMatrix& name_matrix = name_matrices[more % 3];

  WeightsTable weights;
  for (std::size_t k = 0; k < kWeightFieldCount; ++k) {
    const std::uint8_t on = in.byte();
    if (!(on & 1)) continue;
    auto w = [&in] { return static_cast<std::int32_t>(static_cast<std::int8_t>(in.byte())); };
    const std::int32_t sure = w(), likely = w(), possible = w(), one_empty = w(), both_empty = w();
    weights.set(weight_field_info(static_cast<WeightField>(k)).name, sure, likely, possible, one_empty, both_empty);
  }

  for (int r = 0; r < 2; ++r) {
    records[r] = make_blank_working_copy();
    fill_record(in, records[r]);
  }
  ResultsBlock results{};
  compare_records(records[0], records[1], CompareTables{s, weights, name_matrix, company_matrix, tables()}, *workspace,
                  results);
  return 0;
}
