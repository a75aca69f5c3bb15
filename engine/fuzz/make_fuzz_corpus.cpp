// Writes the seed inputs of the engine's four fuzz targets into
// OUT/engine_fuzz, OUT/address_fuzz, OUT/compare_fuzz and
// OUT/working_copy_fuzz (files already there are removed first):
//
//   make_fuzz_corpus --samples samples --data build-fuzz/bin --out engine/fuzz/corpus
//
// The realistic seeds are pairs of records from the UK and US samples, picked
// by their clusters file: true duplicates, two people of one household, and
// two strangers. engine_fuzz gets them as the puts, settings and weights a
// host makes for a matching level; address_fuzz gets the first record's
// address; compare_fuzz gets both records as Generate made them (so the
// engine object runs here, over the DATUK and DATUS folders of --data);
// working_copy_fuzz gets the first record's saved string (sealed again by
// the target, so any reference data will do), the pair as a round trip of
// puts, and, for two pairs of each country, the string as saved with DATUK
// under the target's own settings, which it restores as it is. The
// edge seeds are written by hand: empty and over-long fields, odd
// punctuation, all digits, Windows-1252 letters and bytes no code page maps,
// text with no Windows-1252 form, extreme settings and weights.
//
// Each target reads its bytes as its source says; the layouts of
// address_fuzz, compare_fuzz and working_copy_fuzz come from
// fuzz_input_layout.h.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/com.h"
#include "compare/weights_table.h"
#include "fuzz_input_layout.h"
#include "object/class_factory.h"
#include "object/dispatch_table.h"
#include "object/engine_record.h"
#include "object/field_properties.h"
#include "object/lorvex2.h"
#include "object/working_copy_codec.h"

namespace {

using namespace lorvex;
namespace fs = std::filesystem;

using Bytes = std::string;
using Props = std::vector<std::pair<std::string, std::string>>;  // engine property, UTF-8 value

// --- Samples ------------------------------------------------------------------

std::vector<std::vector<std::string>> read_csv(const fs::path& file) {
  // Opening in binary mode hands each line over with any carriage return still on it. Each line is
  // split at every comma, and quote marks get no special treatment, so a quoted value that holds a
  // comma becomes two columns.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    // A CRLF file would otherwise leave '\r' on the last field of every row, and a header name
    // such as "Telephone" would then never match in Sample::at.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> row;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, ',')) row.push_back(field);
    // getline on ',' stops without giving an empty last field, so "a,b," would give two fields.
    // This adds the empty third field so that a trailing empty column keeps its place.
    if (!line.empty() && line.back() == ',') row.emplace_back();
    // Every line becomes a row, an empty line included; an empty line gives a row with no fields.
    rows.push_back(row);
  }
  return rows;
}

// Holds one sample's CSV rows and its clusters file, read together by read_sample. pick_pairs
// chooses references from the clusters, and props turns a reference into engine puts.
struct Sample {
  bool us = false;
  std::vector<std::vector<std::string>> rows;  // rows[0] is the header; a record's reference is its index + 1
  std::map<int, std::pair<int, int>> clusters;  // reference -> (cluster, household)

  // Finds the column by its header name on every call and throws if no such column exists. For ref
  // 2 it reads rows[1], the first row after the header. rows.at throws for a reference past the
  // end.
  const std::string& at(int ref, std::string_view column) const {
    const auto& header = rows[0];
    const auto it = std::find(header.begin(), header.end(), column);
    if (it == header.end()) throw std::runtime_error("no column " + std::string(column));
    const auto& row = rows.at(static_cast<std::size_t>(ref - 1));
    // A function static, so the reference returned for a row shorter than the header stays valid
    // after the call.
    static const std::string empty;
    // The column's position in the header is also its index in the row, because read_csv splits
    // every line the same way.
    const auto i = static_cast<std::size_t>(it - header.begin());
    return i < row.size() ? row[i] : empty;
  }

  // The record as the import hands it over: the town, county, city and state
  // columns on address lines (or, when `own_fields`, in their own fields).
  Props props(int ref, bool own_fields) const {
    // The US sample has one Name column, which is put whole as Addressee. City and State go on
    // Address3 and Address4, or into PostTown and State when own_fields is set.
    if (us)
      return {{"Addressee", at(ref, "Name")},
              {"Company", at(ref, "Company")},
              {"Address1", at(ref, "Address")},
              {"Address2", at(ref, "Address 2")},
              {own_fields ? "PostTown" : "Address3", at(ref, "City")},
              {own_fields ? "State" : "Address4", at(ref, "State")},
              {"Zipcode", at(ref, "Zip")},
              {"TelephoneNumber", at(ref, "Phone")}};
    // The UK sample's name is split into Title, Forename and Surname. Town and County go on
    // Address4 and Address5, or into PostTown and County when own_fields is set. The puts follow
    // this vector's order.
    return {{"Prefix", at(ref, "Title")},
            {"Forenames", at(ref, "Forename")},
            {"Surname", at(ref, "Surname")},
            {"Company", at(ref, "Company")},
            {"Address1", at(ref, "Address 1")},
            {"Address2", at(ref, "Address 2")},
            {"Address3", at(ref, "Address 3")},
            {own_fields ? "PostTown" : "Address4", at(ref, "Town")},
            {own_fields ? "County" : "Address5", at(ref, "County")},
            {"Postcode", at(ref, "Postcode")},
            {"TelephoneNumber", at(ref, "Telephone")}};
  }
};

// Reads NAME.csv and NAME.clusters.csv from dir. Each clusters row after the header gives
// reference, cluster and household as its first three columns. std::stoi throws on text that is
// not a number, and a reference listed twice keeps its later row.
Sample read_sample(const fs::path& dir, const std::string& name, bool us) {
  Sample s;
  s.us = us;
  s.rows = read_csv(dir / (name + ".csv"));
  const auto clusters = read_csv(dir / (name + ".clusters.csv"));
  for (std::size_t i = 1; i < clusters.size(); ++i)
    s.clusters[std::stoi(clusters[i][0])] = {std::stoi(clusters[i][1]), std::stoi(clusters[i][2])};
  return s;
}

// The matching level of a pair. It chooses the settings and weights of every seed made from that
// pair.
enum class Level { Person, Family, Household, Company };

// name is the seed's file name in every target's folder; first and second are sample references.
struct Pair {
  std::string name;
  int first, second;
  Level level;
};

// Five true duplicates, a duplicate with a company, two people of one
// household and two strangers, first come first picked.
std::vector<Pair> pick_pairs(const Sample& s, const std::string& prefix) {
  // std::map visits references in ascending order, so each cluster's and each household's vector
  // is sorted, and its element [0] is the group's lowest reference.
  std::map<int, std::vector<int>> by_cluster, by_household;
  for (const auto& [ref, c] : s.clusters) {
    by_cluster[c.first].push_back(ref);
    by_household[c.second].push_back(ref);
  }
  std::vector<std::pair<int, int>> duplicates, housemates;
  for (const auto& [ref, c] : s.clusters) {
    const auto& same = by_cluster[c.first];
    // Only a cluster's lowest reference, and only in a cluster of two or more, adds a pair, joined
    // with the next lowest. Each cluster therefore gives at most one duplicate pair.
    if (same.size() > 1 && same[0] == ref) duplicates.emplace_back(same[0], same[1]);
    const auto& home = by_household[c.second];
    // Each household is visited once, from its lowest reference, and is paired with its first
    // member that sits in another cluster. A household whose members all share one cluster gives
    // no pair.
    if (home[0] == ref)
      for (int other : home)
        if (s.clusters.at(other).first != c.first) {
          housemates.emplace_back(ref, other);
          break;
        }
  }
  // Orders both lists by first reference, so "first come first picked" means the lowest
  // references.
  std::sort(duplicates.begin(), duplicates.end());
  std::sort(housemates.begin(), housemates.end());
  std::vector<Pair> pairs;
  // Up to five duplicate pairs; a sample with fewer clusters of two or more gives fewer.
  for (std::size_t i = 0; i < 5 && i < duplicates.size(); ++i)
    pairs.push_back({prefix + "_duplicate_" + std::to_string(i + 1), duplicates[i].first, duplicates[i].second,
                     Level::Person});
  // The first duplicate pair whose first record has a company, even one already taken above, is
  // repeated at Company level. No such pair means no company seed.
  for (const auto& [a, b] : duplicates)
    if (!s.at(a, "Company").empty()) {
      pairs.push_back({prefix + "_company_duplicate", a, b, Level::Company});
      break;
    }
  // The first housemate pair is seeded at Family level and the second at Household level.
  for (std::size_t i = 0; i < 2 && i < housemates.size(); ++i)
    pairs.push_back({prefix + "_household_" + std::to_string(i + 1), housemates[i].first, housemates[i].second,
                     i == 0 ? Level::Family : Level::Household});
  // References 2 and 3 are always paired, whatever their clusters. A sample therefore gives
  // between one and nine pairs, with five duplicates, one company pair, two housemate pairs and
  // the strangers pair at most.
  pairs.push_back({prefix + "_strangers", 2, 3, Level::Person});
  return pairs;
}

// --- Levels as the application sets them ---------------------------------------

struct WeightRow {
  // The five weights in the order SetWeight takes them. std::int8_t keeps each one within the
  // single signed byte that the seeds carry.
  std::int8_t sure, likely, possible, one_empty, both_empty;
};
// Name and Company share this row. Its sure weight of 60 is twice that of the postcode and UK
// address rows.
constexpr WeightRow kNameOrCompany{60, 40, 20, 20, 20};
constexpr WeightRow kPostcode{30, 20, 15, 15, 15};
// Differs from kPostcode only in its likely weight, and is used only at Company level.
constexpr WeightRow kCompanyPostcode{30, 22, 15, 15, 15};
constexpr WeightRow kAddress{30, 22, 15, 15, 15};
// The address row for US data, heavier than kAddress in every column.
constexpr WeightRow kZipAddress{40, 30, 20, 20, 20};

// For US data the zip entry replaces the postcode entry and kZipAddress replaces kAddress. An
// entry this list leaves out keeps whatever weight it had in engine_fuzz, and compare_head writes
// it as off.
std::vector<std::pair<WeightField, WeightRow>> level_weights(Level level, bool us) {
  const WeightField post = us ? WeightField::Zip : WeightField::Postcode;
  const WeightRow address = us ? kZipAddress : kAddress;
  switch (level) {
    case Level::Person:
    case Level::Family: return {{WeightField::Name, kNameOrCompany}, {WeightField::Address, address}, {post, kPostcode}};
    case Level::Household: return {{WeightField::Address, address}, {post, kPostcode}};
    case Level::Company:
      return {{WeightField::Company, kNameOrCompany}, {WeightField::Address, address}, {post, kCompanyPostcode}};
  }
  // Reached only by a value outside the four enumerators, and gives no weights.
  return {};
}

// --- engine_fuzz: chunks of an operation byte and its arguments ----------------

class EngineSeed {
 public:
  // Operation byte 0 gives op % 8 == 0 with op / 8 % 2 == 0, which selects slot 1. Byte 8 gives op
  // / 8 % 2 == 1, which selects slot 2.
  void slot(int n) { chunk({static_cast<char>(n == 1 ? 0 : 8)}); }
  void generate() { chunk({1}); }
  void compare() { chunk({2}); }
  // Operation 3, then the entry byte, which engine_fuzz reduces modulo kWeightFieldCount + 2, then
  // the five weights as signed bytes: seven bytes in all.
  void set_weight(std::size_t entry, WeightRow w) {
    chunk({3, static_cast<char>(entry), static_cast<char>(w.sure), static_cast<char>(w.likely),
           static_cast<char>(w.possible), static_cast<char>(w.one_empty), static_cast<char>(w.both_empty)});
  }
  // Operation 4, one of the four put values 4 to 7, followed by the property's position in
  // dispatch_members(). engine_fuzz reads that position back as chunk[0] % members.size(), and an
  // unknown name throws here instead of writing a seed that puts something else.
  void put(std::string_view property, std::u16string_view text) {
    const auto members = dispatch_members();
    std::size_t index = 0;
    while (index < members.size() && members[index].name != property) ++index;
    if (index == members.size()) throw std::runtime_error("no property " + std::string(property));
    Bytes c{4, static_cast<char>(index)};
    // 126 code units make 252 bytes. Adding the operation and index bytes gives 254, which still
    // fits the single length byte; longer text loses its tail.
    for (char16_t u : text.substr(0, 126)) {
      // Low byte first, the order engine_fuzz rebuilds with chunk[i] | chunk[i + 1] << 8.
      c.push_back(static_cast<char>(u & 0xFF));
      c.push_back(static_cast<char>(u >> 8));
    }
    chunk(c);
  }
  // UTF-8 text is turned into UTF-16 first, so a sample value reaches the engine as the same
  // characters.
  void put(std::string_view property, std::string_view utf8) { put(property, com::utf8_to_utf16(utf8)); }
  void put_all(const Props& props) {
    for (const auto& [property, value] : props) put(property, std::string_view(value));
  }
  // The settings puts a host makes for a level, each as text because engine_fuzz hands every put a
  // BSTR. Company level puts no MatchingMatrix, so it keeps whatever value was there before.
  void level(Level level, bool us) {
    put("nationality_of_data", us ? u"US" : u"UK");
    put("must_match_suffix", u"1");
    put("default_thoroughfare", u"1");
    put("matching_type", level == Level::Company ? u"BUSINESS" : u"PERSONAL");
    if (level != Level::Company)
      put("MatchingMatrix", level == Level::Person ? u"PERSONAL" : level == Level::Family ? u"FAMILY" : u"HOUSEHOLD");
    put("must_match_sex", level == Level::Person ? u"1" : u"0");
    put("must_match_premise", level == Level::Family || level == Level::Household ? u"1" : u"0");
    put("minimum_score", level == Level::Household ? u"40" : u"80");
    // The WeightField's numeric value becomes the entry byte, and engine_fuzz turns it back into a
    // name with weight_field_info.
    for (const auto& [field, w] : level_weights(level, us)) set_weight(static_cast<std::size_t>(field), w);
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  // Writes a length byte and then the bytes. Every caller keeps c.size() at 254 or less, so the
  // length fits in the byte.
  void chunk(const Bytes& c) {
    bytes_.push_back(static_cast<char>(c.size()));
    bytes_ += c;
  }
  Bytes bytes_;
};

// --- address_fuzz: four settings bytes, then a chunk per field -----------------

struct AddressModes {
  // Defaults to UK data with only the postcode extracted. proper_address and drop_excluded are on,
  // and everything else is off.
  bool us = false;
  std::int16_t postcode = kExtract, premise = kLeave, thoroughfare = kLeave, town = kLeave, county = kLeave,
               state = kLeave, zip = kLeave, country = kLeave;
  bool premise_first = false, proper_address = true, upper_case_town = false, abbreviate_state = false,
       drop_excluded = true, company = false;
  std::int16_t scan_addresses = 0, default_thoroughfare = 0;
  bool zip_result = false;
};

// The four bytes that decode to these settings (each byte sets its own).
Bytes address_settings(const AddressModes& m) {
  // Tries every byte value from 0 up and returns the first one that decodes to what was asked. It
  // throws when no value does, for example for a combination that the decoder's bit fields cannot
  // produce.
  auto find = [](auto matches) {
    for (int v = 0; v < 256; ++v)
      if (matches(static_cast<std::uint8_t>(v))) return static_cast<char>(v);
    throw std::runtime_error("no settings byte decodes to the settings asked for");
  };
  // Starts from the default generation settings, so the fields a byte does not set keep their
  // defaults and the comparisons below only test what that byte decides.
  auto decode = [](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, bool& zip) {
    GenerationSettings s = make_default_settings().generation;
    zip = fuzz::decode_address_settings(a, b, c, d, s);
    return s;
  };
  bool zip = false;
  // Each byte is searched with the other three held at zero. This works because
  // decode_address_settings reads each setting from one byte only, so a value found for a means
  // the same whatever b, c and d are.
  const char a = find([&](std::uint8_t v) {
    const auto s = decode(v, 0, 0, 0, zip);
    return (s.nationality_of_data == kNationalityUS) == m.us && s.extract_postcode == m.postcode &&
           s.extract_premise == m.premise && s.extract_thoroughfare == m.thoroughfare;
  });
  const char b = find([&](std::uint8_t v) {
    const auto s = decode(0, v, 0, 0, zip);
    return s.extract_town == m.town && s.extract_county == m.county && s.extract_state == m.state &&
           s.extract_zip == m.zip;
  });
  const char c = find([&](std::uint8_t v) {
    const auto s = decode(0, 0, v, 0, zip);
    return s.extract_country == m.country && (s.premise_first != 0) == m.premise_first &&
           (s.proper_address != 0) == m.proper_address && (s.upper_case_town != 0) == m.upper_case_town &&
           (s.abbreviate_state != 0) == m.abbreviate_state && (s.DropExcludedWords != 0) == m.drop_excluded &&
           (s.extract_company != 0) == m.company;
  });
  // d also carries the zip-result flag in its high bit. For scan_addresses 4 and
  // default_thoroughfare 10 with no zip result, the search stops at 84: 84 % 5 is 4, 84 >> 3 is
  // 10, and bit 7 is clear.
  const char d = find([&](std::uint8_t v) {
    const auto s = decode(0, 0, 0, v, zip);
    return s.scan_addresses == m.scan_addresses && s.default_thoroughfare == m.default_thoroughfare &&
           zip == m.zip_result;
  });
  return {a, b, c, d};
}

// A literal with its NULs (std::string stops at the first).
template <std::size_t N>
std::string with_nuls(const char (&text)[N]) {
  // A literal of N chars includes its closing NUL. Keeping N - 1 drops only that NUL and keeps the
  // inner ones, so "LS1\0 4AP" (N = 9) gives 8 chars.
  return std::string(text, N - 1);
}

// Cuts text at 255 bytes, the most that one length byte can announce. The target then cuts a field
// further to its own width.
Bytes chunk(std::string_view text) {
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  return static_cast<char>(n) + Bytes(text.substr(0, n));
}

// The names of address_fuzz's fields, in the order it reads them.
std::vector<std::string> analysed_field_names() {
  // Names each field by its address in a blank copy. It then lets for_each_analysed_field visit
  // that same copy and looks each visited address up, which yields the names in the exact order
  // the target reads them. A field the layout adds without a name here throws instead of shifting
  // every later chunk.
  InputCopy input = make_blank_input_copy();
  AddressBlock& a = input.Fields.Address;
  std::vector<std::pair<const void*, std::string>> named;
  for (int i = 0; i < kAddressLines; ++i) named.emplace_back(&a.Address[i].text, "Address" + std::to_string(i + 1));
  named.emplace_back(&a.FlatNumber.text, "FlatNumber");
  named.emplace_back(&a.Premise.text, "Premise");
  named.emplace_back(&a.Country.text, "Country");
  named.emplace_back(&a.Thoroughfare, "Thoroughfare");
  named.emplace_back(&a.PostTown, "PostTown");
  named.emplace_back(&a.County, "County");
  named.emplace_back(&a.State, "State");
  named.emplace_back(&input.Fields.Post.Postcode.text, "Postcode");
  std::vector<std::string> order;
  fuzz::for_each_analysed_field(a, input.Fields.Post, [&](auto& field) {
    const auto it = std::find_if(named.begin(), named.end(), [&](const auto& n) { return n.first == &field; });
    if (it == named.end()) throw std::runtime_error("address_fuzz reads a field this program has no name for");
    order.push_back(it->second);
  });
  return order;
}

// A seed of the address fields by name (Address1..9, FlatNumber, Premise,
// Country, Thoroughfare, PostTown, County, State, Postcode), in
// Windows-1252; `handed_over` is the line the postcode analysis hands over.
Bytes address_seed(const AddressModes& modes, const std::map<std::string, std::string>& fields,
                   std::string_view handed_over = {}) {
  // The four settings bytes, then one chunk for each analysed field, empty where fields has no
  // entry, and last the handed-over line. Entries in fields with names outside
  // analysed_field_names() are ignored.
  Bytes out = address_settings(modes);
  for (const auto& name : analysed_field_names()) {
    const auto it = fields.find(name);
    // An absent field is written as a zero-length chunk, the single byte 0, so the fields after it
    // stay in their places.
    out += chunk(it == fields.end() ? std::string_view{} : std::string_view(it->second));
  }
  return out + chunk(handed_over);
}

// Keeps the address lines, PostTown, County, State and Postcode, and drops the name, company,
// telephone and Zipcode. Addressee also passes the prefix test, but address_seed skips it because
// no analysed field has that name.
std::map<std::string, std::string> address_of(const Props& props) {
  std::map<std::string, std::string> fields;
  for (const auto& [property, value] : props)
    if (property.starts_with("Address") || property == "PostTown" || property == "County" || property == "State" ||
        property == "Postcode")
      fields[property] = value;  // the samples are ASCII, so their UTF-8 is their Windows-1252
  return fields;
}

// --- compare_fuzz: settings, weights, two working copies ----------------------

struct CompareHeader {
  // The header's values in the order compare_head writes them. Default-constructed, it gives UK
  // data, ',' as the delimiter, every flag off and matrix 0.
  std::int16_t phonetic_type = kPhoneticSoundit;
  std::uint8_t nationality = kNationalityUK;
  char name_delimiter = ',';
  std::uint8_t flags = 0;   // household, premise, one-empty premise, sex, suffix, location, range, premise first
  std::uint8_t matrix = 0;  // personal, personal2, household
  std::int16_t default_thoroughfare = 1;
  // level_header sets this to 20 or 10, a quarter of the minimum_score of 80 or 40 that
  // EngineSeed::level puts for the same level.
  std::int8_t minimum_score_quarter = 20;
};

// Bits of CompareHeader::flags in the order its comment lists: household 1, premise 2, one-empty
// premise 4, sex 8, suffix 16, location 32, range 64, premise first 128.
constexpr std::uint8_t kHousehold = 1, kMustMatchPremise = 2, kMustMatchSex = 8, kMatchOnLocation = 32;

// Writes nine bytes of settings: phonetic type (2 bytes), nationality, delimiter, flags, matrix,
// default thoroughfare (2 bytes) and minimum score. Then, for each weights entry k in order, a 0
// when the entry is off, or a 1 followed by its five weights. A UK Person header has three 6-byte
// entries.
Bytes compare_head(const CompareHeader& h, const std::vector<std::pair<WeightField, WeightRow>>& weights) {
  Bytes out;
  // Little-endian: 0x1234 is written as 0x34 then 0x12, and -32768 as 0x00 then 0x80.
  auto number = [&out](std::int16_t n) {
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>((n >> 8) & 0xFF));
  };
  number(h.phonetic_type);
  out.push_back(static_cast<char>(h.nationality));
  out.push_back(h.name_delimiter);
  out.push_back(static_cast<char>(h.flags));
  out.push_back(static_cast<char>(h.matrix));
  number(h.default_thoroughfare);
  out.push_back(static_cast<char>(h.minimum_score_quarter));
  for (std::size_t k = 0; k < kWeightFieldCount; ++k) {
    // When weights names an entry twice, only the first row is written.
    const auto it = std::find_if(weights.begin(), weights.end(),
                                 [k](const auto& w) { return static_cast<std::size_t>(w.first) == k; });
    if (it == weights.end()) {
      out.push_back(0);
      continue;
    }
    const WeightRow& w = it->second;
    out += Bytes{1, static_cast<char>(w.sure), static_cast<char>(w.likely), static_cast<char>(w.possible),
                 static_cast<char>(w.one_empty), static_cast<char>(w.both_empty)};
  }
  return out;
}

// Taken by value because the visitor needs non-const fields, so the caller's copy is never
// touched. Text fields go out as chunks of their text, cut at 255 bytes, and SEX as one raw byte.
Bytes compare_record(WorkingCopy w) {
  Bytes out;
  fuzz::for_each_compared_field(
      w, [&out](auto& field) { out += chunk(field.view()); }, [&out](char& c) { out.push_back(c); });
  return out;
}

// Mirrors EngineSeed::level in compare_fuzz's own terms. Match-on-location is always set, sex must
// match only at Person level, and Family and Household turn on household matching, premise
// matching and matrix 2, the household matrix.
CompareHeader level_header(Level level, bool us) {
  CompareHeader h;
  h.nationality = us ? kNationalityUS : kNationalityUK;
  h.flags = kMatchOnLocation;
  if (level == Level::Person) h.flags |= kMustMatchSex;
  if (level == Level::Family || level == Level::Household) h.flags |= kHousehold | kMustMatchPremise;
  h.matrix = level == Level::Family || level == Level::Household ? 2 : 0;
  h.minimum_score_quarter = level == Level::Household ? 10 : 20;
  return h;
}

// The engine object, to make working copies as Generate makes them.
class Generator {
 public:
  // Throws when the factory makes no object or Initialise fails on the folder, so a Generator that
  // was built always holds an initialised engine.
  explicit Generator(const fs::path& folder) {
    lorvex2_class_factory().CreateInstance(nullptr, IID_ILorvex2, reinterpret_cast<void**>(&object_));
    com::Bstr path = com::Bstr::from_utf8(folder.string());
    com::BSTR p = path.get(), reserved = nullptr;
    if (!object_ || com::failed(object_->Initialise(&p, &reserved)))
      throw std::runtime_error("cannot initialise the engine with " + folder.string());
  }
  // The release is paired with the CreateInstance in the constructor. Copying is deleted, so one
  // object is never released twice.
  ~Generator() { object_->Release(); }
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;

  // Puts the nationality first, then wipes slot 1 so no field of the previous record carries over,
  // then puts the record and generates it. The result is a copy of slot 1's working copy.
  WorkingCopy generate(const Props& props, bool us) {
    put("nationality_of_data", us ? "US" : "UK");
    object_->put_CurrentRecord(1);
    object_->WipeInputFields();
    for (const auto& [property, value] : props) put(property, value);
    object_->Generate();
    // Reads the slot directly through the concrete class, which requires that the factory's object
    // is a Lorvex2.
    return static_cast<Lorvex2*>(object_)->slot(1).Working;
  }

  // The saved string of the record `generate` made last.
  Bytes saved() {
    ILorvexWorkingCopy* w = nullptr;
    object_->QueryInterface(IID_ILorvexWorkingCopy, reinterpret_cast<void**>(&w));
    std::string b(kWorkingCopyMaxBytes, '\0');
    std::uint32_t n = 0;
    const com::HRESULT hr = w->SaveWorkingCopy(reinterpret_cast<std::uint8_t*>(b.data()), kWorkingCopyMaxBytes, &n);
    w->Release();
    if (hr != com::S_OK) throw std::runtime_error("cannot save a working copy");
    b.resize(n);
    return b;
  }

 private:
  // Finds the property by name and throws when it is unknown, has no put, or the put fails, so a
  // misspelt sample column stops the run instead of writing a seed without that field.
  void put(const std::string& property, const std::string& value) {
    const DispatchMember* m = find_dispatch_member(com::utf8_to_utf16(property));
    com::Bstr text = com::Bstr::from_utf8(value);
    com::VARIANT v;
    v.vt = com::VT_BSTR;
    v.bstrVal = text.get();
    if (!m || !m->put || com::failed(m->put(*object_, v))) throw std::runtime_error("cannot put " + property);
  }
  ILorvex2* object_ = nullptr;
};

// --- working_copy_fuzz: a mode byte, then a string or a round trip ----------

Bytes working_copy_seed(fuzz::WorkingCopyFuzzMode mode, bool us, const Bytes& rest) {
  const auto first = static_cast<std::uint8_t>(static_cast<std::uint8_t>(mode) | (us ? fuzz::kWorkingCopyFuzzUs : 0));
  return static_cast<char>(first) + rest;
}

// The round trip's chunks: slot selects, puts of text fields and Generates.
class RoundTripSeed {
 public:
  // Writes the mode byte kRoundTrip (2) and the settings byte. Nationality comes from kRoundTripUs
  // in the settings byte, not from the mode byte's US bit.
  explicit RoundTripSeed(std::uint8_t settings) {
    bytes_.push_back(static_cast<char>(fuzz::WorkingCopyFuzzMode::kRoundTrip));
    bytes_.push_back(static_cast<char>(settings));
  }
  // op % 4 == 0 selects a slot: 0 gives op / 4 % 2 == 0, slot 1, and 4 gives slot 2.
  void slot(int n) { chunk({static_cast<char>(n == 1 ? 0 : 4)}); }
  void generate() { chunk({1}); }
  // Operation 2, one of the two put values, then the property's index among the TextField values;
  // an unknown name throws. The text is cut at 126 code units for the same reason as in
  // EngineSeed::put.
  void put(std::string_view property, std::string_view utf8) {
    std::size_t k = 0;
    while (k < static_cast<std::size_t>(TextField::kCount) &&
           text_field_property(static_cast<TextField>(k)).name != property)
      ++k;
    if (k == static_cast<std::size_t>(TextField::kCount))
      throw std::runtime_error("no text field " + std::string(property));
    Bytes c{2, static_cast<char>(k)};
    for (char16_t u : com::utf8_to_utf16(utf8).substr(0, 126)) {
      c.push_back(static_cast<char>(u & 0xFF));
      c.push_back(static_cast<char>(u >> 8));
    }
    chunk(c);
  }
  // Selects the slot, puts every property and then generates. The slot's output is produced before
  // the next slot is filled, as in EngineSeed's record pairs.
  void record(int n, const Props& props) {
    slot(n);
    for (const auto& [property, value] : props) put(property, value);
    generate();
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  void chunk(const Bytes& c) {
    bytes_.push_back(static_cast<char>(c.size()));
    bytes_ += c;
  }
  Bytes bytes_;
};

// Mirrors EngineSeed::level: Company sets business matching, Family and Household the household
// rules, and only Household the minimum of 40. Every bit left clear takes its default side: UK,
// SOUNDIT, DropExcludedWords 1, premise_first 0 and ','.
std::uint8_t round_trip_settings(Level level, bool us) {
  std::uint8_t s = us ? fuzz::kRoundTripUs : 0;
  if (level == Level::Company) s |= fuzz::kRoundTripBusiness;
  if (level == Level::Family || level == Level::Household) s |= fuzz::kRoundTripHousehold;
  if (level == Level::Household) s |= fuzz::kRoundTripMinimum40;
  return s;
}

// --- Edge seeds ---------------------------------------------------------------

const std::string kLong = "Flat 12B The Old Rectory Cottages Upper Little Snoring Road Long Sutton Near Great Yarmouth "
                          "Norfolk England United Kingdom Of Great Britain And Northern Ireland Extra Words Beyond "
                          "The Width Of Every Field In The Record";

// Each call creates or overwrites one seed file in dir.
void write(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

// Seeds written by hand for engine_fuzz. record_pair fills and generates slot 1 and then slot 2,
// and ends with one Compare.
void write_engine_edges(const fs::path& dir) {
  auto record_pair = [](EngineSeed& s, const Props& a, const Props& b) {
    s.slot(1);
    s.put_all(a);
    s.generate();
    s.slot(2);
    s.put_all(b);
    s.generate();
    s.compare();
  };
  {
    // Person level with every field empty, so Generate and Compare run on two blank records.
    EngineSeed s;  // every field put empty
    s.level(Level::Person, false);
    const Props empty{{"Addressee", ""}, {"Surname", ""}, {"Address1", ""}, {"Postcode", ""}, {"Zipcode", ""}};
    record_pair(s, empty, empty);
    write(dir, "edge_empty_fields", s.bytes());
  }
  {
    EngineSeed s;
    // Company level with fields longer than the engine's widths. Those over 126 code units are
    // also cut by put; the telephone's 121 digits stay under that cut.
    s.level(Level::Company, false);
    const Props a{{"Addressee", "Mr " + kLong},
                  {"Company", kLong + " Ltd"},
                  {"Address1", kLong},
                  {"Postcode", "SW1A 1AA " + kLong},
                  {"TelephoneNumber", "0" + std::string(120, '1')}};
    record_pair(s, a, {{"Addressee", "Mr Smith"}, {"Company", "Ltd"}, {"Address1", "Flat 12B"}});
    write(dir, "edge_overlong_fields", s.bytes());
  }
  {
    EngineSeed s;
    // The same person written with doubled, stray and trailing punctuation against a plain
    // upper-case form.
    s.level(Level::Person, false);
    record_pair(s,
                {{"Addressee", "Dr. & Mrs. O'Brien-Smith,, Jr., Ph.D."},
                 {"Address1", "Flat 3/2 (rear), 12--14 St. Mary's Rd."},
                 {"Address2", "c/o ,,; :: -- ..."},
                 {"Address3", "  ,  "},
                 {"Postcode", "  sw1a-1aa "},
                 {"TelephoneNumber", "+44 (0)20 7946-0000 ext. 12#"}},
                {{"Prefix", "MR."},
                 {"Forenames", "J.-P."},
                 {"Surname", "O'BRIEN SMITH"},
                 {"Address1", "12-14 ST MARYS ROAD"},
                 {"Postcode", "SW1A1AA"},
                 {"TelephoneNumber", "020 7946 0000"}});
    write(dir, "edge_punctuation", s.bytes());
  }
  {
    EngineSeed s;
    // US data with digits in every field, the same record in both slots.
    s.level(Level::Person, true);
    const Props digits{{"Forenames", "678"},         {"Surname", "12345"},         {"Address1", "1234567890"},
                       {"Address2", "0000"},         {"Address3", "42"},           {"Postcode", "12345678"},
                       {"Zipcode", "123456789"},     {"TelephoneNumber", "0000000000000000000"},
                       {"Company", "3"},             {"Premise", "123456789012"}};
    record_pair(s, digits, digits);
    write(dir, "edge_all_digits", s.bytes());
  }
  {
    EngineSeed s;  // letters Windows-1252 holds, and its pound, euro and no-break space
    s.level(Level::Person, false);
    record_pair(s,
                {{"Addressee", "Mme Zoë Brontë-Ñúñez"},
                 {"Address1", "Café Müller, Große Straße 5"},
                 {"Company", "Ångström & Søn – “Quotes” € £ …"},
                 {"PostTown", "Montréal"},
                 {"Postcode", "H2X\u00A01Y4"}},
                {{"Addressee", "MME ZOE BRONTE NUNEZ"},
                 {"Address1", "CAFE MULLER GROSSE STRASSE 5"},
                 {"PostTown", "MONTREAL"}});
    write(dir, "edge_windows1252_letters", s.bytes());
  }
  {
    // No level puts, so the engine's settings stay as engine_fuzz left them after any earlier
    // input.
    EngineSeed s;  // text with no Windows-1252 form, a surrogate pair, a lone surrogate, an embedded NUL
    s.slot(1);
    s.put("Addressee", u"\u4E2D\u6587 \u03A9mega \U0001F600 Smith");
    // Joining std::u16string pieces keeps the NUL between the two names, which a single literal
    // would also hold but a C-string conversion would end at.
    s.put("Surname", std::u16string(u"Smith") + u'\0' + u"Jones");
    // 0xD800 with no low surrogate after it, in the middle of an address line.
    s.put("Address1", std::u16string{u'1', u'2', 0xD800, u' ', u'R', u'o', u'a', u'd'});
    s.put("Address2", std::u16string{0xDC00, 0xFFFF, 0xFEFF, 0x0080, 0x009F});
    s.put("Postcode", u"\uFF2C\uFF33\uFF11 \uFF14\uFF21\uFF30");
    s.generate();
    s.slot(2);
    s.put("Addressee", u"Smith");
    s.generate();
    s.compare();
    write(dir, "edge_no_windows1252_form", s.bytes());
  }
  {
    // Every settings put carries a value no setting takes or a number at the edge of its type.
    // engine_fuzz ignores the result of each put and carries on.
    EngineSeed s;  // settings puts with values no setting takes, and extreme numbers
    s.put("nationality_of_data", u"XX");
    s.put("phonetic_type", u"soundex3");
    s.put("matching_type", u"business");
    s.put("name_delimiter", u";;");
    s.put("minimum_score", u"-2147483648");
    s.put("scan_addresses", u"32767");
    s.put("default_thoroughfare", u"-32768");
    s.put("mac_name_treatment", u"65535");
    s.put("extract_premise", u"EXTRACT");
    s.put("extract_thoroughfare", u"copy");
    s.put("extract_town", u"Extract");
    s.put("extract_county", u"EXTRACT");
    s.put("default_salutation", u"Dear Sir or Madam");
    s.put("MatchingMatrix", u"PERSONAL2");
    // Puts CurrentRecord through the dispatch table with a slot that does not exist, before
    // slot(1) selects a real one.
    s.put("CurrentRecord", u"3");
    s.slot(1);
    s.put_all({{"Addressee", "Mr John Smith"}, {"Address1", "12 High Street"}, {"Postcode", "B14 7JZ"}});
    s.generate();
    s.compare();
    write(dir, "edge_settings", s.bytes());
  }
  {
    EngineSeed s;  // every weights entry with the extreme weights, and an entry with no name
    // k runs to kWeightFieldCount + 1. engine_fuzz reduces the byte modulo kWeightFieldCount + 2,
    // so each value maps to itself, and the last two map to "NOSUCH".
    for (std::size_t k = 0; k < kWeightFieldCount + 2; ++k) s.set_weight(k, {127, -128, 1, -1, 0});
    record_pair(s, {{"Addressee", "Ms K Jones"}, {"Address1", "1 Park Road"}, {"Postcode", "LS6 2AB"}},
                {{"Addressee", "Mrs Kate Jones"}, {"Address1", "1 Park Rd"}, {"Postcode", "LS6 2AB"}});
    write(dir, "edge_weights", s.bytes());
  }
  {
    EngineSeed s;  // every field a host can put
    // Company level, so the record pair runs with business matching and company weights.
    s.level(Level::Company, false);
    const Props all{{"Addressee", "Mr John A Smith BSc"}, {"Prefix", "Mr"}, {"Forenames", "John"},
                    {"Initials", "J A"}, {"Surname", "Smith"}, {"Suffix", "Jr"}, {"Qualification", "BSc"},
                    {"Company", "Acme Widgets Ltd"}, {"JobTitle", "Sales Director"}, {"Department", "Sales"},
                    {"Address1", "Unit 3"}, {"Address2", "Riverside Industrial Estate"}, {"Address3", "4-6 Mill Lane"},
                    {"Address4", "Kirkstall"}, {"Address5", "Leeds"}, {"Address6", "West Yorkshire"},
                    {"Address7", "England"}, {"Address8", "UK"}, {"Address9", "Europe"}, {"Premise", "4-6"},
                    {"Thoroughfare", "Mill Lane"}, {"PostTown", "LEEDS"}, {"County", "West Yorkshire"},
                    {"State", ""}, {"Country", "England"}, {"Postcode", "LS5 3AA"}, {"PostOut", "LS5"},
                    {"PostIn", "3AA"}, {"Zipcode", ""}, {"TelephoneNumber", "0113 496 0000"},
                    {"TelAreaCode", "0113"}, {"TelLocalCode", "4960000"}, {"FaxNumber", "0113 496 0001"},
                    {"FaxAreaCode", "0113"}, {"FaxLocalCode", "4960001"}, {"NAME_field", "JOHN,SMITH"},
                    {"SEX", "M"}, {"NAME2FOUND", "Y"}, {"DATAFLAG", "YNNYNNYNNYNN"}, {"COY_NAME", "ACME WIDGETS"},
                    {"Stringtype", "Acme Widgets"}};
    // The same record in both slots, every field filled, output fields included.
    record_pair(s, all, all);
    write(dir, "edge_every_field", s.bytes());
  }
  {
    EngineSeed s;
    // US data: joint names, a PO box, and a city, state and zip on one address line against the
    // same person written apart.
    s.level(Level::Person, true);
    record_pair(s,
                {{"Addressee", "Mr & Mrs John and Mary Smith"},
                 {"Address1", "PO Box 1234"},
                 {"Address2", "Apt 4B, Suite 100"},
                 {"Address3", "Springfield, IL 62704-1234"}},
                {{"Addressee", "Smith, John"},
                 {"Address1", "P.O. BOX 1234"},
                 {"Address2", "SPRINGFIELD IL"},
                 {"Zipcode", "627041234"}});
    write(dir, "edge_us_joint_names_po_box", s.bytes());
  }
  {
    EngineSeed s;
    // Household level, with a whole address on one line and postcodes of unusual forms.
    s.level(Level::Household, false);
    record_pair(s,
                {{"Addressee", "The Occupier"},
                 {"Address1", "Flat 2, 60 Howard Street, Tamworth, Winchester, Hampshire SO23 0YH"}},
                {{"Addressee", "Mr J Smith & Ms K Jones"},
                 {"Address1", "BFPO 105"},
                 {"Address2", "GIR 0AA"},
                 {"Postcode", "LS1"}});
    write(dir, "edge_uk_one_line_odd_postcodes", s.bytes());
  }
}

// us extracts town, state and zip and leaves the postcode. every extracts most parts and sets
// scan_addresses 4 and default_thoroughfare 10, the largest values d can decode to (d % 5 and (d
// >> 3) % 11).
void write_address_edges(const fs::path& dir) {
  AddressModes uk, us, every;
  us.us = true;
  us.postcode = kLeave;
  us.state = us.zip = us.town = kExtract;
  every.premise = every.thoroughfare = every.town = every.county = every.country = kExtract;
  every.premise_first = every.upper_case_town = every.company = true;
  every.scan_addresses = 4;
  every.default_thoroughfare = 10;
  // The four settings bytes alone, with no chunk after them.
  write(dir, "edge_empty_fields", address_settings(uk));
  // Every field chunk is present but zero-length.
  write(dir, "edge_empty_chunks_us", address_seed(us, {}));
  std::map<std::string, std::string> longest{{"Address1", kLong},       {"Address2", kLong}, {"PostTown", kLong},
                                             {"FlatNumber", "Flat 1234567890"}, {"Premise", "1234-5678 90"},
                                             {"Postcode", "SW1A 1AA " + kLong}};
  // Also hands kLong over as the postcode analysis's line.
  write(dir, "edge_overlong_fields", address_seed(every, longest, kLong));
  write(dir, "edge_punctuation",
        address_seed(every, {{"Address1", "Flat 3/2 (rear), 12--14 St. Mary's Rd."},
                             {"Address2", "c/o ,,; :: -- ..."},
                             {"Address3", " & / . , "},
                             {"Premise", "12-14"},
                             {"Postcode", "  sw1a-1aa "}}));
  write(dir, "edge_all_digits",
        address_seed(every, {{"Address1", "1234567890"}, {"Address2", "0000"}, {"Address3", "42 43 44"},
                              {"Premise", "123456789"}, {"FlatNumber", "99999999"}, {"Postcode", "12345678"}}));
  // The strings hold raw single bytes, not UTF-8, because address_fuzz stores chunks as
  // Windows-1252. Each literal is split after "\xDF" or "\xF1" so the escape does not take in the
  // letter after it as another hex digit.
  write(dir, "edge_windows1252_bytes",
        address_seed(uk, {{"Address1", "Caf\xE9 M\xFCller, Gro\xDF" "e Stra\xDF" "e 5"},
                          {"Address2", "\x80\xA3\xA0\x85\x96\x93\x94"},
                          {"Address3", "\x81\x8D\x8F\x90\x9D\xFF\xFE"},
                          {"PostTown", "\xC5lesund"},
                          {"Country", "Espa\xF1" "a"},
                          {"Postcode", "H2X\xA0" "1Y4"}}));
  write(dir, "edge_uk_one_line",
        address_seed(every, {{"Address1", "Flat 2, 60 Howard Street, Tamworth, Winchester, Hampshire SO23 0YH"}}));
  write(dir, "edge_us_po_box",
        address_seed(us, {{"Address1", "PO Box 1234"}, {"Address2", "Apt 4B, Suite 100"},
                          {"Address3", "Springfield, IL 62704-1234"}, {"Country", "U S A"}}));
  write(dir, "edge_premise_forms",
        address_seed(every, {{"Address1", "Unit 3, 4 - 6 High St"}, {"Address2", "12A The Green"},
                             {"Address3", "1ST FLOOR FLAT"}, {"FlatNumber", "Flat 3"}, {"Premise", "12 - 14"},
                             {"Thoroughfare", "High Street"}}));
  write(dir, "edge_foreign",
        address_seed(every, {{"Address1", "12 Rue de la Paix"}, {"Address2", "75002 Paris"}, {"Address3", "FRANCE"}}));
  write(dir, "edge_odd_postcodes",
        address_seed(uk, {{"Address1", "BFPO 105"}, {"Address2", "GIR 0AA"}, {"Postcode", "LS1"}}, "LS1 4AP"));
  // with_nuls keeps the NULs inside the address line and the postcode, where a plain literal would
  // end the string.
  write(dir, "edge_control_bytes",
        address_seed(every, {{"Address1", with_nuls("12\tHigh\r\nStreet\0Leeds")},
                             {"Address2", "\x01\x02\x1F\x7F"},
                             {"Postcode", with_nuls("LS1\0 4AP")}}));
  // Starts from every and switches to US data. Postcode, state and zip are set to copy, state
  // abbreviation is on, proper address and excluded-word dropping are off, and the zip-result flag
  // is set.
  AddressModes all_on = every;
  all_on.us = true;
  all_on.postcode = all_on.state = all_on.zip = kCopy;
  all_on.abbreviate_state = true;
  all_on.proper_address = all_on.drop_excluded = false;
  all_on.zip_result = true;
  write(dir, "edge_us_copy_modes",
        address_seed(all_on, {{"Address1", "100 NEW YORK AVE"}, {"Address2", "NEW YORK NY 10001"},
                              {"State", "New York"}, {"PostTown", "new york"}}));
}

// uk_saved is the first UK pair's string as saved with DATUK. Every raw seed below restores it, or
// a cut of it, unchanged.
void write_working_copy_edges(const fs::path& dir, const Bytes& uk_saved) {
  using fuzz::WorkingCopyFuzzMode;
  // The mode byte alone, with nothing to restore.
  write(dir, "edge_empty", working_copy_seed(WorkingCopyFuzzMode::kRaw, false, {}));
  // Only the first half of a good saved string.
  write(dir, "edge_cut_off",
        working_copy_seed(WorkingCopyFuzzMode::kRaw, false, uk_saved.substr(0, uk_saved.size() / 2)));
  Bytes other_version = uk_saved;
  // The first byte of a saved string is its format number; kWorkingCopyFormat + 1 makes it one
  // other than the format being written.
  other_version[0] = static_cast<char>(kWorkingCopyFormat + 1);
  write(dir, "edge_other_version", working_copy_seed(WorkingCopyFuzzMode::kRaw, false, other_version));
  // A UK string restored under the round trip's US settings.
  write(dir, "edge_other_settings", working_copy_seed(WorkingCopyFuzzMode::kRaw, true, uk_saved));
  {
    // Every saved field at its full width, sealed by the target.
    WorkingCopy full = make_blank_working_copy();
    // Fills a field with the doubled kLong cut to the field's capacity, or the whole doubled text
    // if the field is wider.
    auto fill = [](auto& field) {
      const std::string text = (kLong + kLong).substr(0, field.kCapacity);
      field.assign(text);
    };
    RecordFields& f = full.Fields;
    for (auto* t : {&f.Prefix.text, &f.Forenames.text, &f.Surname.text, &f.Suffix.text, &f.Company.text,
                    &f.JobTitle.text, &f.Department.text, &f.Address.Country.text, &f.Post.Postcode.text,
                    &f.Zip.Zipcode.text, &f.SecondForenames.text, &f.Address.PostTown, &f.Address.County,
                    &full.Out.NAME_field, &full.Out.COY_NAME})
      fill(*t);
    for (auto& line : f.Address.Address) fill(line.text);
    fill(f.Address.Premise.text);
    fill(f.Post.PostOut.text);
    fill(f.Post.PostIn.text);
    fill(f.Telephone.Number);
    fill(f.Telephone.AreaCode);
    fill(f.Telephone.LocalCode);
    fill(f.Fax.Number);
    fill(full.Out.COMPANYKEY);
    fill(full.Out.MAILSORTSELECTIONCODE);
    fill(full.Out.UNIQUEREFERENCE);
    fill(full.Out.DATAFLAG);
    // SEX set to NUL and RESIDUECODE to 'A'.
    full.Out.SEX = '\0';
    full.Out.RESIDUECODE = 'A';
    std::string b(kWorkingCopyMaxBytes, '\0');
    // Saved with default settings; the target seals the string again, so these settings do not
    // matter. save_working_copy's return value cuts the buffer to the bytes written.
    b.resize(save_working_copy(full, {}, reinterpret_cast<std::uint8_t*>(b.data()), b.size()));
    write(dir, "edge_sealed_every_field", working_copy_seed(WorkingCopyFuzzMode::kSealed, false, b));
    // The first nine bytes of that saved string followed by a tail built by hand, ending in
    // "CHCK".
    write(dir, "edge_sealed_fields_out_of_order",
          working_copy_seed(WorkingCopyFuzzMode::kSealed, false, b.substr(0, 9) + "\x03\x01X\x01\x01Y" + "CHCK"));
  }
  {
    // Settings byte 0: UK, PERSONAL, SOUNDIT, DropExcludedWords 1, premise_first 0, ',' as the
    // delimiter, no household rules and minimum score 0.
    RoundTripSeed s(0);  // output fields put after Generate: shapes Generate never makes
    s.record(1, {{"Addressee", "Mr & Mrs John and Peggy Smith"},
                 {"Address1", "12 High Street"},
                 {"Postcode", "B17 9NP"}});
    // These puts land after record has generated slot 1, so slot 1 keeps the output fields as put
    // here rather than as Generate made them.
    s.put("SEX", "");
    s.put("DATAFLAG", "X  ");
    s.put("NAME_field", "SMITH,,,&,,JONES,P,");
    s.record(2, {{"Addressee", "Mrs P Smith"}, {"Address1", "12 High St"}, {"Postcode", "B17 9NP"}});
    s.put("COY_NAME", ",,");
    write(dir, "edge_round_trip_output_puts", s.bytes());
  }
  {
    // Every bit except US, household and minimum 40 is set, so each setting takes its other side.
    RoundTripSeed s(fuzz::kRoundTripSoundex | fuzz::kRoundTripSemicolon | fuzz::kRoundTripPremiseFirst |
                    fuzz::kRoundTripKeepExcluded | fuzz::kRoundTripBusiness);
    s.record(1, {{"Addressee", "Mr " + kLong}, {"Company", kLong + " Ltd"}, {"Address1", kLong},
                 {"TelephoneNumber", "0113 496 0000 ext 12"}, {"FaxNumber", "0113 496 0001"}, {"Country", "France"}});
    s.record(2, {{"Company", "The Occupier"}, {"Address1", "Flat 2, 60 Howard Street, Tamworth, Winchester, Hampshire"},
                 {"Postcode", "SO23 0YH"}, {"JobTitle", "Director"}, {"Department", "Sales"}, {"Suffix", "Jr"}});
    write(dir, "edge_round_trip_other_settings", s.bytes());
  }
}

// uk and us are whatever run passed in. Each pair overwrites the saved copy, so each ends as the
// first record of the country's last pair, the strangers pair's record 2.
void write_compare_edges(const fs::path& dir, const WorkingCopy& uk, const WorkingCopy& us) {
  std::vector<std::pair<WeightField, WeightRow>> every, extreme;
  for (std::size_t k = 0; k < kWeightFieldCount; ++k) {
    // The same weights engine_fuzz applies to every entry in its final Compare.
    every.push_back({static_cast<WeightField>(k), {30, 20, 10, 5, -5}});
    // Each weight at the top or bottom of a signed byte, or at -1.
    extreme.push_back({static_cast<WeightField>(k), {127, -128, -1, 127, -128}});
  }
  const WorkingCopy blank = make_blank_working_copy();
  // The default header with every weights entry off, and two blank records.
  write(dir, "edge_empty_records", compare_head({}, {}) + compare_record(blank) + compare_record(blank));
  write(dir, "edge_empty_records_every_weight",
        compare_head({}, every) + compare_record(blank) + compare_record(blank));
  write(dir, "edge_one_record_empty", compare_head({}, every) + compare_record(uk) + compare_record(blank));
  write(dir, "edge_same_record_every_weight", compare_head({}, every) + compare_record(uk) + compare_record(uk));
  {
    // Each text chunk is one byte longer than its field's capacity, where kLong has that many
    // characters, so the target has to cut it. SEX is 'M'.
    Bytes record;  // every field one character wider than it can hold
    WorkingCopy w = blank;
    fuzz::for_each_compared_field(
        w, [&record](auto& field) { record += chunk(kLong.substr(0, field.kCapacity + 1)); },
        [&record](char&) { record.push_back('M'); });
    write(dir, "edge_overlong_fields", compare_head({}, every) + record + compare_record(uk));
  }
  // Puts one text into every compared field and one byte into SEX.
  auto fill_all = [](std::string_view text, char sex) {
    WorkingCopy w = make_blank_working_copy();
    fuzz::for_each_compared_field(
        w, [text](auto& field) { field.assign(text); }, [sex](char& c) { c = sex; });
    return w;
  };
  // The two records differ only in their last digit and their SEX byte.
  write(dir, "edge_all_digits",
        compare_head({}, every) + compare_record(fill_all("1234567890", '1')) +
            compare_record(fill_all("1234567899", '2')));
  write(dir, "edge_windows1252_bytes",
        compare_head({}, every) + compare_record(fill_all("Caf\xE9 M\xFCller \x80\xA3\xA0", '\xE9')) +
            compare_record(fill_all("\x81\x8D\x8F\x90\x9D\xFF", '\xFF')));
  {
    // Both start as the same UK record; only the name-related fields are changed.
    WorkingCopy a = uk, b = uk;  // name fields with delimiters out of place
    a.Out.NAME_field.assign(",,,,");
    b.Out.NAME_field.assign("MR,,SMITH,,,J,,");
    a.Out.COY_NAME.assign(",");
    b.Out.DATAFLAG.assign(std::string(20, '\xFF'));
    CompareHeader h;
    // A NUL delimiter, so the commas in these fields are not delimiters at all.
    h.name_delimiter = '\0';
    write(dir, "edge_name_delimiters", compare_head(h, every) + compare_record(a) + compare_record(b));
    // The same fields with ';' as the delimiter and the records in the other order.
    h.name_delimiter = ';';
    write(dir, "edge_other_delimiter", compare_head(h, every) + compare_record(b) + compare_record(a));
  }
  {
    CompareHeader h;  // settings no put lets through
    // Written straight into the header, values that a put never lets through reach Compare anyway.
    h.phonetic_type = 0x7FFF;
    h.nationality = 0;
    // All eight flag bits on at once, including premise range and premise first.
    h.flags = 0xFF;
    h.matrix = 1;
    h.default_thoroughfare = -32768;
    h.minimum_score_quarter = -128;
    write(dir, "edge_extreme_settings", compare_head(h, extreme) + compare_record(uk) + compare_record(us));
    h.phonetic_type = -1;
    h.nationality = 2;
    h.default_thoroughfare = 32767;
    h.minimum_score_quarter = 127;
    write(dir, "edge_extreme_settings_us", compare_head(h, extreme) + compare_record(us) + compare_record(us));
  }
  {
    // 13 lies inside the range 12-14 on the other record.
    WorkingCopy a = uk, b = uk;  // premise ranges
    a.Fields.Address.Premise.text.assign("12-14");
    b.Fields.Address.Premise.text.assign("13");
    CompareHeader h;
    h.flags = kMustMatchPremise | 64 /* premise range */ | 4 /* no one-empty premise match */;
    write(dir, "edge_premise_range", compare_head(h, every) + compare_record(a) + compare_record(b));
  }
}

// --- Main ---------------------------------------------------------------------

int run(const fs::path& samples, const fs::path& data, const fs::path& out) {
  // Both samples are read before any folder is cleared, so a bad samples path throws while the old
  // seeds still exist.
  const Sample uk = read_sample(samples, "uk_sample", false), us = read_sample(samples, "us_sample", true);
  const fs::path engine_dir = out / "engine_fuzz", address_dir = out / "address_fuzz",
                 compare_dir = out / "compare_fuzz", working_copy_dir = out / "working_copy_fuzz";
  // Only regular files are removed; subfolders of an output folder are kept.
  for (const auto& dir : {engine_dir, address_dir, compare_dir, working_copy_dir}) {
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file()) fs::remove(entry.path());
  }

  WorkingCopy some_uk{}, some_us{};
  Bytes some_uk_saved;
  // One engine over DATUK serves the raw seeds of both countries because working_copy_fuzz
  // restores them with DATUK.
  Generator with_uk_data(data / "DATUK");  // the folder working_copy_fuzz reads
  for (const Sample* sample : {&uk, &us}) {
    const bool is_us = sample->us;
    // A separate engine for each country's data makes the compare and sealed seeds.
    Generator generator(data / (is_us ? "DATUS" : "DATUK"));
    const auto pairs = pick_pairs(*sample, is_us ? "us" : "uk");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const Pair& p = pairs[i];
      // Pairs 1, 3, 5 and 7 use PostTown and County (or State) instead of address lines.
      const bool own_fields = i % 2 == 1;  // every other pair has its town and county in their own fields
      const Props a = sample->props(p.first, own_fields), b = sample->props(p.second, own_fields);

      EngineSeed s;
      s.level(p.level, is_us);
      s.slot(1);
      s.put_all(a);
      s.generate();
      s.slot(2);
      s.put_all(b);
      s.generate();
      s.compare();
      write(engine_dir, p.name, s.bytes());

      AddressModes modes;
      modes.us = is_us;
      if (is_us) modes.zip = kExtract;
      // Pairs 2, 5 and 8 also extract premise, thoroughfare, town, county and state.
      if (i % 3 == 2) modes.premise = modes.thoroughfare = modes.town = modes.county = modes.state = kExtract;
      write(address_dir, p.name, address_seed(modes, address_of(a)));

      // Each generate wipes slot 1 first, so wb holds nothing of wa.
      const WorkingCopy wa = generator.generate(a, is_us), wb = generator.generate(b, is_us);
      (is_us ? some_us : some_uk) = wa;
      write(compare_dir, p.name,
            compare_head(level_header(p.level, is_us), level_weights(p.level, is_us)) + compare_record(wa) +
                compare_record(wb));

      // Slot 1 holds b after the line above, so a is generated again for saved() to save it.
      generator.generate(a, is_us);
      write(working_copy_dir, "sealed_" + p.name,
            working_copy_seed(fuzz::WorkingCopyFuzzMode::kSealed, is_us, generator.saved()));
      RoundTripSeed trip(round_trip_settings(p.level, is_us));
      trip.record(1, a);
      trip.record(2, b);
      write(working_copy_dir, "round_trip_" + p.name, trip.bytes());
      // Only the first two pairs of each country get a raw seed.
      if (i < 2) {
        with_uk_data.generate(a, is_us);
        const Bytes saved = with_uk_data.saved();
        write(working_copy_dir, "raw_" + p.name, working_copy_seed(fuzz::WorkingCopyFuzzMode::kRaw, is_us, saved));
        // The UK duplicate_1 string when the sample has duplicates, otherwise the first UK pair's
        // string; the working-copy edges build on it.
        if (!is_us && i == 0) some_uk_saved = saved;
      }
    }
  }
  // The edge seeds' names have no uk_ or us_ prefix, so they never overwrite a sample seed.
  write_engine_edges(engine_dir);
  write_address_edges(address_dir);
  // Both records are always set because pick_pairs always returns the strangers pair.
  write_compare_edges(compare_dir, some_uk, some_us);
  // Always filled, because the UK loop always reaches i == 0.
  write_working_copy_edges(working_copy_dir, some_uk_saved);
  // Counts every entry in each folder after writing.
  for (const auto& dir : {engine_dir, address_dir, compare_dir, working_copy_dir})
    std::printf("%s: %zu seeds\n", dir.string().c_str(),
                static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{})));
  return 0;
}

}  // namespace

// Arguments are taken as flag and value pairs. Exactly seven arguments are required, the program
// name and three pairs, and all three flags must be present. A flag given twice overwrites itself,
// which leaves one of the three missing.
int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  if (argc != 7 || !options.count("--samples") || !options.count("--data") || !options.count("--out")) {
    std::fprintf(stderr, "usage: make_fuzz_corpus --samples DIR --data DIR --out DIR\n");
    return 2;
  }
  // Any std::exception from reading, generating or writing ends the run with its message and exit
  // code 1; a usage error gives exit code 2.
  try {
    return run(options["--samples"], options["--data"], options["--out"]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_fuzz_corpus: %s\n", e.what());
    return 1;
  }
}
