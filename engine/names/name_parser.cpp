/*
 * Splits a person's name held in a NameBlock into its parts and keys. It reads either one
 * free-text Addressee line (with Prefix, Qualification and Suffix) or separately supplied Prefix,
 * Forenames, Initials and Surname fields. Parser::run builds a Line of words and classifies each
 * against the reference tables. In addressee mode it may settle the whole line as a company, job
 * title, department or non-name text and stop there. Otherwise it joins hyphenated words and gives
 * each word a one-letter role for person 1 or 2, then writes fields, keys, sexes, default titles
 * and word positions in that order. The steps share line_ and code_, and each reads what the
 * earlier ones wrote.
 */
#include "names/name_parser.h"

#include <array>
#include <cstring>
#include <string_view>

#include "names/word_classifier.h"
#include "names/word_splitter.h"
#include "refdata/reference_data.h"

namespace lorvex {
namespace {

// Words that open a surname of more than one word. A fused particle is
// written together with the rest in the key surname (MAC DONALD keys as
// MACDONALD, as the name is most often spelled); the others stay in front
// of it as the surname prefix (DE LA FONTAINE keys as FONTAINE after "DE LA ").
struct SurnameParticle {
  std::string_view word;
  bool fused;
};
// Matched by exact comparison with an upper-cased word, so punctuation must already be split off
// ("ST." is not found).
constexpr std::array<SurnameParticle, 25> kSurnameParticles{{
    {"MAC", true},  {"MC", true},    {"ST", true},   {"SAINT", true}, {"DE", false},  {"DA", false},
    {"DI", false},  {"DU", false},   {"DEL", false}, {"DELLA", false}, {"DELLE", false}, {"DES", false},
    {"DOS", false}, {"DAS", false},  {"LA", false},  {"LE", false},   {"VAN", false}, {"VON", false},
    {"DER", false}, {"DEN", false},  {"TER", false}, {"TEN", false},  {"AP", false},  {"BIN", false},
    {"VANDER", false},
}};

// Generational suffixes: a trailing one goes to Suffix rather than Qualification.
constexpr std::array<std::string_view, 10> kGenerationalSuffixes{
    {"JR", "JNR", "JUNIOR", "SR", "SNR", "SENIOR", "II", "III", "IV", "V"}};

// Linear scan returning a pointer into the static table, valid for the whole program, or nullptr
// when the word is no particle.
const SurnameParticle* find_particle(std::string_view upper) {
  for (const auto& p : kSurnameParticles)
    if (p.word == upper) return &p;
  return nullptr;
}

// Also exact matching on upper-cased text, so a lone trailing "V" or "II" is taken as a suffix
// too.
bool is_generational(std::string_view upper) {
  for (auto s : kGenerationalSuffixes)
    if (s == upper) return true;
  return false;
}

// A NUL character is never a member of the set.
bool in(std::string_view set, char c) { return c != '\0' && set.find(c) != std::string_view::npos; }

// Y counts as a vowel, so "LYNN" is not treated as spelled initials or a qualification.
bool has_vowel(std::string_view upper) {
  for (char c : upper)
    if (in("AEIOUY", c)) return true;
  return false;
}

// Expects upper-cased text: any lower-case letter, digit or mark gives false, and so does the
// empty string.
bool all_letters(std::string_view upper) {
  for (char c : upper)
    if (c < 'A' || c > 'Z') return false;
  return !upper.empty();
}

// Only letters decide: "O'NEIL" is all caps, "O'Neil" is not, and "123" is not, because it has no
// capital at all.
bool is_all_caps(std::string_view text) {
  bool caps = false;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') return false;
    caps |= c >= 'A' && c <= 'Z';
  }
  return caps;
}

// Roles of person 1 and person 2.
struct Roles {
  // Role letters for forename, first initial, later initials, surname words before the last, and
  // last surname word; index 0 is person 1 (f i j r s), index 1 is person 2 (g k l t u), and
  // write_fields and write_keys map the letters back to fields.
  char forename, initial, next_initial, surname_part, surname;
};
constexpr Roles kRoles[2] = {{'f', 'i', 'j', 'r', 's'}, {'g', 'k', 'l', 't', 'u'}};

bool is_forename_role(char r) { return r == 'f' || r == 'g'; }

// Words past kMaxWords are never stored, and text holds the fields joined by single blanks, capped
// at 255 characters and always NUL-terminated; word offsets point into it.
struct Line {
  std::array<NameWord, kMaxWords> w;
  std::size_t n = 0;
  int amp = -1;  // the first joining word outside parentheses
  char text[256];
  std::size_t text_size = 0;

  void append_text(std::string_view s) {
    // The blank goes only between fields, never before the first, and characters that do not fit
    // are dropped without notice.
    if (text_size > 0 && text_size < sizeof text - 1) text[text_size++] = ' ';
    for (char c : s)
      if (text_size < sizeof text - 1) text[text_size++] = c;
    text[text_size] = '\0';
  }
};

// The words of `field`, appended to the line with `role` fixed (' ' for none).
void add_field(Line& line, std::string_view field, char role, std::string_view separators) {
  // A blank field adds neither words nor a separating blank.
  if (trim_right(field).empty()) return;
  // Offset of the field's first character in Line::text, counting the blank append_text is about
  // to insert: after "Mr" (size 2) the next field starts at 3.
  const std::size_t base = line.text_size == 0 ? 0 : line.text_size + 1;
  line.append_text(field);
  WordList words;
  split_words(field, separators, "()[]{}&+-", words);
  // The word cap counts across the whole line, so a long Prefix can crowd out Surname words.
  for (std::size_t i = 0; i < words.count && line.n < kMaxWords; ++i) {
    NameWord& w = line.w[line.n++];
    // Each slot is reset first, so no flag or class from an earlier use of the slot carries over.
    w = NameWord{};
    set_word_text(w, words.words[i].text.view());
    w.offset = static_cast<std::uint16_t>(base + words.words[i].offset);
    w.ended_by = words.words[i].ended_by;
    w.source_role = role;
  }
}

// Role 'x' marks a dropped word and '-' a word absorbed into a hyphen join; neither takes part in
// classing or role assignment.
bool active(const NameWord& w) { return w.role != 'x' && w.role != '-'; }

// Holds the block, settings and tables by reference for one parse. The private steps are meant to
// run in the order run calls them, since each reads the cls and role letters the earlier ones set.
class Parser {
 public:
  Parser(NameBlock& b, EntryMode mode, const GenerationSettings& s, ReferenceData& t)
      : b_(b), mode_(mode), s_(s), t_(t) {
    // A NUL delimiter setting means blank, and a blank delimiter adds nothing to the separators.
    const char d = s.name_delimiter == '\0' ? ' ' : s.name_delimiter;
    delimiter_ = d;
    std::size_t k = 0;
    for (char c : std::string_view(".,;:\"")) separators_[k++] = c;
    // The fixed separators are . , ; : and the double quote. A non-blank delimiter not already
    // among them is appended: '/' gives six separators plus the terminator, which fits
    // separators_[8].
    if (d != ' ' && std::string_view(separators_, k).find(d) == std::string_view::npos) separators_[k++] = d;
    separators_[k] = '\0';
    separator_count_ = k;
  }

  NameLineClass run(const SuppliedFields& supplied);

 private:
  std::string_view separators() const { return {separators_, separator_count_}; }
  void build_words();
  void classify_all();
  void drop_excluded();
  void join_hyphens();
  bool name_shape_exception() const;
  void copy_to_non_name_text();
  void assign_addressee_roles();
  void assign_parts_roles();
  void assign_person(const int* idx, int m, int person, bool want_surname);
  bool has_own_surname(const int* idx, int m) const;
  void write_fields();
  void write_keys();
  void decide_sexes();
  void default_prefixes();
  void word_positions();
  std::string_view key_form(const NameWord& w) const {
    // The table equivalent is used only when the setting asks for it and the word has one;
    // otherwise it is the upper-cased text.
    return s_.use_equiv_name && !w.equivalent.empty() ? w.equivalent.view() : w.upper.view();
  }

  NameBlock& b_;
  EntryMode mode_;
  const GenerationSettings& s_;
  ReferenceData& t_;
  char delimiter_;
  char separators_[8];
  std::size_t separator_count_;
  Line line_;
  // Sex codes per person from sex_code (0 male, 1 female, 2 only E, 3 both, 4 none). decide_sexes
  // writes them and default_prefixes reads them, and 4 stands until then.
  int code_[2] = {4, 4};
};

void Parser::build_words() {
  Line& l = line_;
  l.n = 0;
  l.text_size = 0;
  l.text[0] = '\0';
  // In addressee mode Prefix and Addressee words get no fixed role and are sorted out later, while
  // Qualification and Suffix words keep 'q' and 'z'. In parts mode each field fixes its role. The
  // call order sets the order of words and text.
  if (mode_ == EntryMode::kAddressee) {
    add_field(l, b_.Prefix.view(), ' ', separators());
    add_field(l, b_.Addressee.view(), ' ', separators());
    add_field(l, b_.Qualification.view(), 'q', separators());
    add_field(l, b_.Suffix.view(), 'z', separators());
  } else {
    add_field(l, b_.Prefix.view(), 'p', separators());
    add_field(l, b_.Forenames.view(), 'f', separators());
    add_field(l, b_.Initials.view(), 'i', separators());
    add_field(l, b_.Surname.view(), 's', separators());
  }
}

// Walks the words left to right, classifying each and tracking parenthesis depth. A word already
// marked '>' continues the phrase matched by the word before it, so it is not classed again and
// only gets its depth.
void Parser::classify_all() {
  Line& l = line_;
  int depth = 0;
  for (std::size_t i = 0; i < l.n; ++i) {
    NameWord& w = l.w[i];
    if (w.cls == '>') {
      w.paren_depth = static_cast<std::int8_t>(depth);
      continue;
    }
    std::string_view allowed;
    // In parts mode a word may only take classes fitting its field: titles in Prefix, M/F/N in
    // Forenames, S in Surname, and any class in Initials.
    if (mode_ == EntryMode::kParts) {
      switch (w.source_role) {
        case 'p': allowed = "P"; break;
        case 'f': allowed = "MFN"; break;
        case 's': allowed = "S"; break;
        default: break;
      }
    }
    const NameWord* next = i + 1 < l.n ? &l.w[i + 1] : nullptr;
    // A phrase may not span two fields, so the following word is offered only when it comes from
    // the same field.
    if (next != nullptr && next->source_role != w.source_role) next = nullptr;
    // A true result means the word matched a two-word phrase with the next one, which becomes its
    // found continuation.
    if (classify_word(w, next, allowed, mode_ == EntryMode::kAddressee, t_)) {
      NameWord& c = l.w[i + 1];
      c.cls = '>';
      c.found = true;
    }
    // An opening bracket gets the depth after the increment and a closing one the depth before the
    // decrement, so both carry the depth they enclose: "A ( B ) C" gives 0 1 1 1 0.
    if (w.cls == '(') ++depth;
    w.paren_depth = static_cast<std::int8_t>(depth);
    if (w.cls == ')' && depth > 0) --depth;
    // Only joining words from free-text fields count, and only the first one outside parentheses
    // becomes amp; later ones keep no special role. In parts mode every one is dropped.
    if (w.cls == '&' && w.source_role == ' ') {
      if (depth > 0 || mode_ == EntryMode::kParts)
        w.role = 'x';  // a joining word in parentheses joins nobody
      else if (l.amp < 0)
        l.amp = static_cast<int>(i);
    }
  }
}

// Any 'E' word sets excluded_word. Only with DropExcludedWords does it become 'e' and drop out,
// taking the continuation word right after it along.
void Parser::drop_excluded() {
  for (std::size_t i = 0; i < line_.n; ++i) {
    NameWord& w = line_.w[i];
    if (w.cls == 'E') {
      b_.excluded_word = true;
      if (s_.DropExcludedWords) {
        w.cls = 'e';
        w.role = 'x';
      }
    } else if (w.cls == '>' && i > 0 && line_.w[i - 1].cls == 'e') {
      w.role = 'x';  // the rest of an excluded phrase
    }
  }
}

// For each run of unassigned hyphen words, looks at the last live non-hyphen word before it and
// the first word after it. If the word after is excluded or dropped, the hyphens go with it. If
// the two can be joined, the first absorbs the second as "SMITH-JONES" and the hyphens and second
// word get role '-'.
void Parser::join_hyphens() {
  Line& l = line_;
  int last_word = -1;
  for (std::size_t i = 0; i < l.n; ++i) {
    NameWord& w = l.w[i];
    if (w.cls != '-' || w.role != ' ') {
      // Absorbed words are never recorded here, so "A - B - C" joins B and then C into A.
      if (w.role != '-' && w.role != 'x' && w.cls != '-') last_word = static_cast<int>(i);
      continue;
    }
    std::size_t j = i;
    while (j < l.n && l.w[j].cls == '-') ++j;
    NameWord* next = j < l.n ? &l.w[j] : nullptr;
    NameWord* prev = last_word >= 0 ? &l.w[static_cast<std::size_t>(last_word)] : nullptr;
    if (next != nullptr && (next->cls == 'e' || next->role == 'x')) {
      for (std::size_t k = i; k < j; ++k) {
        l.w[k].cls = next->cls;
        l.w[k].role = 'x';
      }
      i = j - 1;
      continue;
    }
    // Joining needs both words from the same field, a first word longer than one character and
    // neither a title nor prefix-flagged, and a following word that is no bracket or joining word.
    // In parts mode both must also share cls2.
    const bool joinable = prev != nullptr && next != nullptr && next->cls != '(' && next->cls != ')' &&
                          next->cls != '&' && prev->cls != 'P' && !prev->prefix_flag && prev->length > 1 &&
                          prev->source_role == next->source_role &&
                          (mode_ == EntryMode::kAddressee || prev->cls2 == next->cls2);
    if (!joinable) {
      // In parts mode the hyphen stays in its field and is written glued.
      if (mode_ == EntryMode::kAddressee)
        for (std::size_t k = i; k < j; ++k) l.w[k].role = 'x';
      i = j - 1;
      continue;
    }
    // Set only at the first join, so it keeps the length of the original first part.
    if (!prev->joined) prev->first_part_length = static_cast<std::uint8_t>(prev->upper.size());
    // Joined text and upper forms are cut at 100 characters and the cased form at 30.
    char text[101], upper[101], cased[31];
    const auto glue = [](char* out, std::size_t room, std::string_view a, std::string_view c) {
      std::size_t n = 0;
      for (char ch : a)
        if (n < room) out[n++] = ch;
      if (n < room) out[n++] = '-';
      for (char ch : c)
        if (n < room) out[n++] = ch;
      out[n] = '\0';
      return std::string_view(out, n);
    };
    // A cased form is joined only when both words have one; otherwise it is cleared and writers
    // fall back to the plain text.
    const bool both_cased = !prev->cased.empty() && !next->cased.empty();
    const std::string_view joined_cased = both_cased ? glue(cased, 30, prev->cased.view(), next->cased.view()) : "";
    prev->text.assign(glue(text, 100, prev->text.view(), next->text.view()));
    prev->upper.assign(glue(upper, 100, prev->upper.view(), next->upper.view()));
    prev->cased.assign(joined_cased);
    // The equivalent belonged to the first part alone, so it is dropped.
    prev->equivalent.clear();
    prev->joined = true;
    set_word_text(*prev, prev->text.view());
    // Covers the hyphens and the absorbed word itself (k <= j).
    for (std::size_t k = i; k <= j; ++k) l.w[k].role = '-';
    i = j;
  }
}

// Looks at the classes of live words. It is true when the line still reads as a person despite
// business or job words: exactly two words starting with a title or M/F/N class, or a 'J' class
// word second or third just after such a word. "PJ..." is true and "SJ" is false.
bool Parser::name_shape_exception() const {
  char p[kMaxWords];
  std::size_t n = 0;
  for (std::size_t i = 0; i < line_.n; ++i)
    if (active(line_.w[i])) p[n++] = line_.w[i].cls;
  const auto person = [](char c) { return c == 'P' || c == 'F' || c == 'M'; };
  if (n == 2 && person(p[0])) return true;
  if (n >= 2 && p[1] == 'J' && person(p[0])) return true;
  if (n >= 3 && p[2] == 'J' && (person(p[0]) || person(p[1]))) return true;
  return false;
}

// Joins the text of every word, dropped ones included, with single blanks, up to 99 characters.
void Parser::copy_to_non_name_text() {
  char buf[100];
  std::size_t size = 0;
  for (std::size_t i = 0; i < line_.n; ++i) {
    const std::string_view t = line_.w[i].text.view();
    if (size > 0 && size < 99) buf[size++] = ' ';
    for (char c : t)
      if (size < 99) buf[size++] = c;
  }
  b_.non_name_text.assign(std::string_view(buf, size));
}

// Decides whether one side of a joint name carries its own surname, skipping titles, brackets,
// fixed-field words and leading continuations. A name word ended by the delimiter before the
// side's end means surname-first order. Otherwise the last name word counts as a surname when it
// ends a phrase, or is longer than one character and not of class M, F, N or I. "John" gives
// false, "Smith" true.
bool Parser::has_own_surname(const int* idx, int m) const {
  int names[kMaxWords];
  int k = 0;
  for (int i = 0; i < m; ++i) {
    const NameWord& w = line_.w[static_cast<std::size_t>(idx[i])];
    if (w.cls == 'P' || w.cls == '(' || w.cls == ')' || w.source_role != ' ') continue;
    if (w.cls == '>' && k == 0) continue;
    if (w.ended_by == delimiter_ && i + 1 < m) return true;  // "Smith, John & ..."
    names[k++] = idx[i];
  }
  if (k == 0) return false;
  const NameWord& last = line_.w[static_cast<std::size_t>(names[k - 1])];
  if (last.cls == '>') return true;
  return !in("MFNI", last.cls) && last.length > 1;
}

// Gives role letters to the words idx[0..m) as person `person`. It drops brackets and bare joining
// words and keeps q/z field roles. Then it takes leading titles, trailing qualifications and
// suffixes, the surname, and last the forenames and initials in between.
void Parser::assign_person(const int* idx, int m, int person, bool want_surname) {
  Line& l = line_;
  const Roles& roles = kRoles[person];
  int s[kMaxWords];
  int n = 0;
  for (int i = 0; i < m; ++i) {
    NameWord& w = l.w[static_cast<std::size_t>(idx[i])];
    if (w.cls == '(' || w.cls == ')') {
      w.role = 'x';
      continue;
    }
    if (w.cls == '&' && w.role != 'p') {
      w.role = 'x';
      continue;
    }
    if (w.source_role == 'q' || w.source_role == 'z') {
      w.role = w.source_role;
      continue;
    }
    s[n++] = idx[i];
  }
  const auto W = [&](int k) -> NameWord& { return l.w[static_cast<std::size_t>(s[k])]; };
  // Leading titles (a joint "Mr & Mrs" arrives with its "&" already a prefix).
  int k = 0;
  // A leading title run covers title-class words, words already made prefixes (a joint "&") and
  // continuations of a title.
  while (k < n && (W(k).cls == 'P' || W(k).role == 'p' || (W(k).cls == '>' && k > 0 && W(k - 1).role == 'p'))) {
    // A title given in Prefix and again in Addressee is written once.
    const bool repeated = k > 0 && W(k).cls == 'P' && W(k).upper.view() == W(k - 1).upper.view();
    W(k).role = repeated ? 'x' : 'p';
    ++k;
  }
  // Titles alone: a last one of two or more is the surname ("Dr Major"),
  // but not under a joint title ("Mr & Mrs" alone names nobody).
  bool joint_title = false;
  for (int j = 0; j < k; ++j) joint_title |= W(j).cls == '&';
  // "Dr Major": k is 2 and equals n, so k drops to 1 and "Major" goes back to ' ' to be picked as
  // the surname below.
  if (k == n && n >= 2 && want_surname && W(n - 1).cls == 'P' && !joint_title) --k, W(k).role = ' ';
  // Words after the name proper, from the end.
  int e = n - 1;
  // Walks back from the end over bracketed words (when the name is not itself bracketed),
  // qualifications, generational suffixes and vowelless unknown words. It stops at k, so at least
  // W(k) is left for the name.
  while (e > k) {
    NameWord& w = W(e);
    if (w.paren_depth > 0 && W(k).paren_depth == 0) {
      w.role = 'b';
    } else if (w.cls == 'Q' || is_generational(w.upper.view())) {
      w.role = is_generational(w.upper.view()) ? 'z' : 'q';
    } else if (!w.found && w.length >= 2 && all_letters(w.upper.view()) && !has_vowel(w.upper.view()) &&
               !t_.surnames().lookup(w.upper.view())) {
      w.role = 'q';  // "FRCS", "BSc": no name has no vowel and is no known surname
    } else {
      break;
    }
    --e;
  }
  // The surname.
  int first = -1, last = -1;
  // The surname rules come in order: a delimiter or comma before e makes k..j the surname; with
  // consider_casing, an all-caps first word with no other all-caps word of two or more characters
  // after it is the surname; otherwise it is the last word, extended left over continuations and
  // particles.
  if (want_surname && e >= k) {
    for (int j = k; j < e; ++j)
      if (W(j).ended_by == delimiter_ || W(j).ended_by == ',') {
        first = k, last = j;  // "Smith, John"
        break;
      }
    if (first < 0 && s_.consider_casing && k < e && is_all_caps(W(k).text.view()) && W(k).length > 1 &&
        W(k).cls != 'P') {
      bool mixed_after = true;
      for (int j = k + 1; j <= e; ++j)
        if (W(j).length > 1 && is_all_caps(W(j).text.view())) mixed_after = false;
      if (mixed_after) first = k, last = k;  // "SMITH John"
    }
    // "Jean de la Fontaine": first starts at Fontaine, then "la" and "de" are particles, so the
    // surname spans de..Fontaine.
    if (first < 0) {
      bool letters_only = true;
      for (int j = k; j <= e; ++j) letters_only &= W(j).length <= 1;
      // Single letters only, with no title before them ("J R"), give no surname, and all become
      // initials.
      if (!(letters_only && k == 0)) {
        last = e;
        first = e;
        for (;;) {
          if (first > k && W(first).cls == '>')
            --first;
          else if (first > k && find_particle(W(first - 1).upper.view()) != nullptr)
            --first;
          else
            break;
        }
      }
    }
    if (first >= 0) {
      while (last + 1 <= e && W(last + 1).cls == '>') ++last;
      // Only the last surname word gets the surname role and the others get surname_part, which
      // write_keys treats differently.
      for (int j = first; j <= last; ++j) W(j).role = j == last ? roles.surname : roles.surname_part;
    }
  }
  // Forenames, initials and titles between.
  bool had_initial = false;
  for (int j = k; j < n; ++j) {
    NameWord& w = W(j);
    if (w.role != ' ') continue;
    if (j > e) {
      w.role = 'b';
      continue;
    }
    // A continuation takes its phrase head's role.
    if (w.cls == '>' && j > 0) {
      w.role = W(j - 1).role;
      continue;
    }
    if (w.cls == 'P' && (s_.scan_name_for_prefix || (first >= 0 && j > last))) {
      w.role = 'p';  // "Smith, Mr John"
      continue;
    }
    // With names_contain_vowels, an unknown vowelless all-letter word of 2 to 5 letters ("JRR") is
    // spelled initials, one per letter.
    const bool spelled = s_.names_contain_vowels && !w.found && w.length >= 2 && w.length <= 5 &&
                         all_letters(w.upper.view()) && !has_vowel(w.upper.view());
    if (w.length == 1 || w.cls == 'I' || spelled) {
      w.spelled_initials = spelled;
      w.role = had_initial ? roles.next_initial : roles.initial;
      had_initial = true;
    } else {
      w.role = roles.forename;
    }
  }
}

void Parser::assign_addressee_roles() {
  Line& l = line_;
  int a[kMaxWords], bseg[kMaxWords];
  int na = 0, nb = 0;
  for (std::size_t i = 0; i < l.n; ++i) {
    if (!active(l.w[i]) || static_cast<int>(i) == l.amp) continue;
    if (l.amp < 0 || static_cast<int>(i) < l.amp || l.w[i].source_role != ' ')
      (l.amp >= 0 && static_cast<int>(i) > l.amp ? bseg[nb++] : a[na++]) = static_cast<int>(i);
    else
      bseg[nb++] = static_cast<int>(i);
  }
  if (l.amp < 0) {
    assign_person(a, na, 0, true);
    return;
  }
  NameWord& amp = l.w[static_cast<std::size_t>(l.amp)];
  bool titles_only = na > 0;
  for (int i = 0; i < na; ++i) {
    const NameWord& w = l.w[static_cast<std::size_t>(a[i])];
    titles_only &= w.cls == 'P' || (w.cls == '>' && i > 0);
  }
  int names_b = 0;
  for (int i = 0; i < nb; ++i) names_b += l.w[static_cast<std::size_t>(bseg[i])].source_role == ' ' ? 1 : 0;
  if (na == 0) {
    amp.role = 'x';
    assign_person(bseg, nb, 0, true);
  } else if (names_b == 0) {
    amp.role = 'b';
    for (int i = 0; i < nb; ++i) a[na++] = bseg[i];
    assign_person(a, na, 0, true);
  } else if (titles_only) {
    // "Mr & Mrs J Smith": one name under a joint title.
    int all[kMaxWords];
    int m = 0;
    for (int i = 0; i < na; ++i) all[m++] = a[i];
    amp.role = 'p';
    all[m++] = l.amp;
    for (int i = 0; i < nb; ++i) all[m++] = bseg[i];
    assign_person(all, m, 0, true);
  } else {
    const bool a_surname = has_own_surname(a, na);
    int names[kMaxWords];
    int k = 0;
    for (int i = 0; i < nb; ++i) {
      const NameWord& w = l.w[static_cast<std::size_t>(bseg[i])];
      if (w.cls != 'P' && w.cls != '(' && w.cls != ')' && w.source_role == ' ') names[k++] = bseg[i];
    }
    bool b_surname = has_own_surname(bseg, nb);
    // "John & Mary Smith": John has no own surname, and the second side ends in a non-initial word
    // after another name, so Smith goes to person 2 and is copied to person 1 by write_fields.
    if (!a_surname && k >= 2 && l.w[static_cast<std::size_t>(names[k - 1])].cls != 'I') b_surname = true;
    assign_person(a, na, 0, a_surname);
    amp.role = '&';
    assign_person(bseg, nb, 1, b_surname);
    b_.second_person = true;
  }
}

void Parser::assign_parts_roles() {
  Line& l = line_;
  bool had_initial = false;
  int last_surname = -1;
  for (std::size_t i = 0; i < l.n; ++i) {
    NameWord& w = l.w[i];
    if (w.role == '-' || w.role == 'x') continue;
    switch (w.source_role) {
      case 'p': w.role = 'p'; break;
      case 'f': w.role = 'f'; break;
      case 'i':
        // "JRR" in Initials is three initials, so that casing keeps them capitals.
        w.spelled_initials = s_.proper_address && w.length > 1 && all_letters(w.upper.view());
        w.role = had_initial ? 'j' : 'i';
        had_initial = true;
        break;
      case 's':
        w.role = 'r';
        last_surname = static_cast<int>(i);
        break;
      default: w.role = 'b'; break;
    }
  }
  if (last_surname >= 0) l.w[static_cast<std::size_t>(last_surname)].role = 's';
}

// Appends words to a fixed buffer with single blanks and silently truncates at room. No blank is
// put when glue is asked or the previous word ended in '-'. One marker letter is kept per word, up
// to 25. The buffer is not terminated; size gives the length.
struct FieldWriter {
  char* buf;
  std::size_t room;
  std::size_t size = 0;
  char marks[26] = {};
  std::size_t mark_count = 0;
  bool glue_next = false;

  void word(std::string_view text, char marker, bool glue) {
    if (size > 0 && !glue && !glue_next && size < room) buf[size++] = ' ';
    for (char c : text)
      if (size < room) buf[size++] = c;
    glue_next = !text.empty() && text.back() == '-';
    if (mark_count < 25) marks[mark_count++] = marker;
  }
};

// N characters plus one spare byte. put reads the size, not a terminator.
template <std::size_t N>
struct OutField {
  char chars[N + 1];
  FieldWriter w{chars, N, 0, {}, 0, false};
};

// Rebuilds the output fields from the roles. Each word is written to its field and to non-name
// text. 'T' markers mark cased-form words and 'F' the rest, and spelled initials are written one
// letter per word. Initials fields hold at most 9 characters.
void Parser::write_fields() {
  Line& l = line_;
  OutField<100> prefix, second_prefix, forenames, second_forenames, surname, second_surname, qualification, suffix;
  OutField<9> initials, second_initials;
  OutField<99> non_name;
  const bool cased_words = s_.proper_address != 0;
  for (std::size_t i = 0; i < l.n; ++i) {
    NameWord& w = l.w[i];
    // Titles after amp belong to person 2 only when the line names two persons.
    const bool second = b_.second_person && l.amp >= 0 && static_cast<int>(i) > l.amp;
    FieldWriter* f = nullptr;
    switch (w.role) {
      case 'p': f = second ? &second_prefix.w : &prefix.w; break;
      case 'f': f = &forenames.w; break;
      case 'g': f = &second_forenames.w; break;
      case 'i': case 'j': f = &initials.w; break;
      case 'k': case 'l': f = &second_initials.w; break;
      case 'r': case 's': f = &surname.w; break;
      case 't': case 'u': f = &second_surname.w; break;
      case 'q': f = &qualification.w; break;
      case 'z': f = &suffix.w; break;
      default: break;
    }
    if (f == nullptr) continue;
    const bool hyphen = w.cls == '-';
    if (w.spelled_initials) {
      for (char c : w.upper.view()) {
        f->word(std::string_view(&c, 1), 'F', false);
        non_name.w.word(std::string_view(&c, 1), 'F', false);
      }
      continue;
    }
    const bool use_cased = cased_words && !w.cased.empty();
    const std::string_view text = use_cased ? w.cased.view() : w.text.view();
    f->word(text, use_cased ? 'T' : 'F', hyphen);
    non_name.w.word(text, 'F', hyphen);
    // Each first-person title sets the salutation style from its code when non-blank. It sets the
    // salutation title when its 20-character key form differs from the upper form, so the last
    // such title wins.
    if (w.role == 'p' && !second && w.cls != '&') {
      if (!trim_right(w.code.view()).empty()) b_.SalutationStyle.assign(w.code.view());
      const std::string_view key = key_form(w).substr(0, 20);
      if (w.upper.view().substr(0, 20) != key) {
        if (!w.cased.empty()) {
          b_.SalutationTitle.assign(w.cased.view());
          b_.SalutationTitleMarker.assign("TTTTT");
        } else {
          b_.SalutationTitle.assign(key);
          b_.SalutationTitleMarker.assign("FFFFF");
        }
      }
    }
  }
  const auto put = [](auto& field, Marker& marker, auto& out) {
    field.assign(std::string_view(out.chars, out.w.size));
    marker.assign(std::string_view(out.w.marks, out.w.mark_count));
  };
  NameMarkers& m = b_.markers;
  // In parts mode without proper_address, the first person's fields stay as the caller gave them.
  // Second-person, qualification and suffix fields are written only in addressee mode.
  const bool parts_as_put = mode_ == EntryMode::kParts && !cased_words;
  if (!parts_as_put) {
    put(b_.Prefix, m.Prefix, prefix);
    put(b_.Forenames, m.Forenames, forenames);
    put(b_.Initials, m.Initials, initials);
    put(b_.Surname, m.Surname, surname);
  }
  if (mode_ == EntryMode::kAddressee) {
    put(b_.SecondPrefix, m.SecondPrefix, second_prefix);
    put(b_.SecondForenames, m.SecondForenames, second_forenames);
    put(b_.SecondInitials, m.SecondInitials, second_initials);
    put(b_.SecondSurname, m.SecondSurname, second_surname);
    put(b_.Qualification, m.Qualification, qualification);
    put(b_.Suffix, m.Suffix, suffix);
  }
  b_.non_name_text.assign(std::string_view(non_name.chars, non_name.w.size));
  // One surname serves both persons of "John & Mary Smith" or "Mr J Smith & Mary".
  if (b_.second_person) {
    if (b_.Surname.empty() && !b_.SecondSurname.empty()) {
      b_.Surname = b_.SecondSurname;
      m.Surname = m.SecondSurname;
    } else if (b_.SecondSurname.empty() && !b_.Surname.empty()) {
      b_.SecondSurname = b_.Surname;
      m.SecondSurname = m.Surname;
    }
  }
}

// For each person it builds the key surname and surname prefix, then KeyForename and KeyThird.
// Non-fused particles before the key has started go to the prefix with a trailing blank, and fused
// ones join the key without blanks. So "DE LA FONTAINE" gives prefix "DE LA " and key "FONTAINE",
// and "MAC DONALD" gives "MACDONALD". Keys stop at 60 characters.
void Parser::write_keys() {
  Line& l = line_;
  for (int person = 0; person < 2; ++person) {
    const Roles& roles = kRoles[person];
    char key[64], prefix[64];
    std::size_t key_size = 0, prefix_size = 0;
    const auto add = [](char* out, std::size_t& size, std::string_view s) {
      for (char c : s)
        if (size < 60) out[size++] = c;
    };
    const NameWord* forename_words[kMaxWords];
    std::size_t forename_count = 0;
    for (std::size_t i = 0; i < l.n; ++i) {
      const NameWord& w = l.w[i];
      if (w.role == roles.surname_part || w.role == roles.surname) {
        const SurnameParticle* particle = w.role == roles.surname_part ? find_particle(w.upper.view()) : nullptr;
        if (particle != nullptr && !particle->fused && key_size == 0) {
          add(prefix, prefix_size, w.upper.view());
          add(prefix, prefix_size, " ");
        } else {
          add(key, key_size, w.role == roles.surname ? key_form(w) : w.upper.view());
        }
      }
    }
    for (std::size_t i = 0; i < l.n; ++i)
      if (l.w[i].role == roles.forename) forename_words[forename_count++] = &l.w[i];
    char initials[kMaxWords];
    std::size_t initial_count = 0;
    for (std::size_t i = 0; i < l.n; ++i) {
      const NameWord& w = l.w[i];
      if (w.role != roles.initial && w.role != roles.next_initial) continue;
      if (w.spelled_initials)
        for (char c : w.upper.view()) initials[initial_count++ % kMaxWords] = c;
      else if (!w.upper.empty())
        initials[initial_count++ % kMaxWords] = w.upper.chars[0];
    }
    KeyWord& ks = person == 0 ? b_.KeySurname : b_.SecondKeySurname;
    KeyWord& kf = person == 0 ? b_.KeyForename : b_.SecondKeyForename;
    KeyWord& kt = person == 0 ? b_.KeyThird : b_.SecondKeyThird;
    ks.assign(std::string_view(key, key_size));
    b_.surname_prefix[person].assign(std::string_view(prefix, prefix_size));
    b_.surname_prefix_in_use[person] = prefix_size > 0;
    std::string_view parts[2];
    std::size_t part_count = 0;
    // Forenames come first (in key form), then initial letters, and only the first two fill the
    // keys: "John R Smith" gives JOHN and R, "J R Smith" gives J and R.
    for (std::size_t i = 0; i < forename_count && part_count < 2; ++i) parts[part_count++] = key_form(*forename_words[i]);
    for (std::size_t i = 0; i < initial_count && i < kMaxWords && part_count < 2; ++i)
      parts[part_count++] = std::string_view(&initials[i], 1);
    kf.assign(part_count > 0 ? parts[0] : std::string_view());
    kt.assign(part_count > 1 ? parts[1] : std::string_view());
  }
  // Like the fields, one key surname serves both persons of a joint name, along with its prefix.
  if (b_.second_person) {
    if (b_.KeySurname.empty() && !b_.SecondKeySurname.empty()) {
      b_.KeySurname = b_.SecondKeySurname;
      b_.surname_prefix[0] = b_.surname_prefix[1];
      b_.surname_prefix_in_use[0] = b_.surname_prefix_in_use[1];
    } else if (b_.SecondKeySurname.empty() && !b_.KeySurname.empty()) {
      b_.SecondKeySurname = b_.KeySurname;
      b_.surname_prefix[1] = b_.surname_prefix[0];
      b_.surname_prefix_in_use[1] = b_.surname_prefix_in_use[0];
    }
  }
}

int sex_code(bool m, bool f, bool e) {
  if (m && f) return 3;
  if (m) return 0;
  if (f) return 1;
  return e ? 2 : 4;  // the built-in default sex letter is a blank
}

// Person 1 counts titles and forenames before amp and person-1 forenames after it, while person 2
// counts titles and second forenames after amp. In "Mr & Mrs J Smith" the titles give codes 0 and
// 1 even with no second person, which default_prefixes uses for the joint title.
void Parser::decide_sexes() {
  Line& l = line_;
  bool seen[2][3] = {{false, false, false}, {false, false, false}};
  const int amp = l.amp;
  for (std::size_t i = 0; i < l.n; ++i) {
    const NameWord& w = l.w[i];
    const bool after = amp >= 0 && static_cast<int>(i) > amp;
    const bool counts1 = (!after && (w.role == 'p' || w.role == 'f')) || (after && w.role == 'f');
    const bool counts2 = after && (w.role == 'p' || w.role == 'g');
    const char letter = w.sex_letter();
    const int which = letter == 'M' ? 0 : letter == 'F' ? 1 : letter == 'E' ? 2 : -1;
    if (which < 0) continue;
    if (counts1) seen[0][which] = true;
    if (counts2) seen[1][which] = true;
  }
  for (int p = 0; p < 2; ++p) {
    code_[p] = sex_code(seen[p][0], seen[p][1], seen[p][2]);
    b_.sex[p] = code_[p] == 0 ? 'M' : code_[p] == 1 ? 'F' : ' ';
  }
  // NAME2FOUND: a forename found in the tables, or one that was not.
  char found = '\0';
  for (std::size_t i = 0; i < l.n; ++i) {
    const NameWord& w = l.w[i];
    if (!is_forename_role(w.role)) continue;
    if (in("MFN", w.cls)) {
      found = 'Y';
      break;
    }
    if (found == '\0') found = 'N';
  }
  if (found != '\0' && code_[0] == 2) found = 'E';
  if (found != '\0' && code_[0] == 3) found = 'X';
  b_.name2found = found;
}

// True when the word after the first blank is "&" followed by a blank and more: "Mr & Mrs" gives
// true, "Mr &" false.
bool second_word_is_amp(std::string_view prefix) {
  const std::size_t blank = prefix.find(' ');
  if (blank == std::string_view::npos) return false;
  std::string_view rest = prefix.substr(blank + 1);
  return rest.size() > 2 && rest[0] == '&' && rest[1] == ' ';
}

// A joint title made of Mr, Mrs, Ms and Miss only ("Mrs & Mr").
bool is_plain_couple_title(std::string_view prefix) {
  // Words are upper-cased and a word of 8 or more characters fails at once. An empty or all-blank
  // prefix gives false.
  constexpr std::array<std::string_view, 5> kPlain{{"&", "MR", "MRS", "MS", "MISS"}};
  bool any = false;
  std::size_t pos = 0;
  while (pos < prefix.size()) {
    while (pos < prefix.size() && prefix[pos] == ' ') ++pos;
    const std::size_t start = pos;
    while (pos < prefix.size() && prefix[pos] != ' ') ++pos;
    if (start == pos) break;
    char up[8];
    const std::size_t len = pos - start;
    if (len >= sizeof up) return false;
    for (std::size_t i = 0; i < len; ++i) {
      const char c = prefix[start + i];
      up[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    bool plain = false;
    for (std::string_view w : kPlain) plain |= w == std::string_view(up, len);
    if (!plain) return false;
    any = true;
  }
  return any;
}

void Parser::default_prefixes() {
  // Only a male or female code fills an empty title, so codes 2 to 4 leave it blank.
  if (b_.Prefix.empty() && code_[0] <= 1) {
    b_.Prefix.assign(code_[0] == 0 ? "Mr" : "Ms");
    b_.markers.Prefix.assign("T");
  }
  if (b_.second_person && b_.SecondPrefix.empty() && code_[1] <= 1) {
    b_.SecondPrefix.assign(code_[1] == 0 ? "Mr" : "Ms");
    b_.markers.SecondPrefix.assign("T");
  }
  // Only an "&" that joined something calls for a joint title: one with
  // nothing after it ("Mr J Smith &") or before it joins nobody.
  const bool had_amp = line_.amp >= 0 && line_.w[static_cast<std::size_t>(line_.amp)].role == 'p';
  // Rewrites the Prefix into a joint title unless it already has the "X & Y" form without a
  // leading "&", or the wife comes first and JoinMarriedPrefixes is set. Codes 0 and 1 give "Mr &
  // Mrs" and any other pair gives "Mrs & Mr". Prefix "Mr & Mrs" is kept, and then gets salutation
  // title "Mr & Mrs".
  if (had_amp && !b_.second_person) {
    bool touched = false;
    const std::string_view prefix = b_.Prefix.view();
    if (!second_word_is_amp(prefix) || (!prefix.empty() && prefix[0] == '&')) {
      const bool wife_first = code_[0] == 1 && code_[1] == 0 && s_.JoinMarriedPrefixes;
      if (!wife_first) {
        b_.Prefix.assign(code_[0] == 0 && code_[1] == 1 ? "Mr & Mrs" : "Mrs & Mr");
        b_.markers.Prefix.assign("TTTTTTTT");
        touched = true;
      }
    }
    // "Mr & Mrs" standardises a couple's plain titles only: "Dr & Mrs" keeps its doctor.
    if (((code_[0] == 1 && code_[1] == 0 && s_.JoinMarriedPrefixes) || !touched) &&
        is_plain_couple_title(b_.Prefix.view())) {
      b_.SalutationTitle.assign("Mr & Mrs");
      b_.SalutationTitleMarker.assign("TTTTTTTT");
    }
  }
  // A default salutation style is set only when a title exists.
  if (!b_.Prefix.empty() && b_.SalutationStyle.empty()) b_.SalutationStyle.assign(kDefaultSalutationStyle);
}

// Records for each word, up to kNameWordPositions, its offset in the line text, its length, role
// letter and class letter, one row each. Columns past the last word are left as they were.
void Parser::word_positions() {
  for (std::size_t i = 0; i < line_.n && i < static_cast<std::size_t>(kNameWordPositions); ++i) {
    const NameWord& w = line_.w[i];
    b_.NameWordPositions[0][i] = static_cast<std::int16_t>(w.offset);
    b_.NameWordPositions[1][i] = static_cast<std::int16_t>(w.text.size());
    b_.NameWordPositions[2][i] = static_cast<std::int16_t>(static_cast<unsigned char>(w.role));
    b_.NameWordPositions[3][i] = static_cast<std::int16_t>(static_cast<unsigned char>(w.cls));
  }
}

// Copies of the output fields compared before and after the parse to set changed. Keys, sexes and
// markers are not included.
struct FieldSnapshot {
  FixedText<100> f[10];
  FixedText<9> i[2];
};

FieldSnapshot snapshot(const NameBlock& b) {
  FieldSnapshot s;
  const FixedText<100>* fields[10] = {&b.Prefix,        &b.Suffix,          &b.Forenames,     &b.Surname,
                                      &b.Qualification, &b.SecondPrefix,    &b.SecondForenames, &b.SecondSurname,
                                      &b.Company,       &b.JobTitle};
  for (int k = 0; k < 10; ++k) s.f[k].assign(fields[k]->view());
  s.i[0].assign(b.Initials.view());
  s.i[1].assign(b.SecondInitials.view());
  return s;
}

bool same(const FieldSnapshot& a, const FieldSnapshot& b) {
  for (int k = 0; k < 10; ++k)
    if (a.f[k].view() != b.f[k].view()) return false;
  return a.i[0].view() == b.i[0].view() && a.i[1].view() == b.i[1].view();
}

NameLineClass Parser::run(const SuppliedFields& supplied) {
  const FieldSnapshot before = snapshot(b_);
  // Parts: a missing surname is the last of two or more forenames.
  if (mode_ == EntryMode::kParts && trim_right(b_.Surname.view()).empty()) {
    const std::string_view f = trim_right(b_.Forenames.view());
    const std::size_t blank = f.find_last_of(' ');
    if (blank != std::string_view::npos) {
      std::size_t end = blank;
      while (end > 0 && f[end - 1] == ' ') --end;
      if (end > 0) {
        b_.Surname.assign(f.substr(blank + 1));
        FixedText<100> rest;
        rest.assign(f.substr(0, end));
        b_.Forenames = rest;
        b_.surname_given = true;
      }
    }
  }
  build_words();
  b_.present = true;
  // An empty line changes nothing beyond present and counts as a name.
  if (line_.n == 0) return NameLineClass::kName;
  classify_all();
  drop_excluded();
  NameLineClass cls = NameLineClass::kName;
  if (mode_ == EntryMode::kAddressee) {
    char pattern[kMaxWords + 1];
    std::size_t n = 0;
    for (std::size_t i = 0; i < line_.n; ++i)
      if (active(line_.w[i])) pattern[n++] = line_.w[i].cls;
    // The pattern of live word classes decides the line type. A company, job title or department
    // line is copied whole into its field only when extraction is enabled; otherwise parsing goes
    // on.
    const LineType type = classify_line(std::string_view(pattern, n), false, FoundElements{}, supplied);
    switch (type) {
      case LineType::kCompany: cls = NameLineClass::kCompany; break;
      case LineType::kJobTitle: cls = NameLineClass::kJobTitle; break;
      case LineType::kDepartment: cls = NameLineClass::kDepartment; break;
      default: break;
    }
    const std::string_view text(line_.text, line_.text_size);
    if (cls == NameLineClass::kCompany && s_.extract_company) {
      b_.Company.assign(text);
      b_.changed = true;
      return cls;
    }
    if ((cls == NameLineClass::kJobTitle || cls == NameLineClass::kDepartment) && s_.extract_jobtitle) {
      (cls == NameLineClass::kJobTitle ? b_.JobTitle : b_.Department).assign(text);
      b_.changed = true;
      return cls;
    }
  }
  join_hyphens();
  if (mode_ == EntryMode::kAddressee) {
    bool business = false;
    for (std::size_t i = 0; i < line_.n; ++i)
      if (active(line_.w[i]) && (line_.w[i].cls == 'B' || line_.w[i].cls == 'J')) business = true;
    // A non-name line, or one with a business or job-class word, becomes non-name text unless it
    // has a person's shape. A line that had been classed as a name is then reported as kNothing.
    if ((cls != NameLineClass::kName || business) && !name_shape_exception()) {
      copy_to_non_name_text();
      b_.changed = true;
      word_positions();
      return cls == NameLineClass::kName ? NameLineClass::kNothing : cls;
    }
    cls = NameLineClass::kName;
    assign_addressee_roles();
  } else {
    assign_parts_roles();
  }
  write_fields();
  write_keys();
  decide_sexes();
  default_prefixes();
  word_positions();
  // kSupplied means the caller gave no prefix, so this parse made it. kKeptAsGiven and kReplaced
  // compare it with the given prefix, trimmed.
  if (b_.Prefix.empty())
    b_.prefix_fact = PrefixFact::kNone;
  else if (!b_.prefix_given)
    b_.prefix_fact = PrefixFact::kSupplied;
  else
    b_.prefix_fact = b_.Prefix.view() == trim_right(b_.given_prefix.view()) ? PrefixFact::kKeptAsGiven : PrefixFact::kReplaced;
  b_.changed = b_.changed || !same(before, snapshot(b_));
  return cls;
}

}  // namespace

// Entry point: one Parser per call, so no state outlives a parse except what is written into the
// block.
NameLineClass parse_name(NameBlock& block, EntryMode mode, const GenerationSettings& settings, ReferenceData& tables,
                         const SuppliedFields& supplied) {
  Parser parser(block, mode, settings, tables);
  return parser.run(supplied);
}

}  // namespace lorvex
