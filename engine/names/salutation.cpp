#include "names/salutation.h"

#include <array>
#include <cstddef>

#include "names/proper_case.h"

namespace lorvex {
namespace {

constexpr std::uint8_t T = kTitlePart, F = kForenamePart, S = kSurnamePart, X = kSexWordPart;

constexpr std::array<SalutationStyleRule, 8> kStyleRules{{
    // B: business letters, addressed by sex alone ("Dear Sir", "Dear Madam").
    {'B', '*', {X, 0, 0}, false},
    // C and S: the standard form ("Dear Mr Smith").
    {'C', '*', {T | S, F | S, 0}, false},
    {'S', '*', {T | S, F | S, 0}, false},
    // F: titles used with the forename ("Dear Sir John", "Dear Sister Mary");
    // FF the forename alone ("Dear John"), FS the whole name ("Dear Sir John Smith").
    {'F', 'F', {F, T | S, F | S}, true},
    {'F', 'S', {T | F | S, T | S, F | S}, true},
    {'F', '*', {T | F, T | S, F | S}, true},
    // T: the title alone ("Dear Madam", "Dear Sirs" for Messrs).
    {'T', '*', {T, 0, 0}, false},
    // Any other letter: the whole name with its title ("Dear Dr John Smith").
    {'\0', '*', {T | F | S, T | S, F | S}, false},
}};

// Titles that name more than one person: a name under one takes the plural
// default salutation.
constexpr std::array<std::string_view, 4> kPluralTitles{{"MESSRS", "MESDAMES", "MMES", "MISSES"}};

// Titles that a title-only salutation writes differently.
struct TitleSalutation {
  std::string_view title, salutation;
};
constexpr std::array<TitleSalutation, 2> kTitleSalutations{{{"MESSRS", "Sirs"}, {"MISSES", "Mesdames"}}};

constexpr std::string_view kPluralDefault = "Dear Customer";

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The next blank-separated word of `s` from `pos`, or an empty view.
std::string_view next_word(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
  const std::size_t start = pos;
  while (pos < s.size() && s[pos] != ' ') ++pos;
  return s.substr(start, pos - start);
}

std::string_view first_word(std::string_view s) {
  std::size_t pos = 0;
  return next_word(s, pos);
}

bool holds_amp(std::string_view s) { return s.find('&') != std::string_view::npos; }

bool is_plural_title(std::string_view title) {
  if (holds_amp(title)) return true;
  std::size_t pos = 0;
  for (std::string_view w = next_word(title, pos); !w.empty(); w = next_word(title, pos))
    for (std::string_view p : kPluralTitles)
      if (same_letters(w, p)) return true;
  return false;
}

// A bounded text being built; what does not fit is cut.
struct Text {
  char chars[256];
  std::size_t size = 0;

  void add(std::string_view s) {
    for (char c : s)
      if (size < sizeof chars) chars[size++] = c;
  }
  // Adds `s` after a blank, unless the text is empty or `s` is.
  void word(std::string_view s) {
    if (s.empty()) return;
    if (size > 0) add(" ");
    add(s);
  }
  std::string_view view() const { return {chars, size}; }
};

// Stores at most 100 characters, without the blanks the cut leaves at the end.
void store(std::string_view text, FixedText<100>& out) {
  if (text.size() > FixedText<100>::kCapacity) text = text.substr(0, FixedText<100>::kCapacity);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  out.assign(text);
}

// A person as the composition writes them: the title rewritten (Ms as Mrs
// in a married couple's name), the other parts trimmed.
struct Person {
  Text title;
  std::string_view forenames, initials, surname;
  char sex = ' ';

  bool empty() const { return title.size == 0 && forenames.empty() && initials.empty() && surname.empty(); }
  std::uint8_t parts() const {
    return static_cast<std::uint8_t>((title.size ? T : 0) | (forenames.empty() ? 0 : F) |
                                     (surname.empty() ? 0 : S) | X);
  }
};

void load_person(const SalutationPerson& in, bool married, Person& out) {
  out.forenames = trim(in.forenames);
  out.initials = trim(in.initials);
  out.surname = trim(in.surname);
  out.sex = in.sex;
  out.title.size = 0;
  const std::string_view title = trim(in.title);
  std::size_t pos = 0;
  for (std::string_view w = next_word(title, pos); !w.empty(); w = next_word(title, pos)) {
    if (married && same_letters(w, "MS"))
      out.title.word(w[0] == 'M' && w.size() == 2 && w[1] == 'S' ? "MRS" : "Mrs");
    else
      out.title.word(w);
  }
}

std::uint8_t choose_form(const SalutationStyleRule& rule, const Person& p) {
  if (p.empty()) return 0;
  const std::uint8_t have = p.parts();
  for (std::uint8_t form : rule.forms)
    if (form != 0 && (form & ~have) == 0) return form;
  return 0;
}

void write_title(Text& out, const Person& p, std::uint8_t form) {
  const std::string_view title = p.title.view();
  if (form == T)
    for (const TitleSalutation& t : kTitleSalutations)
      if (same_letters(title, t.title)) return out.word(t.salutation);
  out.word(title);
}

// One person's salutation parts; the surname only when `with_surname`.
void write_form(Text& out, const Person& p, std::uint8_t form, bool with_surname) {
  if (form & T) write_title(out, p, form);
  if (form & F) out.word(first_word(p.forenames));
  if ((form & S) && with_surname) out.word(p.surname);
}

std::string_view sex_word(const Person* p, int persons, bool joint_title, char second_sex) {
  const char a = p[0].sex;
  const char b = persons == 2 ? p[1].sex : second_sex;
  if (persons == 1 && !joint_title) return a == 'M' ? "Sir" : a == 'F' ? "Madam" : "Sir/Madam";
  if (a == 'M' && b == 'M') return "Sirs";
  if (a == 'F' && b == 'F') return "Mesdames";
  return "Sir/Madam";
}

// "J P" from "John Paul" and the Initials field "R" gives "J P R".
void write_initials(Text& out, const Person& p) {
  std::size_t pos = 0;
  for (std::string_view w = next_word(p.forenames, pos); !w.empty(); w = next_word(p.forenames, pos)) {
    const char c = upper(w[0]);
    out.word(std::string_view(&c, 1));
  }
  out.word(p.initials);
}

void write_contact(Text& out, const Person& p, bool full, bool with_surname) {
  out.word(p.title.view());
  if (full) {
    out.word(p.forenames);
    out.word(p.initials);
  } else {
    write_initials(out, p);
  }
  if (with_surname) out.word(p.surname);
}

}  // namespace

std::span<const SalutationStyleRule> salutation_style_rules() { return kStyleRules; }

SalutationStyleLetters salutation_style_letters(std::string_view code) {
  code = trim(code);
  if (code.empty()) return {'S', ' '};
  if (code[0] == 'P') return {code.size() >= 2 ? upper(code[1]) : 'S', ' '};  // "P" alone: a title without a style
  return {upper(code[0]), code.size() >= 2 ? upper(code[1]) : ' '};
}

const SalutationStyleRule& salutation_rule(std::string_view code) {
  const SalutationStyleLetters letters = salutation_style_letters(code);
  for (const SalutationStyleRule& r : kStyleRules)
    if ((r.style == letters.style || r.style == '\0') && (r.variant == '*' || r.variant == letters.variant))
      return r;
  return kStyleRules.back();
}

bool compose_salutation(const SalutationName& name, const GenerationSettings& settings,
                        FixedText<100>& salutation, FixedText<100>& contact) {
  salutation.clear();
  contact.clear();
  const int persons = name.persons < 0 ? 0 : name.persons > 2 ? 2 : name.persons;
  const SalutationPerson& in0 = name.person[0];
  const SalutationPerson& in1 = name.person[1];
  const bool shared_surname =
      persons == 2 && !trim(in0.surname).empty() && same_letters(trim(in0.surname), trim(in1.surname));
  // A couple under one surname: with JoinMarriedPrefixes the wife is Mrs
  // and the husband comes first, as in "Mr & Mrs Smith".
  const bool married = settings.JoinMarriedPrefixes && (shared_surname || (persons == 1 && holds_amp(in0.title)));
  Person p[2];
  const bool swap = married && persons == 2 && in0.sex == 'F' && in1.sex == 'M';
  load_person(swap ? in1 : in0, married, p[0]);
  load_person(swap ? in0 : in1, married, p[1]);
  const int count = persons == 2 && p[1].empty() ? 1 : persons;

  const SalutationStyleRule& rule = salutation_rule(name.style);
  const bool joint_title = holds_amp(p[0].title.view());
  const bool full = settings.contact_fullname != 0 || rule.contact_full_forenames;

  // CONTACT: each person's title, forenames or initials and surname; a
  // shared surname is written once, after the second person.
  Text c;
  if (count >= 1) write_contact(c, p[0], full, !(count == 2 && shared_surname));
  if (count == 2) {
    Text second;
    write_contact(second, p[1], full, true);
    if (c.size && second.size) c.add(" & ");
    c.add(second.view());
  }
  store(c.view(), contact);

  // SALUTATION.
  Text s;
  if (count >= 1) {
    const std::uint8_t f0 = choose_form(rule, p[0]);
    const std::uint8_t f1 = count == 2 ? choose_form(rule, p[1]) : 0;
    if (f0 == X || f1 == X) {
      s.word(sex_word(p, count, joint_title, name.person[1].sex));
    } else if (f0 && f1) {
      const bool once = shared_surname && f0 == f1 && (f0 & S);
      write_form(s, p[0], f0, !once);
      s.add(" &");
      write_form(s, p[1], f1, true);
    } else if (f0 || f1) {
      write_form(s, f0 ? p[0] : p[1], f0 ? f0 : f1, true);
    }
  }
  if (s.size > 0) {
    Text dear;
    dear.add("Dear ");
    dear.add(s.view());
    store(dear.view(), salutation);
    return true;
  }
  const std::string_view fallback = trim(settings.default_salutation.view());
  const bool plural = count == 2 || is_plural_title(p[0].title.view());
  if (plural && fallback == kPluralDefault) {
    Text d;
    d.add(fallback);
    d.add("s");
    store(d.view(), salutation);
  } else {
    store(fallback, salutation);
  }
  return false;
}

char write_salutation_and_contact(const NameBlock& names, const GenerationSettings& settings, WorkingCopy& working) {
  if (!settings.generate_contact) return ' ';
  const RecordFields& f = working.Fields;
  // The salutation title is the standard form of the first title; a joint
  // Prefix ("Dr & Mrs") names both persons and stands unless the title is
  // itself a joint one ("Mr & Mrs" for a wife-first Prefix).
  FixedText<100> title;
  std::string_view title0 = f.Prefix.text.view();
  if (!trim(names.SalutationTitle.view()).empty()) {
    proper_case(names.SalutationTitle.view(), names.SalutationTitleMarker.view(), nullptr, 6, title, nullptr);
    if (holds_amp(title.view()) || !holds_amp(title0)) title0 = title.view();
  }
  SalutationName name;
  name.person[0] = {title0, f.Forenames.text.view(), f.Initials.text.view(), f.Surname.text.view(), names.sex[0]};
  name.person[1] = {f.SecondPrefix.text.view(), f.SecondForenames.text.view(), f.SecondInitials.text.view(),
                    f.SecondSurname.text.view(), names.sex[1]};
  const auto present = [](const SalutationPerson& p) {
    return !trim(p.title).empty() || !trim(p.forenames).empty() || !trim(p.initials).empty() ||
           !trim(p.surname).empty();
  };
  const bool first = present(name.person[0]), second = present(name.person[1]);
  if (!first && second) {
    name.person[0] = name.person[1];
    name.person[1] = SalutationPerson{};
  }
  name.persons = (first ? 1 : 0) + (second ? 1 : 0);
  name.style = names.SalutationStyle.view();
  return compose_salutation(name, settings, working.Out.SALUTATION, working.Out.CONTACT) ? 'G' : 'S';
}

}  // namespace lorvex
