/*
 * Builds the NAMES.DAT, NAMES2.DAT and SURNAMES.DAT records for one nationality from the source
 * lists. Builder loads each list in a fixed order into shared state. Single words become ranked
 * Candidate records, multi-word entries become Phrase objects, and context readings go to names2_.
 * Forename counts and classes collected first are consulted by later steps. resolve_phrases turns
 * phrases into NAMES2 readings on their first word. finish_names2 then removes duplicates and caps
 * the readings per neighbour key. Finally finish_names sorts candidates by 10-character key, tier
 * and weight, keeps one record per word class and flags keys that NAMES2 can decide.
 */
#include "name_words.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "source_lists.h"
#include "text_forms.h"

namespace refdata {
namespace {

namespace fs = std::filesystem;

// Order of readings within one key (lower first). Names share one tier and
// are ordered by frequency inside it.
enum Tier : int {
  // The lowest tier, used only for the address word ST, so STREET sorts ahead of the SAINT reading
  // that ST has at the name tier.
  kTierStreetFirst = -1,  // ST as STREET
  kTierExcluded = 0,
  kTierBusiness = 1,
  kTierJob = 2,
  kTierDepartment = 3,
  kTierTitle = 4,
  kTierQualification = 5,
  kTierName = 6,
  // Chosen in add_titles when the title's forename count reaches kForenameBeforeTitle, putting the
  // name tier 6 reading first.
  kTierLateTitle = 7,  // a title that is also a very common forename
  kTierNumber = 8,
  kTierAddress = 9,
  kTierCounty = 10,
  kTierState = 11,
  kTierCountry = 12,
  kTierHomeCountry = 13,
};

// A forename given to at least this many people reads as a forename before
// its title reading (EARL, but not MAJOR or PRINCE).
constexpr double kForenameBeforeTitle = 100000;
// Forenames: every name given at least this often (about 11,600 names) plus
// the whole English-names list.
constexpr double kMinForenameCount = 1000;
// Share of one sex above which a forename is that sex's.
constexpr double kSexShare = 0.9;
// Caps both the word classes kept per NAMES.DAT key and the NAMES2 readings per neighbour key.
// NAMES2 readings beyond the cap are counted in contexts_dropped.
constexpr std::size_t kMaxPerKey = 12;
// A nickname stands for a formal name only when it is much rarer than it:
// JACK (about 14% of JOHN) reads as JOHN, LEE (a name in its own right)
// does not read as ASHLEY.
constexpr double kNicknameShare = 0.25;
// A census surname written together (DESOUZA) gives a particle context when
// the rest is a forename or a surname at least this frequent.
constexpr double kMinParticleRestCount = 1000;
// A particle reads as a particle before the same word's other name readings.
constexpr double kParticleWeight = 1e12;
// Generational suffixes read before the title of the same word: SR is Senior
// far more often than Sister.
constexpr std::array<std::string_view, 1> kSuffixBeforeTitle = {"SR"};

// Welsh thoroughfare words stand before the street name ("Heol y Nant").
constexpr std::array<std::string_view, 7> kWelshTypes = {"HEOL", "FFORDD", "STRYD", "LON", "RHODFA", "CILGANT", "CLOS"};
// Single-word PO box words of secondary_units.tsv taken as address words;
// BFPO is a postcode, DX and FREEPOST are not followed by a box number.
constexpr std::array<std::string_view, 3> kBoxWordsLeftOut = {"BFPO", "DX", "FREEPOST"};

// One NAMES.DAT reading with its sort rank. finish_names orders by tier ascending, then by weight
// descending, so within the name tier the more frequent reading comes first.
struct Candidate {
  NamesRecord rec;
  int tier = 0;
  double weight = 0;
};

// A multi-word entry. words[0] becomes the NAMES2 word and words[1] its neighbour key. Any words
// after the second are not used.
struct Phrase {
  std::vector<std::string> words;  // key forms
  char word_class;
  char second_class;
  std::string code;
  std::string equivalent;
  std::string cased_first;
  int tier;
  bool place;  // a place may bring its first word into NAMES.DAT
  std::string origin;
};

// The indexed part of a key with trailing blanks stripped, so keys that differ only after the
// tenth character group together. "ABCDEFGHI J" gives "ABCDEFGHI".
std::string key10(std::string_view key) {
  std::string k(key.substr(0, kKeyWidth));
  while (!k.empty() && k.back() == ' ') k.pop_back();
  return k;
}

// Mirrors the refusal in put_key, so an unusable key is dropped here instead of stopping the run
// at formatting time.
bool usable_key(const std::string& key) { return !key.empty() && key.front() != ' '; }

bool is_single_word(const std::string& s) { return s.find(' ') == std::string::npos; }

// Equivalent names longer than the column stand for themselves instead.
std::string fit_equivalent(const std::string& equivalent, const std::string& word) {
  // Keeps the 25-character equivalent column from refusing the record. A longer phrase falls back
  // to the given word.
  return equivalent.size() <= 25 ? equivalent : word;
}

class Builder {
 public:
  Builder(fs::path sources, Nationality n) : dir_(std::move(sources)), nat_(n) {}

  // The order matters. word_forms feeds the titles and lists. Forenames must exist before
  // surnames, particles and titles check them. Surnames fill surname_order_ for the particle scan.
  // Phrases are resolved only once all candidates are known.
  NameFiles build() {
    load_word_forms();
    add_forenames();
    add_surnames();
    add_particles_and_saints();
    add_titles();
    add_qualifications();
    add_word_list("excluded_words.txt", 'E', "EE", kTierExcluded);
    add_word_list("business_words.txt", 'B', "BB", kTierBusiness);
    add_word_list("jobtitle_words.txt", 'J', "JJ", kTierJob);
    add_word_list("department_words.txt", 'D', "DD", kTierDepartment);
    add_numbers();
    add_address_words();
    if (nat_ == Nationality::kUK) add_counties();
    if (nat_ == Nationality::kUS) add_states();
    add_countries();
    resolve_phrases();
    NameFiles out;
    // NAMES2 is finished first because finish_names sets each record's neighbour flag from the
    // NAMES2 records that survive.
    out.names2 = finish_names2(out.contexts_dropped);
    out.names = finish_names(out.names2);
    out.surnames = std::move(surnames_);
    return out;
  }

 private:
  struct Forms {
    std::string equivalent, cased, style;
  };

  void add(Candidate c) {
    // Silently skips a blank-led or empty key. A missing equivalent defaults to the key itself.
    if (!usable_key(c.rec.key)) return;
    if (c.rec.equivalent.empty()) c.rec.equivalent = c.rec.key;
    candidates_.push_back(std::move(c));
  }

  // Adds the record and, for an abbreviation, the same record keyed with a
  // final full stop ("RD."), which the address splitter leaves on the word.
  void add_with_dot(Candidate c) {
    Candidate dotted = c;
    add(std::move(c));
    // Only adds the dotted key when it stays within the 10 indexed characters and is not already
    // dotted. "RD" also gets "RD.", while "RD." gets no "RD..".
    if (dotted.rec.key.size() < kKeyWidth && dotted.rec.key.back() != '.') {
      dotted.rec.key += '.';
      add(std::move(dotted));
    }
  }

  // Returns a pointer into forms_. It stays valid because forms_ is filled once, before any
  // lookup.
  const Forms* forms(const std::string& word) const {
    const auto it = forms_.find(word);
    return it == forms_.end() ? nullptr : &it->second;
  }

  void load_word_forms() {
    const auto t = Table::read_tsv(dir_ / "word_forms.tsv");
    // A word listed twice keeps the forms of its last row.
    for (std::size_t r = 0; r < t.rows(); ++r)
      forms_[t.at(r, "word")] = {t.at(r, "equivalent"), t.at(r, "cased"), t.at(r, "style")};
  }

  // ---- forenames --------------------------------------------------------
  void add_forenames() {
    struct Name {
      std::string shown;
      double male = 0, female = 0;
      bool en_male = false, en_female = false, listed_en = false;
    };
    std::map<std::string, Name> names;
    const auto ssa = Table::read_tsv(dir_ / "forenames.tsv");
    for (std::size_t r = 0; r < ssa.rows(); ++r) {
      // Counts are summed per upper-case name across rows, and each sex has its own total. The
      // displayed spelling is the first one seen.
      Name& n = names[ascii_upper(ssa.at(r, "name"))];
      if (n.shown.empty()) n.shown = ssa.at(r, "name");
      (ssa.at(r, "sex") == "M" ? n.male : n.female) += std::stod(ssa.at(r, "count"));
    }
    const auto en = Table::read_tsv(dir_ / "forenames_en.tsv");
    for (std::size_t r = 0; r < en.rows(); ++r) {
      Name& n = names[ascii_upper(en.at(r, "name"))];
      if (n.shown.empty()) n.shown = en.at(r, "name");
      n.listed_en = true;
      (en.at(r, "sex") == "M" ? n.en_male : n.en_female) = true;
    }
    auto class_of = [](const Name& n) {
      const double total = n.male + n.female;
      // From counts, 950 male and 50 female gives a 0.95 male share, so 'M'. 600 and 400 meets
      // neither 0.9 share, so 'N'. Names with no counts fall back to the English-list sex flags.
      if (total > 0) return n.male / total >= kSexShare ? 'M' : n.female / total >= kSexShare ? 'F' : 'N';
      return n.en_male && !n.en_female ? 'M' : n.en_female && !n.en_male ? 'F' : 'N';
    };
    for (const auto& [word, n] : names) {
      const double total = n.male + n.female;
      // Keeps a name given at least 1000 times, or any name in the English list even at a count of
      // 0.
      if (total < kMinForenameCount && !n.listed_en) continue;
      forename_class_[word] = class_of(n);
      forename_count_[word] = total;
      forename_shown_[word] = n.shown;
    }
    // Everyday nickname counts, kept for those added below.
    std::map<std::string, double> all_counts;
    // Holds every counted name, including those below the threshold, so a rare nickname's own
    // frequency is still known.
    for (const auto& [word, n] : names) all_counts[word] = n.male + n.female;

    // Nicknames: the most frequent formal name of a fitting sex that is more
    // frequent than the nickname (so JACK -> JOHN, but ROBERT never -> BILL).
    const auto nick = Table::read_tsv(dir_ / "nicknames.tsv");
    std::map<std::string, std::vector<std::string>> formals;
    for (std::size_t r = 0; r < nick.rows(); ++r)
      formals[ascii_upper(nick.at(r, "nickname"))].push_back(ascii_upper(nick.at(r, "formal")));
    std::map<std::string, std::string> equivalent;
    std::map<std::string, char> nick_class;
    for (auto& [nickname, list] : formals) {
      // Skips one-letter nicknames and any whose key form differs from the upper-case text, such
      // as ones containing punctuation.
      if (nickname.size() < 2 || key_form(nickname) != nickname) continue;
      const double own = all_counts.count(nickname) ? all_counts[nickname] : 0;
      const auto own_class = forename_class_.find(nickname);
      std::string best;
      double best_count = own;
      bool best_fits = false;
      // Sorting makes ties deterministic. With the strict greater-than below, the alphabetically
      // first formal wins among equal counts.
      std::sort(list.begin(), list.end());
      for (const auto& formal : list) {
        const auto fc = forename_class_.find(formal);
        if (fc == forename_class_.end()) continue;
        const double count = forename_count_[formal];
        // A formal name qualifies only when the nickname's count is under a quarter of it. JACK at
        // about 14% of JOHN passes; LEE against ASHLEY does not.
        if (own >= count * kNicknameShare) continue;
        // Sexes fit when the nickname has no forename class of its own, when either side is
        // neutral, or when both classes match.
        const bool fits = own_class == forename_class_.end() || own_class->second == 'N' || fc->second == 'N' ||
                          fc->second == own_class->second;
        // A fitting formal beats a non-fitting one whatever the counts. Between equals in fit, the
        // higher count wins.
        if ((fits && !best_fits) || (fits == best_fits && count > best_count)) {
          best = formal;
          best_count = count;
          best_fits = fits;
        }
      }
      // A nickname that is already a forename only takes a fitting formal. A nickname that is not
      // a forename accepts the best formal even if the sexes differ.
      if (best.empty() || (own_class != forename_class_.end() && !best_fits)) continue;
      equivalent[nickname] = best;
      // Nicknames that are not forenames borrow their formal's class. The loop below then enters
      // them in the forename maps so they get records too.
      if (own_class == forename_class_.end()) nick_class[nickname] = forename_class_[best];
    }
    for (const auto& [nickname, cls] : nick_class) {
      forename_class_[nickname] = cls;
      forename_count_[nickname] = all_counts.count(nickname) ? all_counts[nickname] : 0;
      forename_shown_[nickname] = capitalise(nickname);
    }
    for (const auto& [word, cls] : forename_class_) {
      const auto eq = equivalent.find(word);
      Candidate c;
      c.rec.word_class = cls;
      // A neutral forename's second class is 'E'; sexed names repeat their class.
      c.rec.second_class = cls == 'N' ? 'E' : cls;
      c.rec.key = key_form(word);
      c.rec.equivalent = eq == equivalent.end() ? word : eq->second;
      // "FN" marks a nickname that reads as another name, "FF" a forename standing for itself.
      c.rec.code = eq == equivalent.end() ? "FF" : "FN";
      c.rec.cased = capitalise(to_cp1252(forename_shown_[word]));
      c.rec.origin = eq == equivalent.end() ? "forenames.tsv" : "nicknames.tsv";
      c.tier = kTierName;
      // The weight is the total count, so more frequent forenames sort first within the name tier.
      c.weight = forename_count_[word];
      add(std::move(c));
    }
  }

  // ---- surnames ---------------------------------------------------------
  void add_surnames() {
    std::map<std::string, std::string> cased;
    const auto f = Table::read_tsv(dir_ / "surname_forms.tsv");
    for (std::size_t r = 0; r < f.rows(); ++r) cased[f.at(r, "name")] = f.at(r, "cased");

    const auto t = Table::read_tsv(dir_ / "surnames.tsv");
    for (std::size_t r = 0; r < t.rows(); ++r) {
      const std::string name = ascii_upper(t.at(r, "name"));
      const double count = std::stod(t.at(r, "count"));
      surname_count_[name] = count;
      // File order is kept because it fixes both the SURNAMES code rank and the order of particle
      // contexts.
      surname_order_.push_back(name);
      std::string shown;
      if (const auto it = cased.find(name); it != cased.end()) {
        shown = it->second;
      } else {
        shown = capitalise(name);
        // Only for names of 5 or more letters starting MC. The third letter is copied from the
        // upper-case name, giving the McDonald form.
        if (name.size() >= 5 && name.compare(0, 2, "MC") == 0) shown[2] = name[2];  // McDonald
      }
      Candidate c;
      c.rec.word_class = 'S';
      c.rec.key = key_form(name);
      c.rec.equivalent = name;
      c.rec.code = "SS";
      c.rec.cased = shown;
      c.rec.origin = "surnames.tsv";
      c.tier = kTierName;
      c.weight = count;
      // O'BRIEN as typed keys as "O BRIEN": give that spelling its own record.
      if (const std::string typed = key_form(upper(shown)); typed != c.rec.key) {
        Candidate apostrophe = c;
        apostrophe.rec.key = typed;
        add(std::move(apostrophe));
      }
      add(std::move(c));

      SurnamesRecord s;
      s.key = key_form(name);
      // The rank comes from the row position. Rows 0 to 999 get '1', rows up to 9999 get '2', and
      // later rows get '3', so row 1500 is '2'.
      s.code = r < 1000 ? '1' : r < 10000 ? '2' : '3';
      // Stores the part beyond the 10-character key. SCHWARZENEGGER keys as SCHWARZENE with text
      // GGER. A surname over 20 characters exceeds the text column and is refused at formatting.
      s.text = name.size() > kKeyWidth ? name.substr(kKeyWidth) : "";
      s.origin = "surnames.tsv";
      if (usable_key(s.key)) surnames_.push_back(std::move(s));
    }
  }

  // ---- surname particles and saints --------------------------------------
  void add_particles_and_saints() {
    const auto t = Table::read_tsv(dir_ / "surname_particles.tsv");
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> particles;
    for (std::size_t r = 0; r < t.rows(); ++r) {
      const std::string p = t.at(r, "particle");
      const std::string cased = t.at(r, "cased");
      const std::string code = t.at(r, "code");
      particles.push_back({p, {cased, code}});
      Candidate c;
      c.rec.word_class = 'S';
      c.rec.key = p;
      c.rec.equivalent = p;
      c.rec.code = code;
      c.rec.cased = cased;
      c.rec.origin = "surname_particles.tsv";
      c.tier = kTierName;
      // First among the name readings; it replaces the census record.
      c.weight = kParticleWeight;
      add(std::move(c));
      for (const auto& second : split(t.at(r, "compounds"), ',')) {
        if (second.empty()) continue;
        // Each listed compound gives the reading "particle second" on the particle word when the
        // next word is that second word.
        names2_.push_back({'S', p + " " + second, p, second, ' ', code, cased, "surname_particles.tsv"});
      }
    }
    // Census surnames written together that are a particle and a known name
    // (DESOUZA, VANHORN, MCDONALD): the particle before that name joins it.
    for (const auto& name : surname_order_) {
      for (const auto& [p, form] : particles) {
        // The rest must be at least 4 letters. DESOUZA with DE leaves SOUZA, which is 7 letters
        // against the required 2+4.
        if (name.size() < p.size() + 4 || name.compare(0, p.size(), p) != 0) continue;
        const std::string rest = name.substr(p.size());
        const auto sc = surname_count_.find(rest);
        // The rest qualifies as a census surname counted at least 1000 times, or as any kept
        // forename.
        if ((sc == surname_count_.end() || sc->second < kMinParticleRestCount) && !forename_class_.count(rest)) continue;
        names2_.push_back({'S', p, p, rest, ' ', form.second, form.first, "surnames.tsv"});
      }
    }
    // Saints: the compiled list and the second word of every town named
    // after a saint.
    std::set<std::string> saints;
    for (const auto& s : read_lines(dir_ / "saint_names.txt")) saints.insert(key_form(s));
    for (const auto& town : town_names()) {
      const auto w = words(key_form(ascii_upper(town)));
      // A town whose first word is ST, ST. or SAINT makes its second word a saint, so ST ALBANS
      // adds ALBANS.
      if (w.size() >= 2 && (w[0] == "ST" || w[0] == "ST." || w[0] == "SAINT")) saints.insert(w[1]);
    }
    for (const auto& s : saints) {
      if (s.empty()) continue;
      // Both spellings of the abbreviation become the NAMES2 word, so ST and ST. before a saint's
      // name each read as SAINT.
      names2_.push_back({'S', "SAINT", "ST", s, ' ', "SS", "St", "saint_names.txt"});
      names2_.push_back({'S', "SAINT", "ST.", s, ' ', "SS", "St.", "saint_names.txt"});
    }
    // ST and ST. also get plain SAINT records at the name tier with zero weight. The address ST at
    // tier -1 still sorts ahead of them.
    for (const char* st : {"ST", "ST."}) {
      Candidate c;
      c.rec.word_class = 'S';
      c.rec.key = st;
      c.rec.equivalent = "SAINT";
      c.rec.code = "SS";
      c.rec.cased = std::string_view(st) == "ST" ? "St" : "St.";
      c.rec.origin = "saint_names.txt";
      c.tier = kTierName;
      add(std::move(c));
    }
  }

  // UK town names come from both the towns list and the post towns of the district table, and US
  // names from the cities table. Duplicates are harmless because saints are collected in a set.
  std::vector<std::string> town_names() const {
    std::vector<std::string> out;
    if (nat_ == Nationality::kUK) {
      for (const auto& l : read_lines(dir_ / "uk_towns.txt")) out.push_back(l);
      const auto d = Table::read_tsv(dir_ / "uk_postcode_districts.tsv");
      for (std::size_t r = 0; r < d.rows(); ++r) out.push_back(d.at(r, "post_town"));
    } else {
      const auto c = Table::read_tsv(dir_ / "us_cities.tsv");
      for (std::size_t r = 0; r < c.rows(); ++r) out.push_back(c.at(r, "city"));
    }
    return out;
  }

  // ---- titles, qualifications, word lists ---------------------------------
  void add_titles() {
    const auto t = Table::read_tsv(dir_ / "titles.tsv");
    for (std::size_t r = 0; r < t.rows(); ++r) {
      const std::string title = t.at(r, "title");
      // An empty sex column gives 'E'; otherwise the first character is used.
      const char sex = t.at(r, "sex").empty() ? 'E' : t.at(r, "sex")[0];
      const Forms* f = forms(title);
      // word_forms.tsv may override the style, cased form and equivalent. A missing or empty entry
      // falls back to style "S", the capitalised title and the title itself.
      const std::string style = f && !f->style.empty() ? f->style : "S";
      const std::string cased = f && !f->cased.empty() ? f->cased : capitalise(title);
      const std::string equivalent = f && !f->equivalent.empty() ? f->equivalent : title;
      const auto w = words(title);
      // Multi-word titles do not become records. They become phrases read on their first word, and
      // the first word must already have a record of its own.
      if (w.size() > 1) {
        phrases_.push_back({w, 'P', sex, "P" + style, fit_equivalent(title, w[0]), capitalise(w[0]), kTierTitle, false,
                            "titles.tsv"});
        continue;
      }
      Candidate c;
      c.rec.word_class = 'P';
      c.rec.second_class = sex;
      c.rec.key = key_form(title);
      c.rec.equivalent = equivalent;
      c.rec.code = "P" + style;
      c.rec.cased = cased;
      c.rec.origin = "titles.tsv";
      const auto fc = forename_count_.find(title);
      // A title that is also a forename given at least 100000 times, such as EARL, drops to the
      // late tier so its name reading comes first.
      c.tier = fc != forename_count_.end() && fc->second >= kForenameBeforeTitle ? kTierLateTitle : kTierTitle;
      // Titles of up to 5 characters also get a dotted key through add_with_dot.
      if (title.size() <= 5) add_with_dot(std::move(c));
      else add(std::move(c));
    }
  }

  void add_qualifications() {
    static const std::map<std::string, std::string> kKinds = {
        {"generational", "QG"}, {"degree", "QD"}, {"honour", "QH"}, {"professional", "QR"},
        {"office", "QO"},       {"service", "QS"}, {"style", "QE"}};
    const auto t = Table::read_tsv(dir_ / "suffixes_qualifications.tsv");
    for (std::size_t r = 0; r < t.rows(); ++r) {
      const std::string word = t.at(r, "word");
      const auto kind = kKinds.find(t.at(r, "kind"));
      // An unknown kind stops the whole run rather than guessing a code.
      if (kind == kKinds.end()) throw SourceError("suffixes_qualifications.tsv: unknown kind '" + t.at(r, "kind") + "'");
      const Forms* f = forms(word);
      const auto w = words(word);
      if (w.size() > 1) {
        phrases_.push_back({w, 'Q', ' ', kind->second, fit_equivalent(word, w[0]), w[0], kTierQualification, false,
                            "suffixes_qualifications.tsv"});
        continue;
      }
      Candidate c;
      c.rec.word_class = 'Q';
      c.rec.key = key_form(word);
      c.rec.equivalent = f && !f->equivalent.empty() ? f->equivalent : word;
      c.rec.code = kind->second;
      // Post-nominal letters stay in capitals; a generational word is
      // capitalised unless it is a Roman numeral (III).
      const bool roman = word.find_first_not_of("IVX") == std::string::npos;
      const std::string plain = kind->second == "QG" && !roman ? capitalise(word) : word;
      c.rec.cased = f && !f->cased.empty() ? f->cased : plain;
      c.rec.origin = "suffixes_qualifications.tsv";
      c.tier = kTierQualification;
      if (std::find(kSuffixBeforeTitle.begin(), kSuffixBeforeTitle.end(), word) != kSuffixBeforeTitle.end())
        c.tier = kTierTitle - 1;
      // Only generational and style words get the dotted spelling; degree and other letters do
      // not.
      if (kind->second == "QG" || kind->second == "QE") add_with_dot(std::move(c));
      else add(std::move(c));
    }
  }

  // Acronyms stay in capitals: a word without vowels (PLC), or a short job
  // or department word (CEO, HR).
  std::string cased_list_word(const std::string& word, char cls) const {
    if (const Forms* f = forms(word); f && !f->cased.empty()) return f->cased;
    // Capitals are kept for a word with no vowel (PLC), for any word of 2 characters (HR), and for
    // 3-character words outside the business and excluded lists (CEO). A business word such as INC
    // becomes capitalised.
    if (!has_vowel(word) || word.size() <= 2 || (cls != 'B' && cls != 'E' && word.size() <= 3)) return word;
    return capitalise(word);
  }

  void add_word_list(const char* file, char cls, const char* code, int tier) {
    for (const auto& line : read_lines(dir_ / file)) {
      const std::string word = upper(line);
      const auto w = words(key_form(word));
      if (w.empty()) continue;
      // A line containing a space whose key form is a single word is dropped: it becomes neither a
      // phrase nor a record.
      if (w.size() > 1 || word.find(' ') != std::string::npos) {
        if (w.size() > 1)
          phrases_.push_back({w, cls, ' ', code, fit_equivalent(word, w[0]), cased_list_word(w[0], cls), tier, false, file});
        continue;
      }
      Candidate c;
      c.rec.word_class = cls;
      c.rec.key = key_form(word);
      c.rec.equivalent = word;
      c.rec.code = code;
      c.rec.cased = cased_list_word(word, cls);
      c.rec.origin = file;
      c.tier = tier;
      add(std::move(c));
    }
  }

  void add_numbers() {
    const auto t = Table::read_tsv(dir_ / "number_words.tsv");
    for (std::size_t r = 0; r < t.rows(); ++r) {
      Candidate c;
      c.rec.word_class = '0';
      c.rec.key = key_form(t.at(r, "word"));
      c.rec.equivalent = t.at(r, "value");
      // Ordinal words get "0O"; every other kind gets "0C". The equivalent is the numeric value
      // column.
      c.rec.code = t.at(r, "kind") == "ordinal" ? "0O" : "0C";
      c.rec.cased = capitalise(t.at(r, "word"));
      c.rec.origin = "number_words.tsv";
      c.tier = kTierNumber;
      add(std::move(c));
    }
  }

  // ---- address words ------------------------------------------------------
  void add_address_word(const std::string& word, const std::string& full, const std::string& code, const char* origin) {
    Candidate c;
    c.rec.word_class = 'A';
    c.rec.key = key_form(word);
    c.rec.equivalent = full;
    c.rec.code = code;
    // Words with a vowel, and vowel-less words of up to 2 letters, are capitalised. Longer
    // vowel-less words stay in capitals. Abbreviations ("AA") are always capitalised on the next
    // line.
    c.rec.cased = has_vowel(word) ? capitalise(word) : (word.size() <= 2 ? capitalise(word) : word);
    if (code == "AA") c.rec.cased = capitalise(word);
    c.rec.origin = origin;
    // ST alone gets the street-first tier, ahead of its saint readings.
    c.tier = c.rec.key == "ST" ? kTierStreetFirst : kTierAddress;
    if (code == "AA") add_with_dot(std::move(c));
    else add(std::move(c));
  }

  void add_address_words() {
    if (nat_ == Nationality::kUK) {
      const auto t = Table::read_tsv(dir_ / "street_types_uk.tsv");
      for (std::size_t r = 0; r < t.rows(); ++r) {
        const std::string word = t.at(r, "word");
        const bool welsh = std::find(kWelshTypes.begin(), kWelshTypes.end(), word) != kWelshTypes.end();
        // Welsh thoroughfare words are coded "AF" because they come before the street name. Other
        // types are "AT".
        add_address_word(word, word, welsh ? "AF" : "AT", "street_types_uk.tsv");
        std::vector<std::string> abbreviations = {t.at(r, "abbreviation")};
        for (const auto& a : split(t.at(r, "other_abbreviations"), ',')) abbreviations.push_back(a);
        for (const auto& a : abbreviations)
          if (!trim(a).empty()) add_address_word(trim(a), word, "AA", "street_types_uk.tsv");
      }
    } else {
      const auto t = Table::read_tsv(dir_ / "street_types_us.tsv");
      for (std::size_t r = 0; r < t.rows(); ++r) {
        const std::string variant = t.at(r, "variant");
        const std::string full = t.at(r, "full_name");
        // A US variant equal to its full name is the type itself ("AT"); any other variant is an
        // abbreviation ("AA").
        add_address_word(variant, full, variant == full ? "AT" : "AA", "street_types_us.tsv");
      }
    }
    const auto u = Table::read_tsv(dir_ / "secondary_units.tsv");
    for (std::size_t r = 0; r < u.rows(); ++r) {
      const std::string word = u.at(r, "word");
      // Only single-word entries of kind "box" are used, minus the three words left out above.
      if (u.at(r, "kind") != "box" || !is_single_word(word)) continue;
      if (std::find(kBoxWordsLeftOut.begin(), kBoxWordsLeftOut.end(), word) != kBoxWordsLeftOut.end()) continue;
      add_address_word(word, word, "AB", "secondary_units.tsv");
    }
  }

  // ---- places -------------------------------------------------------------
  // A place name: one word becomes a record, more words a phrase read through
  // NAMES2.DAT on the first word. Names with accents also get the key the
  // engine computes for the accented spelling.
  void add_place(const std::string& name_utf8, char cls, const std::string& code, const std::string& equivalent,
                 std::string cased, int tier, const char* origin) {
    const std::string word = ascii_upper(name_utf8);
    const auto w = words(key_form(word));
    if (w.empty()) return;
    // Multi-word places become phrases marked as places. resolve_phrases may then give the first
    // word a NAMES record of its own.
    if (w.size() > 1) {
      phrases_.push_back({w, cls, ' ', code, fit_equivalent(key_form(word), w[0]), capitalise(to_cp1252(w[0])), tier,
                          true, origin});
      return;
    }
    Candidate c;
    c.rec.word_class = cls;
    c.rec.key = key_form(word);
    // The equivalent defaults to the key and falls back to the key when over 25 characters.
    c.rec.equivalent = fit_equivalent(equivalent.empty() ? c.rec.key : equivalent, c.rec.key);
    c.rec.code = code;
    c.rec.cased = std::move(cased);
    c.rec.origin = origin;
    c.tier = tier;
    // The key the engine would compute from the CP1252 spelling. When it differs and is still one
    // word, an extra record lets accented input find the place.
    const std::string raw = key_form(upper(to_cp1252(name_utf8)));
    if (raw != c.rec.key && is_single_word(raw)) {
      Candidate accented = c;
      accented.rec.key = raw;
      add(std::move(accented));
    }
    add(std::move(c));
  }

  void add_counties() {
    for (const auto& county : read_lines(dir_ / "uk_counties.txt"))
      add_place(county, 'C', "CF", "", to_cp1252(county), kTierCounty, "uk_counties.txt");
    const auto t = Table::read_tsv(dir_ / "uk_county_abbreviations.tsv");
    for (std::size_t r = 0; r < t.rows(); ++r) {
      const std::string abbr = t.at(r, "abbreviation");
      // Abbreviations over 3 letters that contain a vowel are capitalised. Shorter ones, and those
      // without a vowel, stay in capitals.
      const std::string cased = has_vowel(abbr) && abbr.size() > 3 ? capitalise(abbr) : abbr;
      add_place(abbr, 'C', "CA", key_form(ascii_upper(t.at(r, "county"))), cased, kTierCounty,
                "uk_county_abbreviations.tsv");
    }
  }

  void add_states() {
    const auto t = Table::read_tsv(dir_ / "us_states.tsv");
    for (std::size_t r = 0; r < t.rows(); ++r) {
      const std::string name = t.at(r, "name");
      const std::string code = t.at(r, "abbreviation");
      // Codes must be exactly two letters because the state code fills the two-character code
      // column.
      if (code.size() != 2) throw SourceError("us_states.tsv: state code '" + code + "' is not two letters");
      const std::string full = key_form(ascii_upper(name));
      add_place(name, 'T', code, full, to_cp1252(name), kTierState, "us_states.tsv");
      // The two-letter code gets its own record, reading as the full state name.
      add_place(code, 'T', code, full, code, kTierState, "us_states.tsv");
      for (const auto& other : split(t.at(r, "other_forms"), ','))
        if (!trim(other).empty()) add_place(trim(other), 'T', code, full, to_cp1252(trim(other)), kTierState, "us_states.tsv");
    }
  }

  void add_countries() {
    const std::string home = nat_ == Nationality::kUK ? "GB" : "US";
    const auto t = Table::read_tsv(dir_ / "countries.tsv");
    for (std::size_t r = 0; r < t.rows(); ++r) {
      const std::string name = t.at(r, "name");
      const bool is_home = t.at(r, "alpha2") == home;
      // A name written entirely in capitals counts as an abbreviation. The code is the class
      // letter ('L' for the home country, 'O' otherwise) followed by 'A' or 'C'.
      const bool abbreviation = upper(name) == name;
      const char cls = is_home ? 'L' : 'O';
      const std::string code = std::string(1, cls) + (abbreviation ? 'A' : 'C');
      add_place(name, cls, code, "", to_cp1252(name), is_home ? kTierHomeCountry : kTierCountry, "countries.tsv");
    }
  }

  // ---- phrases ------------------------------------------------------------
  void resolve_phrases() {
    std::set<std::string> known;
    // Keys are compared on their indexed 10 characters, matching how NAMES.DAT groups them.
    for (const auto& c : candidates_) known.insert(key10(c.rec.key));
    for (const auto& p : phrases_) {
      const std::string& first = p.words[0];
      // The first word must fit the key column, must not start with a blank and must have at least
      // 2 characters.
      if (first.size() > kKeyWidth || !usable_key(first) || first.size() < 2) continue;
      if (!known.count(key10(first))) {
        // A non-place phrase whose first word has no record is dropped. A place instead adds its
        // first word as a record, once, with an empty equivalent that add fills with the key.
        if (!p.place) continue;
        Candidate c;
        c.rec.word_class = p.word_class;
        c.rec.key = first;
        c.rec.code = p.code;
        c.rec.cased = p.cased_first;
        c.rec.origin = p.origin;
        c.tier = p.tier;
        add(std::move(c));
        known.insert(key10(first));
      }
      names2_.push_back(
          {p.word_class, p.equivalent, first, p.words[1], p.second_class, p.code, p.cased_first, p.origin});
    }
  }

  std::vector<Names2Record> finish_names2(std::size_t& dropped) {
    // One reading per word and neighbour; the first added wins (compounds and
    // saints come before census-derived particles and phrases).
    std::vector<Names2Record> out;
    std::set<std::pair<std::string, std::string>> seen;
    std::map<std::string, std::size_t> per_key;
    for (auto& r : names2_) {
      // NAMES2 words over 10 characters are dropped here; the formatter would refuse them.
      if (r.word.size() > kKeyWidth || !usable_key(r.neighbour)) continue;
      // The first reading added for a word and neighbour key wins, so the insertion order of
      // names2_ decides among duplicates.
      if (!seen.insert({r.word, key10(r.neighbour)}).second) continue;
      // Counting happens after deduplication. The 13th distinct reading for one neighbour key and
      // every one after it is dropped and counted.
      if (++per_key[key10(r.neighbour)] > kMaxPerKey) {
        ++dropped;
        continue;
      }
      out.push_back(std::move(r));
    }
    // Groups the readings by the neighbour key the file is indexed on. The stable sort keeps
    // insertion order for equal pairs.
    std::stable_sort(out.begin(), out.end(), [](const Names2Record& a, const Names2Record& b) {
      return std::pair(key10(a.neighbour), a.word) < std::pair(key10(b.neighbour), b.word);
    });
    return out;
  }

  std::vector<NamesRecord> finish_names(const std::vector<Names2Record>& names2) {
    std::set<std::string> decided_by_neighbour;
    // Every word with a surviving context reading gets the 'T' flag in NAMES.DAT.
    for (const auto& r : names2) decided_by_neighbour.insert(key10(r.word));
    // Order within a key: tier ascending, weight descending, then class and full key, so the
    // result does not depend on insertion order.
    std::stable_sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
      const std::string ka = key10(a.rec.key), kb = key10(b.rec.key);
      if (ka != kb) return ka < kb;
      if (a.tier != b.tier) return a.tier < b.tier;
      if (a.weight != b.weight) return a.weight > b.weight;
      if (a.rec.word_class != b.rec.word_class) return a.rec.word_class < b.rec.word_class;
      return a.rec.key < b.rec.key;
    });
    std::vector<NamesRecord> out;
    std::string group;
    std::set<char> classes;
    for (auto& c : candidates_) {
      const std::string k = key10(c.rec.key);
      if (k != group) {
        group = k;
        classes.clear();
      }
      // Only the best-ranked candidate of each word class is kept per key, so NAMES2-free
      // duplicates such as a second surname reading vanish. At most 12 classes survive.
      if (!classes.insert(c.rec.word_class).second || classes.size() > kMaxPerKey) continue;
      c.rec.neighbour = decided_by_neighbour.count(k) > 0;
      out.push_back(std::move(c.rec));
    }
    return out;
  }

  fs::path dir_;
  Nationality nat_;
  std::map<std::string, Forms> forms_;
  // Filled by add_forenames and read by the nickname, title and particle steps, so add_forenames
  // must run before them.
  std::map<std::string, char> forename_class_;
  std::map<std::string, double> forename_count_;
  std::map<std::string, std::string> forename_shown_;
  std::unordered_map<std::string, double> surname_count_;
  std::vector<std::string> surname_order_;
  std::vector<Candidate> candidates_;
  std::vector<Phrase> phrases_;
  // Insertion order matters, because finish_names2 keeps the first reading of each word and
  // neighbour pair.
  std::vector<Names2Record> names2_;
  std::vector<SurnamesRecord> surnames_;
};

}  // namespace

// Each call builds a fresh Builder, so no state is shared between the two nationalities.
NameFiles build_name_files(const fs::path& sources, Nationality nationality) {
  return Builder(sources, nationality).build();
}

}  // namespace refdata
