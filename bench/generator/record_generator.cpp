#include "record_generator.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace twinsift::bench {
namespace {

// ---- reading the lists ------------------------------------------------------

const char* const kCommonUS[] = {"STREET", "AVENUE", "ROAD", "DRIVE",  "LANE",    "BOULEVARD",
                                 "COURT",  "PLACE",  "WAY",  "CIRCLE", "PARKWAY", "TERRACE"};

std::vector<std::vector<std::string>> read_tsv(const std::string& path, bool has_header) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first && has_header) {
      first = false;
      continue;
    }
    first = false;
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(cells));
  }
  if (rows.empty()) throw std::runtime_error(path + ": holds no entries");
  return rows;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// "O'BRIEN" -> "O'Brien", "MARY ANN" -> "Mary Ann": the proper case a list
// keeper types.
std::string proper(const std::string& s) {
  std::string out = s;
  bool start = true;
  for (char& c : out) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter) {
      if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (!start && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      start = false;
    } else {
      start = true;
    }
  }
  return out;
}

bool plain_ascii_word(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '\'' || c == '-')) return false;
  return true;
}

std::uint64_t to_count(const std::string& s) {
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

// ---- random numbers ---------------------------------------------------------

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : next() % n; }
  bool percent(int p) { return static_cast<int>(below(100)) < p; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(below(v.size()))];
  }

 private:
  std::uint64_t state_;
};

// Picks by weight through the running totals.
class WeightedPick {
 public:
  template <class Weight>
  explicit WeightedPick(const std::vector<Weight>& weights) {
    std::uint64_t total = 0;
    for (std::uint64_t w : weights) running_.push_back(total += (w ? w : 1));
  }
  std::size_t operator()(Random& r) const {
    const std::uint64_t x = r.below(running_.back());
    return static_cast<std::size_t>(std::upper_bound(running_.begin(), running_.end(), x) - running_.begin());
  }

 private:
  std::vector<std::uint64_t> running_;
};

std::vector<std::uint64_t> weights_of(const std::vector<WeightedWord>& words) {
  std::vector<std::uint64_t> w;
  w.reserve(words.size());
  for (const WeightedWord& x : words) w.push_back(x.weight);
  return w;
}

// ---- the people and places --------------------------------------------------

struct Person {
  bool male = true;
  std::string title;     // Mr, Mrs, Ms, Miss, Dr
  std::string forename;  // proper case
  std::string middle;    // one letter or empty
  std::string surname;   // proper case
  std::string company;
  std::uint64_t company_id = 0;  // the company's number when there is one
  std::string telephone_digits;  // the local number's last digits
};

struct Address {
  std::string flat;      // "Flat 3" or empty
  std::string unit;      // a business's premise in a building, "Unit 4" or "Suite 210"; or empty
  int number = 1;
  std::string street;    // "Abbey Wood"
  std::size_t type = 0;  // index into the street types
  std::string locality;
  std::string town;
  std::string county;    // UK county or US state code
  std::string postcode;  // UK postcode or US zip
  std::string area_code; // telephone area code
};

struct Written {
  std::vector<std::string> cells;
};

// A business's name as its parts, so that it can be written the several ways
// lists hold it: "The Premier Cleaning Services Ltd", "PREMIER CLEANING SVCS
// LIMITED", "Premier Cleaning Services".
struct Company {
  std::uint64_t id = 0;            // shared by the company's branches
  bool the = false;                // "The" before the name
  std::vector<std::string> words;  // proper case; "&" a word of its own
  int trade = -1;                  // index into kTrades, or none
  int form = -1;                   // index into the legal forms, or none
  bool long_form = false;          // the company writes "Limited" rather than "Ltd"
  std::string telephone_digits;    // the switchboard's last digits
};

// Trades with the short form lists use for them ("" when there is none).
struct Abbreviated {
  const char* full;
  const char* short_form;
};
constexpr Abbreviated kBusinessTrades[] = {
    {"Engineering", "Eng"},         {"Services", "Svcs"},       {"International", "Intl"},
    {"Manufacturing", "Mfg"},       {"Associates", "Assocs"},   {"Management", "Mgmt"},
    {"Industries", "Inds"},         {"Technologies", "Tech"},   {"Electrical", "Elec"},
    {"Distribution", "Distn"},      {"Cleaning Services", "Cleaning Svcs"},
    {"Property Management", "Property Mgmt"},
    {"Construction", ""},           {"Consultants", ""},        {"Accountants", ""},
    {"Builders", ""},               {"Motors", ""},             {"Printing", ""},
    {"Plumbing & Heating", ""},     {"Logistics", ""},          {"Design", ""},
    {"Foods", ""},                  {"Insurance Brokers", ""},  {"Software", ""},
};
constexpr int kTradeCount = static_cast<int>(std::size(kBusinessTrades));

// Legal forms, long and short: what "Ltd" and "Limited" are to each other.
constexpr Abbreviated kUKForms[] = {
    {"Limited", "Ltd"}, {"Public Limited Company", "PLC"}, {"LLP", ""}, {"& Company", "& Co"}};
constexpr Abbreviated kUSForms[] = {
    {"Incorporated", "Inc"}, {"LLC", ""}, {"Corporation", "Corp"}, {"Company", "Co"}};

// Words that begin the names of many firms.
const char* const kBusinessAdjectives[] = {"Premier", "Northern", "Southern", "Central",  "Western", "Allied",
                                           "United",  "General",  "National", "Crown",    "Phoenix", "Summit",
                                           "Apex",    "Pioneer",  "Heritage", "Coastal",  "Metro",   "Valley"};

class Generator {
 public:
  Generator(const GeneratorLists& lists, const GeneratorOptions& options)
      : lists_(lists),
        options_(options),
        random_(options.seed * 0x2545F4914F6CDD1Dull + 17),
        male_(weights_of(lists.male_forenames)),
        female_(weights_of(lists.female_forenames)),
        surname_(weights_of(lists.surnames)),
        city_(city_weights(lists)) {}

  bool uk() const { return options_.nationality == Nationality::kUK; }

  std::vector<std::string> header() const {
    if (uk())
      return {"Title", "Forename", "Surname", "Company", "Address 1", "Address 2", "Address 3",
              "Town",  "County",   "Postcode", "Telephone"};
    return {"Name", "Company", "Address", "Address 2", "City", "State", "Zip", "Phone"};
  }

  Person new_person(const std::string* surname = nullptr) {
    Person p;
    p.male = random_.percent(50);
    const auto& names = p.male ? lists_.male_forenames : lists_.female_forenames;
    p.forename = proper(names[(p.male ? male_ : female_)(random_)].word);
    p.surname = surname ? *surname : proper(lists_.surnames[surname_(random_)].word);
    if (p.male) {
      p.title = random_.percent(4) ? "Dr" : "Mr";
    } else {
      const int t = static_cast<int>(random_.below(100));
      p.title = t < 45 ? "Mrs" : t < 80 ? "Ms" : t < 96 ? "Miss" : "Dr";
    }
    if (random_.percent(20)) p.middle = std::string(1, static_cast<char>('A' + random_.below(26)));
    if (random_.percent(options_.company_percent)) {
      p.company = new_company();
      p.company_id = ++companies_;
    }
    p.telephone_digits = digits(3);
    return p;
  }

  Address new_address() {
    Address a;
    a.number = 1 + static_cast<int>(random_.below(random_.percent(70) ? 120 : 400));
    if (random_.percent(8)) a.flat = "Flat " + std::to_string(1 + random_.below(12));
    a.street = random_.percent(uk() ? 50 : 15) ? proper(random_.pick(lists_.street_stems))
                                   : proper(lists_.surnames[surname_(random_)].word);
    if (uk()) {
      a.type = common_type(lists_.uk_street_types.size());
      const GeneratorLists::District& d = random_.pick(lists_.uk_districts);
      a.town = d.post_town;  // upper case, as the Royal Mail writes post towns
      a.county = d.county;
      if (random_.percent(15)) a.locality = proper(random_.pick(lists_.street_stems));
      static const char kInward[] = "ABDEFGHJLNPQRSTUWXYZ";
      a.postcode = d.district + " " + std::to_string(random_.below(10)) + kInward[random_.below(20)] +
                   kInward[random_.below(20)];
      a.area_code = "01632";  // the range set aside for drama and examples
    } else {
      a.type = common_type(lists_.us_street_types.size());
      const GeneratorLists::City& c = lists_.us_cities[city_(random_)];
      a.town = proper(c.city);
      a.county = c.state;
      a.postcode = digits(5);
      a.area_code = std::to_string(201 + random_.below(700));
    }
    return a;
  }

  // The record as the person's first entry in the list.
  Written write(const Person& p, const Address& a, bool joint = false, const Person* partner = nullptr) {
    Style s;
    return write(p, a, s, joint, partner);
  }

  // A further record of the same person: one to three changes.
  Written write_variant(const Person& p, const Address& a) {
    Style s;
    const int changes = 1 + static_cast<int>(random_.below(3));
    for (int i = 0; i < changes; ++i) {
      switch (random_.below(11)) {
        case 0: s.surname_typo = true; break;
        case 1: s.nickname = true; break;
        case 2: s.initial_only = true; break;
        case 3: s.title = random_.percent(50) ? Style::Title::kNone : Style::Title::kOther; break;
        case 4: s.abbreviate_type = !s.abbreviate_type; break;
        case 5: s.postcode_form = 1 + static_cast<int>(random_.below(3)); break;
        case 6: s.drop_locality = true; break;
        case 7: s.upper = true; break;
        case 8: s.telephone_form = 1 + static_cast<int>(random_.below(3)); break;
        case 9: s.forename_typo = true; break;
        default: s.drop_town = true; break;
      }
    }
    return write(p, a, s, false, nullptr);
  }

  // A business and the way it usually writes its name. Called only when
  // business records are asked for, so that the files without them stay as
  // they were.
  Company new_business() {
    Company c;
    c.id = ++companies_;
    const auto surname = [&] { return proper(lists_.surnames[surname_(random_)].word); };
    bool named_for_a_person = false;  // a firm named for a person always says its trade
    switch (random_.below(6)) {
      case 0:  // Harris & Webb
        c.words = {surname(), "&", surname()};
        break;
      case 1:  // Patel Brothers, Harris & Sons
        c.words = {surname()};
        if (random_.percent(50)) {
          c.words.push_back("Brothers");
        } else {
          c.words.push_back("&");
          c.words.push_back("Sons");
        }
        break;
      case 2: {  // John Harris
        const bool male = random_.percent(60);
        const auto& names = male ? lists_.male_forenames : lists_.female_forenames;
        c.words = {proper(names[(male ? male_ : female_)(random_)].word), surname()};
        named_for_a_person = true;
        break;
      }
      case 3:  // Tamworth
        c.words = {proper(random_.pick(lists_.street_stems))};
        break;
      default:  // Premier
        c.words = {kBusinessAdjectives[random_.below(std::size(kBusinessAdjectives))]};
        break;
    }
    const bool named_for_a_place = c.words.size() == 1 && c.words[0] != "&";
    const bool family_firm = c.words.back() == "Brothers" || c.words.back() == "Sons";
    if (!family_firm && (named_for_a_place || named_for_a_person || random_.percent(70)))
      c.trade = static_cast<int>(random_.below(kTradeCount));
    if (named_for_a_place && random_.percent(25)) c.the = true;
    const int f = static_cast<int>(random_.below(100));
    if (uk())
      c.form = f < 65 ? 0 : f < 70 ? 1 : f < 78 ? 2 : f < 85 ? 3 : -1;
    else
      c.form = f < 35 ? 0 : f < 60 ? 1 : f < 72 ? 2 : f < 82 ? 3 : -1;
    c.long_form = random_.percent(25);
    c.telephone_digits = digits(3);
    return c;
  }

  // The company's name as one record writes it: as the company does with
  // `changes` 0, else with that many of the changes lists make.
  std::string company_name(const Company& c, int changes) {
    const Abbreviated* forms = uk() ? kUKForms : kUSForms;
    std::vector<std::string> words;
    bool the = c.the, long_form = c.long_form, abbreviate = false, drop_trade = false, drop_form = false;
    bool form_stop = false, and_word = false;
    int letter_case = 0;  // 1 upper, 2 lower
    int typo_word = -1, initial = -1;
    for (int i = 0; i < changes; ++i) {
      switch (random_.below(9)) {
        case 0: long_form = !long_form; form_stop = !long_form && random_.percent(40); break;  // Ltd. Limited
        case 1: drop_form = true; break;
        case 2: and_word = true; break;                                                     // & and
        case 3: the = c.the ? false : random_.percent(30); break;                           // The dropped, or added
        case 4: letter_case = 1; break;
        case 5: letter_case = 2; break;
        case 6: abbreviate = true; break;                                                    // Svcs, Bros, J Harris
        case 7: drop_trade = true; break;
        default: typo_word = static_cast<int>(random_.below(c.words.size())); break;
      }
    }
    if (abbreviate && c.words.size() == 2 && c.words[1] != "Brothers" && c.words[1] != "Sons") initial = 0;
    if (the) words.push_back("The");
    for (std::size_t i = 0; i < c.words.size(); ++i) {
      std::string w = c.words[i];
      if (static_cast<int>(i) == initial) w = w.substr(0, 1);
      if (abbreviate && w == "Brothers") w = "Bros";
      if (static_cast<int>(i) == typo_word) w = typo(w);
      words.push_back(w);
    }
    // A trade is left out only after a person's or two names: "Harris & Webb
    // Ltd", never "Premier Ltd".
    if (c.trade >= 0 && !(drop_trade && c.words.size() >= 2)) {
      const Abbreviated& t = kBusinessTrades[c.trade];
      words.push_back(abbreviate && t.short_form[0] ? t.short_form : t.full);
    }
    if (c.form >= 0 && !drop_form) {
      const Abbreviated& f = forms[c.form];
      std::string form = long_form || !f.short_form[0] ? f.full : f.short_form;
      if (form_stop && f.short_form[0]) form += ".";
      words.push_back(form);
    }
    std::string name;
    for (const std::string& w : words) {
      std::string x = w;
      if (and_word)  // "and" for "&", inside a trade or a form too
        for (std::size_t at; (at = x.find('&')) != std::string::npos;) x.replace(at, 1, "and");
      if (!name.empty()) name += ' ';
      name += x;
    }
    if (letter_case == 1) name = upper(name);
    if (letter_case == 2)
      for (char& ch : name) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return name;
  }

  // A unit of a business building: "Unit 4"; US offices are suites too
  // (written "Suite 210" or "Ste 210", see write).
  std::string unit_label(bool suite, int number) {
    if (uk() || !suite) return "Unit " + std::to_string(number);
    return "Suite " + std::to_string(100 + 10 * number);
  }

  std::string new_telephone_digits() { return digits(3); }

  Random& random() { return random_; }

 private:
  struct Style {
    enum class Title { kSame, kNone, kOther } title = Title::kSame;
    bool surname_typo = false, forename_typo = false, nickname = false, initial_only = false;
    bool abbreviate_type = false, drop_locality = false, drop_town = false, upper = false;
    int postcode_form = 0, telephone_form = 0;
  };

  static std::vector<std::uint64_t> city_weights(const GeneratorLists& lists) {
    std::vector<std::uint64_t> w;
    for (const auto& c : lists.us_cities) w.push_back(c.weight);
    return w;
  }

  // Most streets are roads, streets, avenues and lanes: the lists give the
  // common types first.
  std::size_t common_type(std::size_t types) {
    const std::size_t common = std::min<std::size_t>(types, 12);
    return static_cast<std::size_t>(random_.percent(85) ? random_.below(common) : random_.below(types));
  }

  std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + random_.below(10));
    return s;
  }

  std::string new_company() {
    std::string name = proper(lists_.surnames[surname_(random_)].word);
    if (random_.percent(30)) name += " & " + proper(lists_.surnames[surname_(random_)].word);
    static const char* const kTrades[] = {"Builders", "Electrical", "Consulting", "Engineering", "Motors",
                                          "Printing", "Holdings", "Design", "Foods", "Logistics"};
    name += std::string(" ") + kTrades[random_.below(10)];
    if (!lists_.business_words.empty() && random_.percent(80)) {
      const std::string& b = lists_.business_words[random_.below(std::min<std::size_t>(lists_.business_words.size(), 6))];
      name += " " + (b.size() <= 3 ? b : proper(b));
    }
    return name;
  }

  std::string typo(const std::string& word) {
    if (word.size() < 4) return word;
    std::string w = word;
    const std::size_t i = 1 + static_cast<std::size_t>(random_.below(w.size() - 2));
    switch (random_.below(4)) {
      case 0: std::swap(w[i], w[i + 1]); break;             // SMIHT
      case 1: w.erase(i, 1); break;                          // SMTH
      case 2: w.insert(i, 1, w[i]); break;                   // SMMITH
      default: w[i] = (w[i] == 'e' || w[i] == 'E') ? 'a' : (w[i] >= 'a' ? 'e' : 'E'); break;  // SMETH
    }
    return w;
  }

  std::string nickname_of(const std::string& forename) {
    const std::string key = upper(forename);
    const auto it = std::lower_bound(lists_.nicknames.begin(), lists_.nicknames.end(), key,
                                     [](const auto& entry, const std::string& k) { return entry.first < k; });
    if (it == lists_.nicknames.end() || it->first != key || it->second.empty()) return forename;
    return proper(random_.pick(it->second));
  }

  Written write(const Person& p, const Address& a, const Style& s, bool joint, const Person* partner) {
    std::string title = p.title;
    if (s.title == Style::Title::kNone) title.clear();
    if (s.title == Style::Title::kOther) title = p.male ? (p.title == "Dr" ? "Mr" : "Dr") : (p.title == "Mrs" ? "Ms" : "Mrs");
    if (joint && partner) title = p.title + " & " + partner->title;
    std::string forename = s.nickname ? nickname_of(p.forename) : p.forename;
    if (s.forename_typo) forename = typo(forename);
    if (s.initial_only) forename = forename.substr(0, 1);
    if (!p.middle.empty() && !s.initial_only && random_.percent(50)) forename += " " + p.middle;
    const std::string surname = s.surname_typo ? typo(p.surname) : p.surname;

    const auto& types = uk() ? lists_.uk_street_types : lists_.us_street_types;
    const auto& type = types[a.type % types.size()];
    const std::string& type_word = (s.abbreviate_type && !type.second.empty()) ? type.second : type.first;
    std::string line1 = std::to_string(a.number) + " " + a.street + " " + proper(type_word);
    std::string line0 = a.unit.empty() ? a.flat : a.unit;
    std::string locality = s.drop_locality ? std::string() : a.locality;
    std::string town = s.drop_town && !a.postcode.empty() ? std::string() : a.town;

    std::string postcode = a.postcode;
    if (uk()) {
      if (s.postcode_form == 1) postcode.erase(std::remove(postcode.begin(), postcode.end(), ' '), postcode.end());
      if (s.postcode_form == 2)
        for (char& c : postcode) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      if (s.postcode_form == 3) postcode.clear();
    } else {
      if (s.postcode_form == 1) postcode += "-" + std::to_string(1000 + random_.below(9000));
      if (s.postcode_form == 3) postcode.clear();
    }
    std::string phone;
    if (uk()) {
      const std::string local = "960" + p.telephone_digits;
      switch (s.telephone_form) {
        case 1: phone = "(" + a.area_code + ") " + local; break;
        case 2: phone = a.area_code + local; break;
        case 3: phone = "+44 " + a.area_code.substr(1) + " " + local; break;
        default: phone = a.area_code + " " + local; break;
      }
    } else {
      const std::string local = "555-01" + p.telephone_digits.substr(0, 2);
      switch (s.telephone_form) {
        case 1: phone = a.area_code + "-" + local; break;
        case 2: phone = a.area_code + "." + local.substr(0, 3) + "." + local.substr(4); break;
        default: phone = "(" + a.area_code + ") " + local; break;
      }
    }

    Written w;
    if (uk()) {
      std::string first = line0.empty() ? line1 : line0;
      std::string second = line0.empty() ? locality : line1;
      std::string third = line0.empty() ? std::string() : locality;
      if (joint && partner) forename = p.forename + " & " + partner->forename;
      w.cells = {title, forename, surname, p.company, first, second, third, town, a.county, postcode, phone};
    } else {
      std::string name;
      if (joint && partner)
        name = p.forename + " & " + partner->forename + " " + surname;
      else
        name = (title.empty() || random_.percent(60) ? std::string() : title + " ") + forename + " " + surname;
      std::string street = line1, street2;
      if (!a.unit.empty()) {
        // A suite or unit on the street's line or on a line of its own.
        std::string unit = a.unit;
        if (unit.rfind("Suite ", 0) == 0 && random_.percent(40)) unit = "Ste " + unit.substr(6);
        if (random_.percent(50))
          street += " " + unit;
        else
          street2 = unit;
      } else if (!line0.empty()) {
        street += " Apt " + line0.substr(5);
      }
      w.cells = {name, p.company, street, street2, town, a.county, postcode, phone};
    }
    if (s.upper)
      for (std::string& c : w.cells) c = upper(c);
    return w;
  }

  const GeneratorLists& lists_;
  const GeneratorOptions& options_;
  Random random_;
  WeightedPick male_, female_, surname_, city_;
  std::uint64_t companies_ = 0;  // companies numbered so far, people's and businesses'
};

void write_csv_cell(std::ostream& out, const std::string& cell) {
  if (cell.find_first_of(",\"") == std::string::npos) {
    out << cell;
    return;
  }
  out << '"';
  for (char c : cell) {
    if (c == '"') out << '"';
    out << c;
  }
  out << '"';
}

std::string csv_line(const std::vector<std::string>& cells) {
  std::ostringstream out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) out << ',';
    write_csv_cell(out, cells[i]);
  }
  return out.str();
}

}  // namespace

GeneratorLists read_generator_lists(const std::string& folder) {
  GeneratorLists lists;
  // The most common forenames and surnames, weighted by how often they occur.
  std::vector<WeightedWord> male, female;
  for (const auto& row : read_tsv(folder + "/forenames.tsv", true)) {
    if (row.size() < 3 || !plain_ascii_word(row[0])) continue;
    (row[1] == "M" ? male : female).push_back({row[0], to_count(row[2])});
  }
  const auto by_weight = [](const WeightedWord& a, const WeightedWord& b) {
    return a.weight != b.weight ? a.weight > b.weight : a.word < b.word;
  };
  for (auto* v : {&male, &female}) {
    std::sort(v->begin(), v->end(), by_weight);
    if (v->size() > 600) v->resize(600);
  }
  lists.male_forenames = std::move(male);
  lists.female_forenames = std::move(female);
  for (const auto& row : read_tsv(folder + "/surnames.tsv", true)) {
    if (row.size() < 2 || !plain_ascii_word(row[0])) continue;
    lists.surnames.push_back({row[0], to_count(row[1])});
    if (lists.surnames.size() == 8000) break;  // the file is in order of frequency
  }
  for (const auto& row : read_tsv(folder + "/uk_towns.txt", false))
    if (plain_ascii_word(row[0]) && row[0].find(' ') == std::string::npos) lists.street_stems.push_back(row[0]);
  for (const auto& row : read_tsv(folder + "/street_types_uk.tsv", true))
    lists.uk_street_types.emplace_back(row[0], row.size() > 1 ? row[1] : std::string());
  for (const auto& row : read_tsv(folder + "/street_types_us.tsv", true))
    if (row.size() > 2 && row[0] == row[2]) lists.us_street_types.emplace_back(row[2], row[1]);  // the full names
  // The list is alphabetical; the common types go first.
  std::stable_partition(lists.us_street_types.begin(), lists.us_street_types.end(), [](const auto& t) {
    return std::find_if(std::begin(kCommonUS), std::end(kCommonUS), [&](const char* c) { return t.first == c; }) !=
           std::end(kCommonUS);
  });
  for (const auto& row : read_tsv(folder + "/uk_postcode_districts.tsv", true)) {
    if (row.size() < 4 || row[3].empty()) continue;  // no county: a non-geographic district
    if (row.size() > 5 && row[5].find("non-geographic") != std::string::npos) continue;
    lists.uk_districts.push_back({row[0], row[1], row[3]});
  }
  for (const auto& row : read_tsv(folder + "/us_cities.tsv", true)) {
    if (row.size() < 3 || !plain_ascii_word(row[0]) || row[1].size() != 2) continue;
    if (row[1] == "AA" || row[1] == "AE" || row[1] == "AP") continue;  // military post offices
    lists.us_cities.push_back({row[0], row[1], to_count(row[2])});
  }
  for (const auto& row : read_tsv(folder + "/nicknames.tsv", true)) {
    if (row.size() < 2) continue;
    const std::string formal = upper(row[1]);
    if (lists.nicknames.empty() || lists.nicknames.back().first != formal) {
      auto it = std::find_if(lists.nicknames.begin(), lists.nicknames.end(),
                             [&](const auto& e) { return e.first == formal; });
      if (it == lists.nicknames.end()) {
        lists.nicknames.push_back({formal, {}});
        it = lists.nicknames.end() - 1;
      }
      it->second.push_back(row[0]);
    } else {
      lists.nicknames.back().second.push_back(row[0]);
    }
  }
  std::sort(lists.nicknames.begin(), lists.nicknames.end());
  for (const auto& row : read_tsv(folder + "/business_words.txt", false)) lists.business_words.push_back(row[0]);

  const auto need = [&](bool ok, const char* what) {
    if (!ok) throw std::runtime_error(folder + ": no usable " + std::string(what));
  };
  need(!lists.male_forenames.empty() && !lists.female_forenames.empty(), "forenames");
  need(!lists.surnames.empty(), "surnames");
  need(!lists.street_stems.empty(), "street names");
  need(!lists.uk_street_types.empty() && !lists.us_street_types.empty(), "street types");
  need(!lists.uk_districts.empty(), "postcode districts");
  need(!lists.us_cities.empty(), "US cities");
  return lists;
}

GeneratorCounts generate_records(const GeneratorLists& lists, const GeneratorOptions& options, std::ostream& records,
                                 std::ostream& clusters, std::ostream* entities) {
  Generator g(lists, options);
  Random& r = g.random();
  std::vector<std::string> lines;
  std::vector<std::uint32_t> cluster_of, household_of;
  lines.reserve(static_cast<std::size_t>(options.records));
  GeneratorCounts counts;

  // The family and company entities, numbered as they first come; kept only
  // when they are to be written. A family is a surname at a household; a
  // company entity a company at a household (its site) or, for records
  // without a company, the person (bit 63 set, beside household numbers
  // that never reach 2^31).
  std::vector<std::uint32_t> family_of, company_of;
  std::vector<std::string> persons_of;
  std::unordered_map<std::string, std::uint32_t> surname_number;
  std::unordered_map<std::uint64_t, std::uint32_t> family_number, company_number;
  const auto number = [](std::unordered_map<std::uint64_t, std::uint32_t>& numbers, std::uint64_t key) {
    const auto next = static_cast<std::uint32_t>(numbers.size() + 1);
    return numbers.emplace(key, next).first->second;
  };

  const auto room = [&] { return lines.size() < options.records; };
  // `p` is the person the record is of (for a joint record, the first of the
  // couple): its true surname and company, whatever the record makes of them.
  // `couple`, for a joint record: the clusters of the two people it names.
  const auto add = [&](const Written& w, std::uint64_t cluster, std::uint64_t household, const Person& p,
                       std::pair<std::uint64_t, std::uint64_t> couple = {}) {
    if (!room()) return;
    lines.push_back(csv_line(w.cells));
    cluster_of.push_back(static_cast<std::uint32_t>(cluster));
    household_of.push_back(static_cast<std::uint32_t>(household));
    if (entities) {
      const auto next = static_cast<std::uint32_t>(surname_number.size());
      const std::uint64_t surname = surname_number.emplace(p.surname, next).first->second;
      family_of.push_back(number(family_number, household << 32 | surname));
      company_of.push_back(number(company_number, p.company_id ? household << 32 | p.company_id
                                                                : std::uint64_t{1} << 63 | cluster));
      persons_of.push_back(couple.first ? std::to_string(couple.first) + "+" + std::to_string(couple.second)
                                        : std::to_string(cluster));
    }
  };
  // A person's own record and, for some, further records of them.
  const auto add_person = [&](const Person& p, const Address& a, std::uint64_t household) {
    const std::uint64_t cluster = ++counts.people;
    add(g.write(p, a), cluster, household, p);
    if (!r.percent(options.duplicate_percent)) return;
    const int more = r.percent(75) ? 1 : r.percent(70) ? 2 : 3;
    for (int i = 0; i < more && room(); ++i) {
      add(g.write_variant(p, a), cluster, household, p);
      ++counts.duplicate_records;
    }
  };

  // A person at a business address: a contact of company `c`, or a sole
  // trader (a name alone) when `c` is null. Each record writes the company's
  // name as the company does or, about half of them, another way; contacts
  // give the company's switchboard number.
  const auto add_business_person = [&](Person p, const Company* c, const Address& a, std::uint64_t household) {
    const std::uint64_t cluster = ++counts.people;
    p.company.clear();
    p.company_id = 0;
    if (c) {
      p.company_id = c->id;
      p.telephone_digits = c->telephone_digits;
    }
    const auto name_the_company = [&] {
      if (c) p.company = g.company_name(*c, r.percent(50) ? 0 : 1 + static_cast<int>(r.below(2)));
    };
    name_the_company();
    add(g.write(p, a), cluster, household, p);
    if (!r.percent(options.duplicate_percent)) return;
    const int more = r.percent(75) ? 1 : r.percent(70) ? 2 : 3;
    for (int i = 0; i < more && room(); ++i) {
      name_the_company();
      add(g.write_variant(p, a), cluster, household, p);
      ++counts.duplicate_records;
    }
  };
  // A company at one address with one to four contacts.
  const auto add_company_site = [&](const Company& c, const Address& site, std::uint64_t household) {
    ++counts.company_sites;
    const int p = static_cast<int>(r.below(100));
    const int contacts = p < 55 ? 1 : p < 80 ? 2 : p < 92 ? 3 : 4;
    for (int i = 0; i < contacts && room(); ++i) add_business_person(g.new_person(), &c, site, household);
  };
  // A street of one to four businesses: buildings of their own a few
  // numbers apart, or units of one building, each a site (an address) of its
  // own; sometimes a sole trader; some companies with a branch further along
  // the street or in another town.
  const auto add_business_street = [&] {
    Address street = g.new_address();
    street.flat.clear();
    struct Building {
      int number;
      int last_unit;  // the last unit let; 0: the building is one business's
      bool suites;    // a US office building's suites rather than units
    };
    std::vector<Building> buildings;
    int number_along = street.number;
    const auto new_building = [&](bool units) {
      if (!buildings.empty()) number_along += 2 + 2 * static_cast<int>(r.below(6));
      buildings.push_back({number_along, units ? 1 + static_cast<int>(r.below(5)) : 0, !g.uk() && r.percent(60)});
      return buildings.size() - 1;
    };
    const int sites = 1 + static_cast<int>(r.below(4));
    for (int i = 0; i < sites && room(); ++i) {
      std::size_t b = buildings.size();
      if (!buildings.empty() && r.percent(40)) {
        // Another unit of a building of units, if the one drawn is one.
        const std::size_t drawn = static_cast<std::size_t>(r.below(buildings.size()));
        if (buildings[drawn].last_unit > 0) {
          b = drawn;
          buildings[b].last_unit += 1 + static_cast<int>(r.below(3));
        }
      }
      if (b == buildings.size()) b = new_building(r.percent(35));
      Address site = street;
      site.number = buildings[b].number;
      if (buildings[b].last_unit > 0) site.unit = g.unit_label(buildings[b].suites, buildings[b].last_unit);
      const std::uint64_t household = ++counts.households;
      if (r.percent(15)) {
        ++counts.sole_traders;
        add_business_person(g.new_person(), nullptr, site, household);
        continue;
      }
      const Company c = g.new_business();
      add_company_site(c, site, household);
      if (r.percent(15) && room()) {
        // A branch of the same company: another site, another switchboard.
        Address branch;
        if (r.percent(50)) {
          branch = street;
          branch.number = buildings[new_building(false)].number;
        } else {
          branch = g.new_address();
          branch.flat.clear();
        }
        Company other = c;
        other.telephone_digits = g.new_telephone_digits();
        add_company_site(other, branch, ++counts.households);
      }
    }
  };

  while (room()) {
    // Business streets come in turn with households until they hold their
    // share of the records.
    if (options.business_percent > 0 &&
        counts.business_records * 100 < lines.size() * static_cast<std::uint64_t>(options.business_percent)) {
      const std::size_t before = lines.size();
      add_business_street();
      counts.business_records += lines.size() - before;
      continue;
    }
    const Address a = g.new_address();
    const std::uint64_t household = ++counts.households;
    const Person p = g.new_person();
    if (r.percent(options.household_percent)) {
      // A second person of the household, sometimes written jointly first.
      Person partner = g.new_person(&p.surname);
      partner.company.clear();
      partner.company_id = 0;
      if (r.percent(40) && room()) {
        // The joint record is the household's, not either person's; it
        // names the two, whose clusters come next.
        const std::uint64_t joint = ++counts.people;
        add(g.write(p, a, true, &partner), joint, household, p, {joint + 1, joint + 2});
      }
      add_person(p, a, household);
      add_person(partner, a, household);
    } else {
      add_person(p, a, household);
    }
    if (r.percent(options.neighbour_percent) && room()) {
      // A neighbour: the same street a few doors away, sometimes a relative.
      Address next = a;
      next.number += 2;
      next.flat.clear();
      if (g.uk()) next.postcode.back() = next.postcode.back() == 'A' ? 'B' : 'A';
      const Person n = g.new_person(r.percent(30) ? &p.surname : nullptr);
      add_person(n, next, ++counts.households);
    }
  }

  // Shuffle so that duplicates do not stand together.
  std::vector<std::uint32_t> order(lines.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[r.below(i)]);

  records << csv_line(g.header()) << '\n';
  clusters << "Ref,Cluster,Household\n";
  if (entities) *entities << "Ref,Cluster,Family,Household,Company,Persons\n";
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t k = order[i];
    records << lines[k] << '\n';
    clusters << (i + 2) << ',' << cluster_of[k] << ',' << household_of[k] << '\n';
    if (entities)
      *entities << (i + 2) << ',' << cluster_of[k] << ',' << family_of[k] << ',' << household_of[k] << ','
                << company_of[k] << ',' << persons_of[k] << '\n';
  }
  counts.records = lines.size();
  return counts;
}

}  // namespace twinsift::bench
