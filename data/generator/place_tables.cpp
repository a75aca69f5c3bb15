#include "place_tables.h"

#include <algorithm>
#include <map>
#include <set>

#include "source_lists.h"
#include "text_forms.h"

namespace refdata {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBase36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string key10(const std::string& key) {
  std::string k = key.substr(0, kKeyWidth);
  while (!k.empty() && k.back() == ' ') k.pop_back();
  return k;
}

// Postcode order: area letters, then the district number as a number, then
// any letter after it (SW1, SW1A, SW2 ... SW10).
struct DistrictOrder {
  static std::tuple<std::string, int, std::string> parts(const std::string& d) {
    std::size_t i = 0;
    while (i < d.size() && !(d[i] >= '0' && d[i] <= '9')) ++i;
    std::size_t j = i;
    int number = 0;
    while (j < d.size() && d[j] >= '0' && d[j] <= '9') number = number * 10 + (d[j++] - '0');
    return {d.substr(0, i), number, d.substr(j)};
  }
  bool operator()(const std::string& a, const std::string& b) const { return parts(a) < parts(b); }
};

// A town line as the address analyser joins it: hyphens left out, blanks
// single, key form. GeoNames writes "Basford, Stoke-on-Trent" for places
// that share a name; the part before the comma is the place.
std::string town_key(const std::string& name_utf8) {
  std::string name = name_utf8.substr(0, name_utf8.find(','));
  std::string ascii = ascii_upper(name);
  std::replace(ascii.begin(), ascii.end(), '-', ' ');
  std::string joined;
  for (const auto& w : words(key_form(ascii))) joined += (joined.empty() ? "" : " ") + w;
  return joined;
}

// ST X also as "ST. X" and "SAINT X", whichever of the three is given.
std::vector<std::string> saint_spellings(const std::string& key) {
  for (const std::string_view s : {"ST ", "ST. ", "SAINT "})
    if (key.compare(0, s.size(), s) == 0) {
      const std::string rest = key.substr(s.size());
      return {"ST " + rest, "ST. " + rest, "SAINT " + rest};
    }
  return {key};
}

void add_town(std::vector<TownsRecord>& towns, std::set<std::string>& keys, char kind, const std::string& key,
              const std::string& code, const char* origin) {
  for (const auto& k : saint_spellings(key)) {
    if (k.empty() || k.front() == ' ' || !keys.insert(key10(k)).second) continue;
    towns.push_back({kind, k, code, origin});
  }
}

PlaceFiles build_uk(const fs::path& dir) {
  const auto t = Table::read_tsv(dir / "uk_postcode_districts.tsv");
  struct District {
    std::vector<std::string> towns;
    bool non_geographic = false;
  };
  std::map<std::string, District, DistrictOrder> districts;
  for (std::size_t r = 0; r < t.rows(); ++r) {
    District& d = districts[upper(trim(t.at(r, "district")))];
    d.towns.push_back(t.at(r, "post_town"));
    if (t.at(r, "note").find("non-geographic") != std::string::npos) d.non_geographic = true;
  }
  PlaceFiles out;
  std::map<std::string, std::string> town_code;  // first district of each post town
  std::size_t n = 0;
  for (const auto& [district, d] : districts) {
    const std::string number = district_number(n++);
    const bool shared = d.towns.size() > 1;
    const char residue = d.non_geographic ? (shared ? '6' : '5') : (shared ? '3' : '2');
    out.mailsort.push_back({residue, district, ' ', number + (d.non_geographic ? "1" : "0") + "0",
                            "uk_postcode_districts.tsv"});
    for (const auto& town : d.towns) town_code.emplace(town_key(town), number);
  }
  // BFPO numbers are read as "BFPO 105": give the outward code BFPO a code.
  if (!districts.count("BFPO"))
    out.mailsort.push_back({'5', "BFPO", ' ', district_number(n) + "10", "uk_postcode_districts.tsv"});

  std::set<std::string> keys;
  for (const auto& [key, code] : town_code) add_town(out.towns, keys, 'P', key, code, "uk_postcode_districts.tsv");
  std::vector<std::string> localities;
  for (const auto& line : read_lines(dir / "uk_towns.txt")) localities.push_back(town_key(line));
  std::sort(localities.begin(), localities.end());
  for (const auto& key : localities) add_town(out.towns, keys, 'L', key, "   ", "uk_towns.txt");
  std::stable_sort(out.towns.begin(), out.towns.end(),
                   [](const TownsRecord& a, const TownsRecord& b) { return key10(a.key) < key10(b.key); });
  return out;
}

PlaceFiles build_us(const fs::path& dir) {
  const auto t = Table::read_tsv(dir / "us_cities.tsv");
  // For a city name found in several states, the state with most zips.
  std::map<std::string, std::pair<long, std::string>> best;
  for (std::size_t r = 0; r < t.rows(); ++r) {
    const std::string key = key10(town_key(t.at(r, "city")));
    const long zips = std::stol(t.at(r, "zip_count"));
    const std::string state = t.at(r, "state");
    auto [it, inserted] = best.emplace(key, std::pair(zips, state));
    if (!inserted && (zips > it->second.first || (zips == it->second.first && state < it->second.second)))
      it->second = {zips, state};
  }
  PlaceFiles out;
  std::set<std::string> keys;
  std::map<std::string, std::string> full;  // key10 -> the first full spelling
  for (std::size_t r = 0; r < t.rows(); ++r) full.emplace(key10(town_key(t.at(r, "city"))), town_key(t.at(r, "city")));
  for (const auto& [key, spelling] : full)
    add_town(out.towns, keys, 'C', spelling, "U" + best[key].second, "us_cities.tsv");
  std::stable_sort(out.towns.begin(), out.towns.end(),
                   [](const TownsRecord& a, const TownsRecord& b) { return key10(a.key) < key10(b.key); });
  return out;
}

}  // namespace

std::string district_number(std::size_t n) {
  std::size_t v = 36 * 36 + n;  // "100" in base 36
  if (v >= 10 * 36 * 36) throw std::length_error("more districts than three-character district numbers");
  std::string s(3, '0');
  for (int i = 2; i >= 0; --i) {
    s[static_cast<std::size_t>(i)] = kBase36[v % 36];
    v /= 36;
  }
  return s;
}

PlaceFiles build_place_files(const fs::path& sources, Nationality nationality) {
  return nationality == Nationality::kUK ? build_uk(sources) : build_us(sources);
}

}  // namespace refdata
