// Whole addresses against the generated reference data (build/bin/DATUK and
// DATUS), as users have them. Skipped when the data folders have not been
// generated yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "address/address_analyser.h"
#include "address/postcode.h"
#include "names/word_classifier.h"
#include "object/settings.h"
#include "refdata/reference_data.h"

namespace lorvex {
namespace {

// One address as its lines plus optional postcode field text, with the expected analyser and
// postcode outputs. An empty expected string means that field should stay empty.
struct RealCase {
  Nationality nationality;
  std::vector<std::string> lines;
  std::string postcode;
  // Expected: premise, flat, thoroughfare, town, county, state, Postcode result, zip text, foreign.
  std::string premise, flat, thoroughfare, town, county, state, postcode_result, zip;
  bool foreign;
};

// The cases cover: a plain UK address; a flat line before the premise; flat and premise on one
// line; a spaced range written back as "12-14"; a PO box; a foreign address; and a US line
// carrying town, state and zip+4. For the foreign case only the postcode, zip and foreign flag are
// checked.
const RealCase kRealCases[] = {
    {kNationalityUK, {"12 HIGH STREET", "LONDON", "SW1A 1AA"}, "", "12", "", "HIGH STREET", "LONDON", "", "",
     "SW1A 1AA", "", false},
    {kNationalityUK, {"FLAT 3", "12 HIGH STREET", "LEEDS", "LS1 4AP"}, "", "12", "3", "HIGH STREET", "LEEDS", "", "",
     "LS1 4AP", "", false},
    {kNationalityUK, {"3 12 HIGH STREET", "LEEDS"}, "LS1 4AP", "12", "3", "HIGH STREET", "LEEDS", "", "", "LS1 4AP",
     "", false},
    {kNationalityUK, {"12 - 14 STATION ROAD", "LEEDS, WEST YORKSHIRE"}, "LS1 4AP", "12-14", "", "STATION ROAD",
     "LEEDS", "WEST YORKSHIRE", "", "LS1 4AP", "", false},
    {kNationalityUK, {"PO BOX 123", "LEEDS"}, "LS1 4AP", "123", "", "PO BOX", "LEEDS", "", "", "LS1 4AP", "", false},
    {kNationalityUK, {"12 RUE DE RIVOLI", "75001 PARIS", "FRANCE"}, "", "", "", "", "", "", "", "", "", true},
    {kNationalityUS, {"123 MAIN ST", "SPRINGFIELD IL 62704-1234"}, "", "123", "", "MAIN ST", "SPRINGFIELD", "", "IL",
     "", "62704-1234", false},
};

class RealisticAddresses : public ::testing::Test {
 protected:
  // Returns false, and so skips the test, both when NAMES.DAT is absent and when the folder does
  // not load.
  static bool load(ReferenceData& tables, const char* folder) {
    const std::string path = std::string(TWINSIFT_BIN_DIR) + "/" + folder + "/";
    if (!std::filesystem::exists(path + "NAMES.DAT")) return false;
    return tables.load(path).status == LoadStatus::kLoaded;
  }
};

TEST_F(RealisticAddresses, UkAndUsAddresses) {
  ReferenceData uk, us;
  if (!load(uk, "DATUK") || !load(us, "DATUS")) GTEST_SKIP() << "DATUK and DATUS have not been generated in bin";
  AddressAnalyser analyser;
  for (const RealCase& c : kRealCases) {
    SCOPED_TRACE(c.lines[0] + " / " + c.lines[1]);
    // Proper casing is off so that results compare in the capitals supplied. Every extraction mode
    // is COPY, so each element reaches its field.
    GenerationSettings s = make_default_settings().generation;
    s.nationality_of_data = c.nationality;
    s.proper_address = 0;
    s.extract_premise = s.extract_thoroughfare = s.extract_town = s.extract_county = kCopy;
    s.extract_state = s.extract_zip = s.extract_country = kCopy;
    ReferenceData& tables = c.nationality == kNationalityUK ? uk : us;
    InputCopy input = make_blank_input_copy();
    for (std::size_t i = 0; i < c.lines.size(); ++i) input.Fields.Address.Address[i].text.assign(c.lines[i]);
    input.Fields.Post.Postcode.text.assign(c.postcode);
    PostcodeResult postcode = make_postcode_result();
    // The postcode field is analysed before the lines. Only a result with a non-empty PostOut
    // tells the analyser that the postcode came from the field.
    const bool from_field =
        analyse_postcode_fields(input.Fields.Post, MailsortSwitches{}, tables.mailsort(), postcode) &&
        !postcode.PostOut.empty();
    AddressAnalyserInput in{input.Fields.Address};
    in.postcode_text = c.postcode;
    in.postcode_from_field = from_field;
    AddressResult r{};
    // The analyser returns 1 for a foreign address and 0 otherwise. Element fields are compared
    // only for home addresses.
    const int foreign = analyser.analyse(in, s, tables, postcode, r);
    if (!c.foreign) {
      EXPECT_EQ(r.Premise.view(), c.premise);
      EXPECT_EQ(r.FlatNumber.view(), c.flat);
      EXPECT_EQ(r.Thoroughfare.view(), c.thoroughfare);
      EXPECT_EQ(r.PostTown.view(), c.town);
      EXPECT_EQ(r.County.view(), c.county);
      EXPECT_EQ(r.State.view(), c.state);
    }
    EXPECT_EQ(postcode.Postcode.view(), c.postcode_result);
    // A found zip is compared without trailing blanks. No zip compares as empty.
    EXPECT_EQ(r.zip_found ? std::string(trim_right(r.zip.zip_text.view())) : std::string(), c.zip);
    EXPECT_EQ(foreign, c.foreign ? 1 : 0);
  }
}

}  // namespace
}  // namespace lorvex
