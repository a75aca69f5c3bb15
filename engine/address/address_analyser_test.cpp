// Whole addresses through the address analyser, over small fixture tables.
#include "address/address_analyser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address/address_casing.h"
#include "address/postcode.h"
#include "object/settings.h"
#include "refdata/reference_data.h"
#include "address/address_tables_fixture.h"

namespace lorvex {
namespace {

using testing::AddressTables;

// Settings of the table: every element copied out of the lines, words
// written as they stand (casing has a case of its own).
GenerationSettings base_settings(Nationality nationality) {
  GenerationSettings s = make_default_settings().generation;
  s.nationality_of_data = nationality;
  // With proper_address off the words keep the case they were given in. CasedFormsAndMarkers and
  // the casing test turn it back on to check the cased forms.
  s.proper_address = 0;
  // kCopy fills each element field while leaving its words in the lines, so the expected lines
  // below usually repeat the input. Cases that want words moved out switch an element to kExtract
  // in their tweak. extract_postcode keeps its default, which moves a postcode out of its line
  // (see PostcodeInTheLinesBringsItsPartsAndCode).
  s.extract_premise = s.extract_thoroughfare = s.extract_town = s.extract_county = kCopy;
  s.extract_state = s.extract_zip = s.extract_country = kCopy;
  return s;
}

// One expected value per result field, in the order kCases lists them: flat, premise, house name,
// thoroughfare, locality, town, county, state, country, postcode, zip. An empty string means the
// field must be empty. Only as many address lines as `lines` holds are compared.
struct Expected {
  std::string flat, premise, house, thoroughfare, locality, town, county, state, country, postcode, zip;
  std::vector<std::string> lines;
  bool foreign = false;
};

// `postcode` first goes through analyse_postcode_fields as Generate would, and `tweak` runs on top
// of base_settings before the analysis.
struct Case {
  const char* what;
  Nationality nationality;
  std::vector<std::string> lines;
  std::string postcode;  // the Postcode field as supplied
  std::string country;   // the Country field
  void (*tweak)(GenerationSettings&);
  Expected expected;
};

// The tweak for cases that keep base_settings; captureless lambdas in kCases convert to the same
// function pointer type.
void none(GenerationSettings&) {}

// In the first case, "12 HIGH STREET" / "LONDON" gives premise "12", thoroughfare "HIGH STREET"
// and town "LONDON", with the lines unchanged because every element is copied, not extracted.
const Case kCases[] = {
    {"premise, thoroughfare with its type, town", kNationalityUK, {"12 HIGH STREET", "LONDON"}, "", "", none,
     {"", "12", "", "HIGH STREET", "", "LONDON", "", "", "", "", "", {"12 HIGH STREET", "LONDON"}}},
    {"flat on the line above the premise; the word FLAT stays in its line only", kNationalityUK,
     {"FLAT 3", "12 HIGH STREET", "LEEDS"}, "", "", none,
     {"3", "12", "", "HIGH STREET", "", "LEEDS", "", "", "", "", "", {"FLAT 3", "12 HIGH STREET", "LEEDS"}}},
    {"a flat-like number after the address word still counts", kNationalityUK,
     {"12 HIGH STREET", "FLAT 3", "LEEDS"}, "", "", none,
     {"3", "12", "", "HIGH STREET", "", "LEEDS", "", "", "", "", "", {"12 HIGH STREET", "FLAT 3", "LEEDS"}}},
    {"two numbers, premise_first off: flat first", kNationalityUK, {"3 12 HIGH STREET", "LEEDS"}, "", "", none,
     {"3", "12", "", "HIGH STREET", "", "LEEDS", "", "", "", "", "", {"3 12 HIGH STREET", "LEEDS"}}},
    {"two numbers, premise_first on: premise first", kNationalityUK, {"3 12 HIGH STREET", "LEEDS"}, "", "",
     [](GenerationSettings& s) { s.premise_first = 1; },
     {"12", "3", "", "HIGH STREET", "", "LEEDS", "", "", "", "", "", {"3 12 HIGH STREET", "LEEDS"}}},
    {"a premise range is one premise written without blanks", kNationalityUK, {"12 - 14 HIGH STREET", "LEEDS"}, "",
     "", none, {"", "12-14", "", "HIGH STREET", "", "LEEDS", "", "", "", "", "", {"12-14 HIGH STREET", "LEEDS"}}},
    {"a PO box: BOX joins the thoroughfare and the number is the premise", kNationalityUK, {"PO BOX 123", "LEEDS"},
     "", "", none, {"", "123", "", "PO BOX", "", "LEEDS", "", "", "", "", "", {"PO BOX 123", "LEEDS"}}},
    {"a county after a town without a comma is no county", kNationalityUK, {"12 HIGH STREET", "LEEDS YORKSHIRE"},
     "", "", none,
     {"", "12", "", "HIGH STREET", "LEEDS YORKSHIRE", "", "", "", "", "", "", {"12 HIGH STREET", "LEEDS YORKSHIRE"}}},
    {"a county after a comma is the county, and the town is found before it", kNationalityUK,
     {"12 HIGH STREET", "LEEDS, YORKSHIRE"}, "", "", none,
     {"", "12", "", "HIGH STREET", "", "LEEDS", "YORKSHIRE", "", "", "", "", {"12 HIGH STREET", "LEEDS, YORKSHIRE"}}},
    {"extract_town EXTRACT moves the town out of the lines", kNationalityUK, {"12 HIGH STREET", "LONDON"}, "", "",
     [](GenerationSettings& s) { s.extract_town = kExtract; },
     {"", "12", "", "HIGH STREET", "", "LONDON", "", "", "", "", "", {"12 HIGH STREET", ""}}},
    {"EXTRACT of every element leaves the house name and the locality", kNationalityUK,
     {"ROSE COTTAGE", "12 HIGH STREET", "HEADINGLEY", "LEEDS, YORKSHIRE", "LS1 4AP"}, "", "",
     [](GenerationSettings& s) {
       // The chained assignment moves premise, thoroughfare, town and county out of the lines,
       // while state, zip and country stay kCopy from base_settings.
       s.extract_premise = s.extract_thoroughfare = s.extract_town = s.extract_county = kExtract;
     },
     {"", "12", "ROSE COTTAGE", "HIGH STREET", "HEADINGLEY", "LEEDS", "YORKSHIRE", "", "", "LS1 4AP", "",
      {"ROSE COTTAGE", "", "HEADINGLEY", "", ""}}},
    {"a UK postcode found in the lines, left in place with COPY", kNationalityUK, {"12 HIGH STREET", "LEEDS LS1 4AP"},
     "", "", [](GenerationSettings& s) { s.extract_postcode = kCopy; },
     {"", "12", "", "HIGH STREET", "", "LEEDS", "", "", "", "LS1 4AP", "", {"12 HIGH STREET", "LEEDS LS1 4AP"}}},
    {"US: state word and a 9-digit zip on the town line", kNationalityUS, {"123 MAIN ST", "SPRINGFIELD IL 62704-1234"},
     "", "", none,
     {"", "123", "", "MAIN ST", "", "SPRINGFIELD", "", "IL", "", "", "62704-1234",
      {"123 MAIN ST", "SPRINGFIELD IL 62704-1234"}}},
    {"US: EXTRACT of state and zip leaves the town", kNationalityUS, {"123 MAIN ST", "SPRINGFIELD IL 62704-1234"}, "",
     "", [](GenerationSettings& s) { s.extract_state = s.extract_zip = kExtract; },
     {"", "123", "", "MAIN ST", "", "SPRINGFIELD", "", "IL", "", "", "62704-1234", {"123 MAIN ST", "SPRINGFIELD"}}},
    {"US: the state from a zip given as the postcode text", kNationalityUS, {"123 MAIN ST", "SPRINGFIELD"},
     "IL 62704", "", none,
     {"", "123", "", "MAIN ST", "", "SPRINGFIELD", "", "IL", "", "IL 62704", "62704", {"123 MAIN ST", "SPRINGFIELD"}}},
    {"a foreign country in a UK file: no town, no postcode parts", kNationalityUK,
     {"12 MAIN STREET", "DUBLIN", "IRELAND"}, "", "", none,
     {"", "12", "", "MAIN STREET", "DUBLIN", "", "", "", "IRELAND", "", "", {"12 MAIN STREET", "DUBLIN", "IRELAND"},
      true}},
    {"a foreign address puts a postcode moved out back in its line", kNationalityUK,
     {"12 HIGH STREET", "LEEDS LS1 4AP", "FRANCE"}, "", "", none,
     {"", "12", "", "HIGH STREET", "LEEDS LS1 4AP", "", "", "", "FRANCE", "", "",
      {"12 HIGH STREET", "LEEDS LS1 4AP", "FRANCE"}, true}},
    {"a BFPO postcode is never foreign", kNationalityUK, {"12 HIGH STREET", "FRANCE"}, "BFPO 105", "", none,
     {"", "12", "", "HIGH STREET", "", "", "", "", "FRANCE", "BFPO 105", "", {"12 HIGH STREET", "FRANCE"}}},
    {"a home country word keeps the address at home", kNationalityUK, {"12 HIGH STREET", "LEEDS", "ENGLAND"}, "", "",
     none,
     {"", "12", "", "HIGH STREET", "", "LEEDS", "", "", "ENGLAND", "", "", {"12 HIGH STREET", "LEEDS", "ENGLAND"}}},
    {"a country written in initials", kNationalityUK, {"12 MAIN STREET", "DUBLIN", "U S A"}, "", "", none,
     {"", "12", "", "MAIN STREET", "DUBLIN", "", "", "", "USA", "", "", {"12 MAIN STREET", "DUBLIN", "USA"}, true}},
    {"the Country field: its words go back to Country", kNationalityUK, {"12 HIGH STREET", "LEEDS"}, "", "England",
     none, {"", "12", "", "HIGH STREET", "", "LEEDS", "", "", "England", "", "", {"12 HIGH STREET", "LEEDS"}}},
    {"default_thoroughfare names the line when no word is a thoroughfare", kNationalityUK, {"12 THE PADDOCKS", "LEEDS"},
     "", "", [](GenerationSettings& s) { s.default_thoroughfare = 1; },
     {"", "12", "", "THE PADDOCKS", "", "LEEDS", "", "", "", "", "", {"12 THE PADDOCKS", "LEEDS"}}},
    {"UNIT before the premise number stays in its line and out of the thoroughfare", kNationalityUK,
     {"UNIT 4B RIVERSIDE ROAD", "LEEDS"}, "", "", none,
     {"", "4B", "", "RIVERSIDE ROAD", "", "LEEDS", "", "", "", "", "", {"UNIT 4B RIVERSIDE ROAD", "LEEDS"}}},
    {"brackets go with the words they enclose", kNationalityUK, {"ROSE COTTAGE ( REAR )", "12 HIGH STREET", "LEEDS"},
     "", "", none,
     {"", "12", "ROSE COTTAGE (REAR)", "HIGH STREET", "", "LEEDS", "", "", "", "", "",
      {"ROSE COTTAGE (REAR)", "12 HIGH STREET", "LEEDS"}}},
    {"US: an ordinal street name is no premise; the suite number is the flat", kNationalityUS,
     {"350 FIFTH AVENUE, SUITE 3300", "NEW YORK, NY 10118"}, "", "", none,
     {"3300", "350", "", "FIFTH AVENUE", "", "NEW YORK", "", "NY", "", "", "10118",
      {"350 FIFTH AVENUE, SUITE 3300", "NEW YORK, NY 10118"}}},
    {"US: a PO box with the town, state and zip below it", kNationalityUS, {"PO BOX 1234", "SPRINGFIELD IL 62704"},
     "", "", none,
     {"", "1234", "", "PO BOX", "", "SPRINGFIELD", "", "IL", "", "", "62704", {"PO BOX 1234", "SPRINGFIELD IL 62704"}}},
    {"a premise alone on the line above makes the next line its street, not a town", kNationalityUK,
     {"ROSE COTTAGE", "12", "LONDON", "LS1 4AP"}, "", "", none,
     {"", "12", "", "", "ROSE COTTAGE", "", "LONDON", "", "", "LS1 4AP", "", {"ROSE COTTAGE", "12", "LONDON", ""}}},
    {"US: a suite number ending the line above does not hide the town", kNationalityUS,
     {"500 W MADISON ST STE 1000", "SPRINGFIELD IL 62704"}, "", "", [](GenerationSettings& s) { s.premise_first = 1; },
     {"1000", "500", "", "", "W MADISON ST STE", "SPRINGFIELD", "", "IL", "", "", "62704",
      {"500 W MADISON ST STE 1000", "SPRINGFIELD IL 62704"}}},
    {"US: a state that also reads as a thoroughfare type comes from the zip", kNationalityUS,
     {"12 MAIN ST", "HARTFORD CT 06103"}, "", "", none,
     {"", "12", "", "MAIN ST", "", "HARTFORD", "", "CT", "", "", "06103", {"12 MAIN ST", "HARTFORD CT 06103"}}},
    {"county EXTRACT drops the comma left dangling before it", kNationalityUK, {"12 HIGH STREET", "LEEDS, YORKSHIRE"},
     "", "", [](GenerationSettings& s) { s.extract_county = kExtract; },
     {"", "12", "", "HIGH STREET", "", "LEEDS", "YORKSHIRE", "", "", "", "", {"12 HIGH STREET", "LEEDS"}}},
    {"US: abbreviate_state writes the state's code", kNationalityUS, {"123 MAIN ST", "SPRINGFIELD ILLINOIS 62704"}, "",
     "", [](GenerationSettings& s) { s.abbreviate_state = 1; },
     {"", "123", "", "MAIN ST", "", "SPRINGFIELD", "", "IL", "", "", "62704",
      {"123 MAIN ST", "SPRINGFIELD ILLINOIS 62704"}}},
    {"a dropped excluded word leaves its line", kNationalityUK, {"OCCUPIER", "12 HIGH STREET", "LEEDS"}, "", "", none,
     {"", "12", "", "HIGH STREET", "", "LEEDS", "", "", "", "", "", {"", "12 HIGH STREET", "LEEDS"}}},
};

// AddressTables supplies `tables`, the small fixture reference data. One analyser is reused for
// every run, as an engine object reuses it, so cases also check that nothing carries over from the
// record before.
class AddressCases : public AddressTables {
 protected:
  struct Outcome {
    AddressResult result{};
    // make_postcode_result gives the starting postcode result that analyse_postcode_fields and
    // then analyse() fill in.
    PostcodeResult postcode = make_postcode_result();
    // The return value of analyse(), result.flags[0]: 1 for a foreign address.
    int foreign = 0;
  };

  Outcome run(const std::vector<std::string>& lines, const std::string& postcode_text, const std::string& country,
              const GenerationSettings& s, LineDispatcher* dispatcher = nullptr, bool zip_given = false) {
    // Builds a blank input copy with the given lines, Country and Postcode text, then calls the
    // analyser in the order Generate does: postcode fields first, address after.
    InputCopy input = make_blank_input_copy();
    AddressBlock& block = input.Fields.Address;
    // Each line goes into Address[i] and is marked given; callers pass at most nine lines, the
    // number Address1-9 holds (FiftyWordsAtMost uses all nine).
    for (std::size_t i = 0; i < lines.size(); ++i) {
      block.Address[i].text.assign(lines[i]);
      block.Address[i].given = 1;
    }
    // An empty country string leaves the Country field not given, rather than given as blank.
    if (!country.empty()) {
      block.Country.text.assign(country);
      block.Country.given = 1;
    }
    input.Fields.Post.Postcode.text.assign(postcode_text);
    Outcome out;
    // The same rule Generate uses for postcode_from_field: the call must succeed and leave PostOut
    // non-empty, so a Postcode text that yields no outward part does not count as a postcode from
    // the field.
    const bool from_field =
        analyse_postcode_fields(input.Fields.Post, MailsortSwitches{}, tables.mailsort(), out.postcode) &&
        !out.postcode.PostOut.empty();
    // handed_over_line, found and supplied keep their empty defaults, so no name-parsing line or
    // already-found elements affect these runs.
    AddressAnalyserInput in{block};
    in.postcode_text = postcode_text;
    in.postcode_from_field = from_field;
    // zip_given sets zip_result_exists directly without any Zipcode text; only the zip test below
    // passes true.
    in.zip_result_exists = zip_given;
    out.foreign = analyser.analyse(in, s, tables, out.postcode, out.result, dispatcher);
    return out;
  }

  AddressAnalyser analyser;
};

// Each case runs on fresh settings and a fresh Outcome. SCOPED_TRACE puts the case's description
// on any failing expectation so the loop shows which address broke.
TEST_F(AddressCases, WholeAddresses) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    GenerationSettings s = base_settings(c.nationality);
    c.tweak(s);
    const Outcome o = run(c.lines, c.postcode, c.country, s);
    const AddressResult& r = o.result;
    const Expected& e = c.expected;
    EXPECT_EQ(r.FlatNumber.view(), e.flat);
    EXPECT_EQ(r.Premise.view(), e.premise);
    EXPECT_EQ(r.HouseName.view(), e.house);
    EXPECT_EQ(r.Thoroughfare.view(), e.thoroughfare);
    EXPECT_EQ(r.Locality.view(), e.locality);
    EXPECT_EQ(r.PostTown.view(), e.town);
    EXPECT_EQ(r.County.view(), e.county);
    EXPECT_EQ(r.State.view(), e.state);
    EXPECT_EQ(r.Country.view(), e.country);
    EXPECT_EQ(o.postcode.Postcode.view(), e.postcode);
    // The zip is compared only when zip_found is set, and its text is trimmed on the right before
    // comparing, e.g. "62704-1234".
    EXPECT_EQ(r.zip_found ? std::string(trim_right(r.zip.zip_text.view())) : std::string(), e.zip);
    // The message names the line counted from 1, matching Address1-9.
    for (std::size_t i = 0; i < e.lines.size(); ++i) EXPECT_EQ(r.Address[i].view(), e.lines[i]) << "line " << i + 1;
    // Both the return value and result.foreign are checked, so the two ways of reporting a foreign
    // address must agree.
    EXPECT_EQ(o.foreign, e.foreign ? 1 : 0);
    EXPECT_EQ(r.foreign, e.foreign);
    // A foreign address must also clear the postcode side: residue kResidueForeign, an empty
    // PostOut and an empty mailsort code.
    if (e.foreign) {
      EXPECT_EQ(o.postcode.RESIDUECODE, kResidueForeign);
      EXPECT_TRUE(o.postcode.PostOut.empty());
      EXPECT_TRUE(o.postcode.MAILSORTSELECTIONCODE.empty());
    }
  }
}

// Here the postcode is found among the words, not in the Postcode field. Its outward and inward
// parts and the mailsort code the fixture tables hold for it end up in the postcode result.
TEST_F(AddressCases, PostcodeInTheLinesBringsItsPartsAndCode) {
  const Outcome o = run({"12 HIGH STREET", "LEEDS", "LS1 4AP"}, "", "", base_settings(kNationalityUK));
  EXPECT_EQ(o.postcode.PostOut.view(), "LS1");
  EXPECT_EQ(o.postcode.PostIn.view(), "4AP");
  EXPECT_EQ(o.postcode.MAILSORTSELECTIONCODE.view(), "12345");
  EXPECT_EQ(o.result.Address[2].view(), "");  // extract_postcode EXTRACT moved it out
}

// With no postcode anywhere, the town found in the lines supplies TownCode, and the key texts come
// from the thoroughfare and town words.
TEST_F(AddressCases, TownCodeAndKeyTexts) {
  const Outcome o = run({"12 HIGH STREET", "LEEDS"}, "", "", base_settings(kNationalityUK));
  EXPECT_EQ(o.result.TownCode.view(), "5LS");
  EXPECT_EQ(o.result.KeyThoroughfare.view(), "HIGH");
  EXPECT_EQ(o.result.KeyTown.view(), "LEEDS");
  EXPECT_EQ(o.result.TownLine.view(), "LEEDS");
  // A TOWNS.DAT code that begins with a digit gives the mailsort code.
  EXPECT_EQ(o.postcode.MAILSORTSELECTIONCODE.view(), "5LS");
  // The residue records that the mailsort code came from the town's code rather than from a
  // postcode.
  EXPECT_EQ(o.postcode.RESIDUECODE, kResidueTownCode);
}

// The zip comes only from zip_given. The first run has no home-country word and turns foreign; the
// second has ENGLAND and stays at home.
TEST_F(AddressCases, ZipGivenInAUkRecordMakesItForeignUnlessAtHome) {
  const GenerationSettings s = base_settings(kNationalityUK);
  EXPECT_EQ(run({"12 HIGH STREET", "LEEDS"}, "", "", s, nullptr, true).foreign, 1);
  EXPECT_EQ(run({"12 HIGH STREET", "LEEDS", "ENGLAND"}, "", "", s, nullptr, true).foreign, 0);
}

TEST_F(AddressCases, UkNumbersAreNoZipWithTheSwitchOff) {
  // A five-digit house number in a UK file: the UK zip search switch is
  // off, so it neither becomes a zip nor makes the address foreign.
  const Outcome o = run({"12345 HIGH STREET", "LEEDS"}, "", "", base_settings(kNationalityUK));
  EXPECT_FALSE(o.result.zip_found);
  EXPECT_EQ(o.foreign, 0);
  // The five-digit number is still read as the premise.
  EXPECT_EQ(o.result.Premise.view(), "12345");
}

TEST_F(AddressCases, CasedFormsAndMarkers) {
  GenerationSettings s = base_settings(kNationalityUK);
  // With proper_address on, the result carries cased forms and one marker string per field and
  // line. The markers are checked as strings here, since casing the output fields is tested
  // separately below.
  s.proper_address = 1;
  Outcome o = run({"12 high STREET", "LEEDS, YORKSHIRE"}, "", "", s);
  EXPECT_EQ(o.result.Thoroughfare.view(), "high Street");
  EXPECT_EQ(o.result.ThoroughfareMarker.view(), "FT");
  // The town word in the line keeps its input case while the county after the comma is cased.
  EXPECT_EQ(o.result.Address[1].view(), "LEEDS, Yorkshire");
  EXPECT_EQ(o.result.AddressMarkers[1].view(), "FT");
  EXPECT_EQ(o.result.County.view(), "Yorkshire");
  // upper_case_town keeps the post town in capitals even when the line gives it in mixed case, as
  // "Leeds" becomes "LEEDS".
  s.upper_case_town = 1;
  o = run({"12 HIGH STREET", "Leeds"}, "", "", s);
  EXPECT_EQ(o.result.PostTown.view(), "LEEDS");
  EXPECT_EQ(o.result.PostTownMarker.view(), "T");
}

// Copies the analysed lines and elements into a blank working copy the way Generate merges them,
// then cases them with the markers from the result.
TEST_F(AddressCases, CasingOfTheAddressFieldsFollowsTheMarkers) {
  GenerationSettings s = base_settings(kNationalityUK);
  s.proper_address = 1;
  const Outcome o = run({"12 HIGH STREET", "MACKINTOSH FARM", "LEEDS, YORKSHIRE"}, "", "", s);
  AddressBlock working = make_blank_working_copy().Fields.Address;
  for (int i = 0; i < kAddressLines; ++i) working.Address[i].text = o.result.Address[static_cast<std::size_t>(i)];
  working.Thoroughfare = o.result.Thoroughfare;
  working.PostTown = o.result.PostTown;
  working.County = o.result.County;
  // A state with trailing blanks: the expected "IL" shows the blanks are gone and the two letters
  // stay capitals.
  working.State.assign("il  ");
  case_address_fields(working, o.result, s, nullptr);
  EXPECT_EQ(working.Address[0].text.view(), "12 High Street");
  EXPECT_EQ(working.Address[1].text.view(), "MacKintosh Farm");  // mac_name_treatment 6
  EXPECT_EQ(working.Address[2].text.view(), "Leeds, Yorkshire");
  EXPECT_EQ(working.Thoroughfare.view(), "High Street");
  EXPECT_EQ(working.PostTown.view(), "Leeds");
  EXPECT_EQ(working.State.view(), "IL");
  // The same result and markers are used again; only the State text changes, and a multi-word
  // state is cased word by word.
  working.State.assign("NEW SOUTH WALES");
  case_address_fields(working, o.result, s, nullptr);
  EXPECT_EQ(working.State.view(), "New South Wales");
}

// Records the last line offered and answers with `accept`, so a test can take or refuse lines.
class RecordingDispatcher : public LineDispatcher {
 public:
  bool dispatch_line(LineType type, std::string_view text) noexcept override {
    last_type = type;
    last_text = std::string(text);
    return accept;
  }
  bool accept = true;
  LineType last_type = LineType::kNothing;
  std::string last_text;
};

TEST_F(AddressCases, ScanOfTheFirstLinesHandsACompanyOver) {
  GenerationSettings s = base_settings(kNationalityUK);
  // scan_addresses 1 limits the scan to the first line, and extract_company lets a company line be
  // offered at all.
  s.scan_addresses = 1;
  s.extract_company = 1;
  RecordingDispatcher dispatcher;
  Outcome o = run({"ACME LTD", "12 HIGH STREET", "LEEDS"}, "", "", s, &dispatcher);
  EXPECT_EQ(dispatcher.last_type, LineType::kCompany);
  EXPECT_EQ(dispatcher.last_text, "ACME LTD");
  EXPECT_EQ(o.result.Address[0].view(), "");
  // flags[1] is expected to be 6 when the company line is taken and 0 when it is refused.
  EXPECT_EQ(o.result.flags[1], 6);
  // The premise on the next line is still found after the first line leaves the address.
  EXPECT_EQ(o.result.Premise.view(), "12");

  // Without a dispatcher the line is taken out and left for Generate.
  o = run({"ACME LTD", "12 HIGH STREET", "LEEDS"}, "", "", s, nullptr);
  EXPECT_EQ(o.result.scanned[0], LineType::kCompany);
  EXPECT_EQ(o.result.Address[0].view(), "");

  // Refused by the dispatcher, or with extract_company off: the line stays.
  dispatcher.accept = false;
  o = run({"ACME LTD", "12 HIGH STREET", "LEEDS"}, "", "", s, &dispatcher);
  EXPECT_EQ(o.result.Address[0].view(), "ACME LTD");
  EXPECT_EQ(o.result.flags[1], 0);
  s.extract_company = 0;
  // Cleared so that an unchanged kNothing proves the dispatcher was not called at all.
  dispatcher.last_type = LineType::kNothing;
  o = run({"ACME LTD", "12 HIGH STREET", "LEEDS"}, "", "", s, &dispatcher);
  EXPECT_EQ(dispatcher.last_type, LineType::kNothing);
  EXPECT_EQ(o.result.Address[0].view(), "ACME LTD");
}

TEST_F(AddressCases, NoWordsGiveAnEmptyResult) {
  // One line of only blanks and a hyphen and one empty line: no word is read, so the result stays
  // not present and no line is written.
  const Outcome o = run({"  -  ", ""}, "", "", base_settings(kNationalityUK));
  EXPECT_EQ(o.foreign, 0);
  EXPECT_FALSE(o.result.present);
  EXPECT_TRUE(o.result.Address[0].empty());
}

TEST_F(AddressCases, RunsOfBracketsAndHyphensAreWrittenInTheirLines) {
  // Marks next to marks once sent the role of a bracket and of a hyphen
  // after it looking at each other for ever.
  const Outcome o = run({"ROSE ( - ) & - ( COTTAGE", "12 HIGH STREET", "LEEDS"}, "", "", base_settings(kNationalityUK));
  // Expected: each bracket and hyphen is written joined to the word beside it, and the address
  // below is still analysed normally.
  EXPECT_EQ(o.result.Address[0].view(), "ROSE (-) &-(COTTAGE");
  EXPECT_EQ(o.result.Premise.view(), "12");
}

TEST_F(AddressCases, FiftyWordsAtMost) {
  // Nine lines of eight words give 72 words; the analysis keeps only the first 50 and the rest are
  // ignored without failing.
  std::vector<std::string> lines(9, std::string());
  for (auto& l : lines)
    for (int w = 0; w < 8; ++w) l += "WORD ";
  run(lines, "", "", base_settings(kNationalityUK));
  EXPECT_EQ(analyser.analysis().count(), 50);
}

}  // namespace
}  // namespace lorvex
