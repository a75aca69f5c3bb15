// Reads every line of every generated reference file in the build's bin
// folder and checks it against its layout, then looks up a few words the
// engine relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixed_records.h"

namespace refdata {
namespace {

namespace fs = std::filesystem;

// The records of a file without their CR LF; every check of the line ends
// and lengths is made here.
std::vector<std::string> records(const std::string& folder, const char* file, std::size_t length) {
  const fs::path path = fs::path(TWINSIFT_BIN_DIR) / folder / file;
  // Binary mode keeps each CR LF as two bytes, so the record length and line-end checks below see
  // the file exactly as written.
  std::ifstream in(path, std::ios::binary);
  // On a missing file the stream reads nothing, so this returns an empty vector after the failure,
  // and each caller's size assertion then stops its test.
  EXPECT_TRUE(in) << path << " is missing";
  std::stringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  std::vector<std::string> out;
  // This is EXPECT rather than ASSERT, so a file with a short tail is still checked; the loop
  // below reads only whole records. With length 10 and 25 bytes, the records at 0 and 10 are read
  // and the last 5 bytes are ignored.
  EXPECT_EQ(bytes.size() % length, 0u) << path << ": size is not a whole number of records";
  for (std::size_t at = 0; at + length <= bytes.size(); at += length) {
    const std::string rec = bytes.substr(at, length);
    const std::size_t line = at / length + 1;
    EXPECT_EQ(rec.substr(length - 2), "\r\n") << path << " line " << line << " does not end in CR LF";
    const std::string body = rec.substr(0, length - 2);
    EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos) << path << " line " << line << " holds a line break";
    // A body made only of blanks counts as empty, so a padded record with no content fails here.
    EXPECT_NE(body.find_first_not_of(' '), std::string::npos) << path << " line " << line << " is empty";
    out.push_back(body);
  }
  return out;
}

// Takes the first ten characters and strips trailing blanks, so a key padded to its column and the
// same word read from a wider field compare equal. For example, "SAINT ALBANS" becomes "SAINT
// ALBA", which is the form the towns test looks up.
std::string key10(const std::string& s) {
  std::string k = s.substr(0, 10);
  while (!k.empty() && k.back() == ' ') k.pop_back();
  return k;
}

// A key column: upper case, only what the key code tells apart, not blank.
void expect_key(const std::string& key, const std::string& where) {
  // The first character may not be a blank, so an all-blank key (trimmed to "") and a left-padded
  // key both fail; trailing padding is removed by key10 before matching.
  static const std::regex kKey("[A-Z0-9&.-][A-Z0-9 &.-]*");
  EXPECT_TRUE(std::regex_match(key10(key), kKey)) << where << ": key '" << key << "'";
}

// Maps the class letter in column 0 to a pattern for the two-character code in columns 37–38; a
// class missing from the map is itself a failure.
const std::map<char, std::regex>& names_codes(bool uk) {
  static const std::map<char, std::regex> kUK = {
      {'M', std::regex("F[FN]")}, {'F', std::regex("F[FN]")}, {'N', std::regex("F[FN]")},
      {'S', std::regex("SS|PL|SP")}, {'P', std::regex("P[SFT]")}, {'Q', std::regex("Q[GDHROSE]")},
      {'E', std::regex("EE")}, {'B', std::regex("BB")}, {'J', std::regex("JJ")}, {'D', std::regex("DD")},
      {'A', std::regex("A[TAFB]")}, {'C', std::regex("C[FA]")}, {'O', std::regex("O[CA]")},
      {'L', std::regex("L[CA]")}, {'0', std::regex("0[CO]")}};
  // The US table is a copy of the UK one built once inside a lambda; kUK is always initialised
  // first because control passes its declaration first. Class C is dropped and class T accepts any
  // two letters.
  static const std::map<char, std::regex> kUS = [] {
    auto m = kUK;
    m.erase('C');
    m.emplace('T', std::regex("[A-Z]{2}"));
    return m;
  }();
  return uk ? kUK : kUS;
}

class RefdataFiles : public ::testing::TestWithParam<const char*> {
 protected:
  std::string folder() const { return GetParam(); }
  // Only "DATUK" counts as UK data; any other folder parameter is checked against the US rules.
  bool uk() const { return folder() == "DATUK"; }
};

TEST_P(RefdataFiles, NamesRecordsFitTheirLayout) {
  const auto names = records(folder(), "NAMES.DAT", kNamesRecordLength);
  ASSERT_GT(names.size(), 40000u);
  const auto& codes = names_codes(uk());
  std::map<std::string, std::set<char>> classes_of_key;
  std::set<std::string> closed_keys;  // keys whose run of records has ended
  std::string previous;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& r = names[i];
    const std::string where = folder() + "/NAMES.DAT line " + std::to_string(i + 1);
    // Fixed columns: class at 0, equivalent name in 1–25, key in 26–35, second mark at 36, code in
    // 37–38, and the context mark at 69.
    const char cls = r[0], second = r[36], mark = r[69];
    const std::string key = r.substr(26, 10), code = r.substr(37, 2);
    expect_key(key, where);
    const auto allowed = codes.find(cls);
    // This is an ASSERT because an unknown class has no code pattern for the next check to use.
    ASSERT_NE(allowed, codes.end()) << where << ": class '" << cls << "'";
    EXPECT_TRUE(std::regex_match(code, allowed->second)) << where << ": code '" << code << "' for class " << cls;
    switch (cls) {
      case 'M': case 'F': EXPECT_EQ(second, cls) << where; break;
      case 'N': EXPECT_EQ(second, 'E') << where; break;
      case 'P': EXPECT_NE(std::string("MFE").find(second), std::string::npos) << where; break;
      default: EXPECT_EQ(second, ' ') << where; break;
    }
    EXPECT_TRUE(mark == 'T' || mark == ' ') << where;
    EXPECT_NE(r.substr(1, 25).find_first_not_of(' '), std::string::npos) << where << ": no equivalent name";
    // Readings of one key stand together, one per class, at most twelve.
    const std::string k = key10(key);
    // When the key changes, the previous key is closed, and meeting a closed key again means its
    // run was split. With keys A, A, B, A, the fourth record fails because A was closed when B
    // began.
    if (k != previous) {
      EXPECT_FALSE(closed_keys.count(k)) << where << ": records of " << k << " are not together";
      closed_keys.insert(previous);
      previous = k;
    }
    // A second record of the same class under one key fails the insert; the size check then bounds
    // the distinct classes, which together with the line above bounds the records per key.
    EXPECT_TRUE(classes_of_key[k].insert(cls).second) << where << ": second record of class " << cls;
    EXPECT_LE(classes_of_key[k].size(), 12u) << where;
  }
}

TEST_P(RefdataFiles, ContextRecordsAndTheirMarksAgree) {
  const auto names = records(folder(), "NAMES.DAT", kNamesRecordLength);
  const auto names2 = records(folder(), "NAMES2.DAT", kNames2RecordLength);
  ASSERT_FALSE(names2.empty());
  std::set<std::string> marked, unmarked, decided;
  // A key is filed under marked or unmarked once per record, so a key marked on only some of its
  // records lands in both sets, which the loop at the end catches.
  for (const auto& r : names) (r[69] == 'T' ? marked : unmarked).insert(key10(r.substr(26, 10)));
  std::map<std::string, int> per_neighbour;
  for (std::size_t i = 0; i < names2.size(); ++i) {
    const std::string& r = names2[i];
    const std::string where = folder() + "/NAMES2.DAT line " + std::to_string(i + 1);
    expect_key(r.substr(26, 10), where);
    expect_key(r.substr(36, 10), where);
    const auto allowed = names_codes(uk()).find(r[0]);
    ASSERT_NE(allowed, names_codes(uk()).end()) << where << ": class '" << r[0] << "'";
    EXPECT_TRUE(std::regex_match(r.substr(47, 2), allowed->second)) << where;
    // Counts records per following word in columns 36–45; the thirteenth record for one neighbour
    // fails.
    EXPECT_LE(++per_neighbour[key10(r.substr(36, 10))], 12) << where << ": more than a lookup reaches";
    decided.insert(key10(r.substr(26, 10)));
  }
  // Every word with context readings is marked, on all its records, and only those.
  EXPECT_EQ(marked, decided);
  for (const auto& k : marked) EXPECT_FALSE(unmarked.count(k)) << k << " is marked on some records only";
}

TEST_P(RefdataFiles, SurnamesMailsortAndTownsFitTheirLayouts) {
  const auto surnames = records(folder(), "SURNAMES.DAT", kSurnamesRecordLength);
  ASSERT_GE(surnames.size(), 20000u);
  for (std::size_t i = 0; i < surnames.size(); ++i) {
    expect_key(surnames[i].substr(0, 10), folder() + "/SURNAMES.DAT line " + std::to_string(i + 1));
    // Column 10 of each surname record must be 1, 2 or 3.
    EXPECT_NE(std::string("123").find(surnames[i][10]), std::string::npos);
  }
  const auto mailsort = records(folder(), "MAILSORT.DAT", kMailsortRecordLength);
  if (uk()) {
    ASSERT_GT(mailsort.size(), 2900u);
    // The district column is four wide, so "SW1A" fills it while "E1" is padded with blanks.
    static const std::regex kDistrict("([A-Z]{1,2}[0-9][0-9A-Z]?|GIR|BFPO) *");
    // district_number(0) is "100", so the first geographic district's whole-district code is
    // "10000": a non-zero lead digit, two base-36 characters, kind 0 or 1, then the sector digit.
    static const std::regex kSelection("[1-9][0-9A-Z]{2}[01][0-9]");
    for (std::size_t i = 0; i < mailsort.size(); ++i) {
      const std::string& r = mailsort[i];
      const std::string where = "DATUK/MAILSORT.DAT line " + std::to_string(i + 1);
      EXPECT_NE(std::string("2356").find(r[0]), std::string::npos) << where;
      EXPECT_TRUE(std::regex_match(r.substr(1, 4), kDistrict)) << where;
      // The sector mark is a blank for a whole district, or otherwise a digit.
      EXPECT_TRUE(r[5] == ' ' || (r[5] >= '0' && r[5] <= '9')) << where;
      EXPECT_TRUE(std::regex_match(r.substr(6, 5), kSelection)) << where;
    }
  } else {
    EXPECT_TRUE(mailsort.empty());  // present, and a table in which nothing is found
  }
  const auto towns = records(folder(), "TOWNS.DAT", kTownsRecordLength);
  ASSERT_GT(towns.size(), 1000u);
  static const std::regex kPostTownCode("[1-9][0-9A-Z]{2}");
  static const std::regex kCityCode("U[A-Z]{2}");
  std::set<std::string> keys;
  for (std::size_t i = 0; i < towns.size(); ++i) {
    const std::string& r = towns[i];
    const std::string where = folder() + "/TOWNS.DAT line " + std::to_string(i + 1);
    expect_key(r.substr(1, 10), where);
    // Keys are compared after trimming, so each ten-character key may appear only once in the
    // whole file.
    EXPECT_TRUE(keys.insert(key10(r.substr(1, 10))).second) << where << ": key twice";
    const std::string code = r.substr(11, 3);
    if (!uk()) {
      EXPECT_TRUE(r[0] == 'C' && std::regex_match(code, kCityCode)) << where;
    } else if (r[0] == 'P') {
      EXPECT_TRUE(std::regex_match(code, kPostTownCode)) << where;
    } else {
      EXPECT_TRUE(r[0] == 'L' && code == "   ") << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothNationalities, RefdataFiles, ::testing::Values("DATUK", "DATUS"));

// The readings of one key in file order, as the engine's lookup sees them.
std::vector<std::string> readings(const std::vector<std::string>& file, std::size_t key_column, const std::string& key,
                                  std::size_t width = 10) {
  std::vector<std::string> out;
  for (const auto& r : file)
    if (key10(r.substr(key_column, width)) == key) {
      out.push_back(r);
    }
  return out;
}

// Only trailing blanks are stripped; leading blanks stay part of the field.
std::string field(const std::string& r, std::size_t at, std::size_t width) {
  std::string f = r.substr(at, width);
  while (!f.empty() && f.back() == ' ') f.pop_back();
  return f;
}

TEST(RefdataContent, NameWordsReadAsTheEngineExpects) {
  for (const char* folder : {"DATUK", "DATUS"}) {
    SCOPED_TRACE(folder);
    const auto names = records(folder, "NAMES.DAT", kNamesRecordLength);
    const auto names2 = records(folder, "NAMES2.DAT", kNames2RecordLength);
    // For a missing key this returns 70 '?' characters, enough for the highest column read here
    // (69), so each check fails with a readable mismatch instead of reading past an empty result.
    auto first = [&](const std::string& key) {
      const auto r = readings(names, 26, key);
      return r.empty() ? std::string(70, '?') : r.front();
    };
    EXPECT_EQ(first("SMITH")[0], 'S');
    EXPECT_EQ(first("MR")[0], 'P');
    EXPECT_EQ(first("MR").substr(36, 3), "MPS");  // male title, prefix flag, style S
    EXPECT_EQ(field(first("MR"), 39, 30), "Mr");
    EXPECT_EQ(field(first("MISTER"), 1, 25), "MR");  // standard form as equivalent
    EXPECT_EQ(field(first("REVEREND"), 39, 30), "Revd");
    EXPECT_EQ(first("SIR").substr(37, 2), "PF");  // Dear Sir John
    EXPECT_EQ(first("JAMES")[0], 'M');
    EXPECT_EQ(first("MARY")[0], 'F');
    EXPECT_EQ(field(first("BOB"), 1, 25), "ROBERT");
    EXPECT_EQ(field(first("OBRIEN"), 39, 30), "O'Brien");
    EXPECT_EQ(field(first("O BRIEN"), 39, 30), "O'Brien");  // O'BRIEN as typed
    EXPECT_EQ(field(first("MCDONALD"), 39, 30), "McDonald");
    // A word longer than its key keeps its full spelling in the wide columns.
    EXPECT_EQ(field(first("CHRISTOPHE"), 1, 25), "CHRISTOPHER");
    EXPECT_EQ(first("ROAD")[0], 'A');
    EXPECT_EQ(field(first("RD"), 1, 25), "ROAD");
    EXPECT_EQ(first("LTD")[0], 'B');
    EXPECT_EQ(first("DIRECTOR")[0], 'J');
    EXPECT_EQ(first("PHD")[0], 'Q');
    EXPECT_EQ(first("THE")[0], 'E');
    EXPECT_EQ(first("TWELVE")[0], '0');

    // ST reads STREET first, SAINT before a saint's name.
    const auto st = readings(names, 26, "ST");
    ASSERT_GE(st.size(), 2u);
    EXPECT_EQ(st[0][0], 'A');
    EXPECT_EQ(field(st[0], 1, 25), "STREET");
    // ST carries the mark because it also has readings in NAMES2.
    EXPECT_EQ(st[0][69], 'T');
    bool saint = false;
    for (const auto& r : readings(names2, 36, "JOHN"))
      if (field(r, 26, 10) == "ST") saint = field(r, 1, 25) == "SAINT";
    EXPECT_TRUE(saint);
    // Ambiguous surnames keep their other readings, the name reading first.
    for (const char* word : {"LANE", "HILL"}) {
      const auto r = readings(names, 26, word);
      ASSERT_GE(r.size(), 2u) << word;
      // Front and back are checked: the surname reading must come first and the address reading
      // last, with other classes allowed between them.
      EXPECT_EQ(r.front()[0], 'S') << word;
      EXPECT_EQ(r.back()[0], 'A') << word;
    }
    EXPECT_EQ(first("VAN").substr(36, 3), " PL");  // particle, lower-case "van"
    bool van_der = false;
    // Passes if any record keyed VAN before DER exists, whatever its reading.
    for (const auto& r : readings(names2, 36, "DER")) van_der |= field(r, 26, 10) == "VAN";
    EXPECT_TRUE(van_der);
  }
  const auto uk = records("DATUK", "NAMES.DAT", kNamesRecordLength);
  const auto us = records("DATUS", "NAMES.DAT", kNamesRecordLength);
  // Reports whether any reading of the key has the class, wherever it stands in the run.
  auto has = [](const std::vector<std::string>& f, const std::string& key, char cls) {
    for (const auto& r : readings(f, 26, key)) {
      if (r[0] == cls) return true;
    }
    return false;
  };
  EXPECT_TRUE(has(uk, "UK", 'L'));
  EXPECT_TRUE(has(uk, "SCOTLAND", 'L'));
  EXPECT_TRUE(has(uk, "USA", 'O'));
  EXPECT_TRUE(has(uk, "HANTS", 'C'));
  EXPECT_TRUE(has(us, "USA", 'L'));
  EXPECT_TRUE(has(us, "ENGLAND", 'O'));
  EXPECT_FALSE(has(us, "HANTS", 'C'));
  // Only class-T readings of CA are checked here; the line after the loop makes sure at least one
  // exists, since this loop alone would pass on none.
  for (const auto& r : readings(us, 26, "CA")) {
    if (r[0] == 'T') {
      EXPECT_EQ(field(r, 1, 25) + "/" + r.substr(37, 2), "CALIFORNIA/CA");
    }
  }
  EXPECT_TRUE(has(us, "CA", 'T'));
}

TEST(RefdataContent, MailsortAndTownsKnowTheirPlaces) {
  const auto mailsort = records("DATUK", "MAILSORT.DAT", kMailsortRecordLength);
  // Width 4 matches the district column, and exactly one record means the whole district has a
  // single code.
  const auto sw1a = readings(mailsort, 1, "SW1A", 4);
  ASSERT_EQ(sw1a.size(), 1u);
  EXPECT_EQ(sw1a[0][5], ' ');  // one code for the whole district
  const auto towns = records("DATUK", "TOWNS.DAT", kTownsRecordLength);
  const auto london = readings(towns, 1, "LONDON");
  ASSERT_EQ(london.size(), 1u);
  // The town code is the district part of one of its districts' codes.
  const std::string code = london[0].substr(11, 3);
  // at(0) throws if E1 is absent, which gtest reports as a failure; the test expects LONDON's town
  // code to equal E1's district number.
  EXPECT_EQ(readings(mailsort, 1, "E1", 4).at(0).substr(6, 3), code);
  // "SAINT ALBA" is SAINT ALBANS cut to ten characters, and "STOKE ON T" is Stoke-on-Trent with
  // its hyphens blanked and then cut.
  for (const char* town : {"ST ALBANS", "ST. ALBANS", "SAINT ALBA", "STOKE ON T"})
    EXPECT_EQ(readings(towns, 1, town).size(), 1u) << town;
  const auto us_towns = records("DATUS", "TOWNS.DAT", kTownsRecordLength);
  const auto ny = readings(us_towns, 1, "NEW YORK");
  ASSERT_EQ(ny.size(), 1u);
  // The code is "U" followed by the state chosen for the city.
  EXPECT_EQ(ny[0].substr(11, 3), "UNY");
}

}  // namespace
}  // namespace refdata
