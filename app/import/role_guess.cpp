#include "import/role_guess.h"

#include "import/column_name_roles.h"

#include <cstring>

#include "enginehost/engine_calls.h"
#include "enginehost/lorvex_control.h"

namespace twinsift::import {
namespace {

constexpr int kMinVotes = 21;         // a category needs this many votes
constexpr int kStrongVotes = 20;      // "more than 20" votes
constexpr int kMinPostcodeWidth = 6;  // narrower fields hold no full postcode
constexpr int kMinTelephoneLength = 8;
constexpr int kMinPostcodeLength = 6;

bool isAZ(QChar ch) { return ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'); }
bool is09(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

bool phoneLike(const QString& upper) {
  const QString t = upper.trimmed();
  bool shape = t.contains(QLatin1Char(' ')) || t.contains(QLatin1Char('(')) || t.contains(QLatin1Char('-')) ||
               t.contains(QLatin1Char(')')) || t.count(QLatin1Char('.')) == 2;
  if (!shape) return false;
  for (QChar ch : t)
    if (isAZ(ch)) return false;
  return true;
}

bool allDigits(const QString& word) {
  for (QChar ch : word)
    if (!is09(ch)) return false;
  return !word.isEmpty();
}

bool inside(int c, int low, int high) { return c >= low && c <= high; }

// The address block: from the first address field to the last one before
// the postcode (or the last of all when fewer than two lie before it), on
// over the unclassified and addressee fields that follow; unclassified and
// addressee fields inside it become address fields, address fields after it
// lose their category.
void addressBlock(Categories& c) {
  const int n = static_cast<int>(c.size()) - 1;
  int postcode = 0, a = 0, before = 0, lastBefore = 0, lastAll = 0;
  for (int f = 1; f <= n; ++f) {
    if (c[f] == category::Postcode && !postcode) postcode = f;
  }
  for (int f = 1; f <= n; ++f) {
    if (c[f] != category::Address) continue;
    if (!a) a = f;
    lastAll = f;
    if (postcode && f < postcode) {
      ++before;
      lastBefore = f;
    }
  }
  if (!a) return;
  int e = (postcode && before >= 2) ? lastBefore : lastAll;
  while (e + 1 <= n && (c[e + 1] == category::None || c[e + 1] == category::Addressee)) ++e;
  for (int f = a; f <= e; ++f)
    if (c[f] == category::None || c[f] == category::Addressee) c[f] = category::Address;
  for (int f = e + 1; f <= n; ++f)
    if (c[f] == category::Address) c[f] = category::None;
}

}  // namespace

QChar EngineWordClassifier::Stringtype(const QString& word) {
  lorvex::ILorvex2& e = host_.Engine();
  put_text(e, &lorvex::ILorvex2::put_Stringtype, word.toStdString(), "Stringtype");
  const std::string letter = get_text(e, &lorvex::ILorvex2::get_Stringtype, "Stringtype");
  return letter.empty() ? QChar() : QChar::fromLatin1(letter.front());
}

int ClassifyWord(WordClassifier& classifier, const QString& word) {
  const char letter = classifier.Stringtype(word).toLatin1();
  if (letter == 0) return category::None;
  const char* p = std::strchr(kCategoryLetters, letter);
  return p ? static_cast<int>(p - kCategoryLetters) + 1 : category::None;
}

namespace {

// Calls each(field, text) for every field of sample line `lineNumber` that
// has a value there, its text upper-cased: a delimited line's values at that
// line's own positions, a fixed-width line's at the running start for each
// field's width. Stops when `each` returns false.
template <class Each>
void ForEachFieldText(const LayoutDescription& layout, int lineNumber, const QString& line, Each each, bool upper = true) {
  const bool delimited = layout.FormatName == QLatin1String("Delimited");
  const auto ln = static_cast<std::size_t>(std::clamp(lineNumber, 0, kMaxSampleLines));
  int position = 1;
  for (int f = 1; f <= layout.FieldCount && f <= kMaxFields; ++f) {
    const auto k = static_cast<std::size_t>(f);
    const int width = delimited ? layout.SampleWidths[ln][k] : layout.FieldWidths[k];
    if (width <= 0) continue;
    int start = position;
    if (delimited)
      start = layout.SampleStarts[ln][k];
    else
      position += width;
    if (start < 1) continue;
    const QString text = line.mid(start - 1, width);
    if (!each(k, upper ? text.toUpper() : text)) return;
  }
}

}  // namespace

int VoteLine(LayoutDescription& layout, int lineNumber, const QString& line, WordClassifier& classifier) {
  int count = 0;
  ForEachFieldText(layout, lineNumber, line, [&](std::size_t k, const QString& text) {
    const bool phone = phoneLike(text);
    const bool at = text.contains(QLatin1Char('@'));
    QString clean = text;
    for (QChar& ch : clean)
      if (!isAZ(ch) && !is09(ch)) ch = QLatin1Char(' ');
    clean = clean.trimmed();
    const qsizetype length = clean.size();
    const QStringList words = clean.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
      int c = ClassifyWord(classifier, word);
      // The engine's O is a premise number (or the word UNITED of a country)
      // and its T a thoroughfare word: both are parts of an address, and a
      // premise-sized number in a field shaped like a telephone number is a
      // part of that number.
      if (c == category::Country && allDigits(word))
        c = phone && length >= kMinTelephoneLength ? category::Telephone : category::Address;
      else if (c == category::State)
        c = category::Address;
      if (c == category::Telephone && (!phone || length < kMinTelephoneLength)) c = category::TelephoneLike;
      if (at && (c == category::Forenames || c == category::Surname)) c = category::Email;
      if (length < kMinPostcodeLength && c == category::Postcode) c = category::TelephoneLike;
      if (c > 0) {
        ++layout.RoleVotes[k][static_cast<std::size_t>(c)];
        ++count;
      }
    }
    return true;
  });
  return count;
}

int ChooseCategory(std::array<int, kVoteCategories + 1>& votes) {
  for (;;) {
    int best = 1;
    for (int c = 2; c <= kVoteCategories; ++c)
      if (votes[static_cast<std::size_t>(c)] > votes[static_cast<std::size_t>(best)]) best = c;
    int chosen = votes[static_cast<std::size_t>(best)] < kMinVotes ? category::None : best;
    if (chosen == category::Company && votes[category::Email] > kStrongVotes) chosen = category::Email;
    if (chosen == category::Initials) {
      bool other = false;
      for (int c = 1; c <= kVoteCategories; ++c)
        if (c != category::Initials && votes[static_cast<std::size_t>(c)] > kStrongVotes) other = true;
      if (other) {
        votes[category::Initials] = 0;
        continue;
      }
    }
    if (chosen == category::Prefix || chosen == category::Forenames || chosen == category::Surname) {
      const int strong = (votes[category::Prefix] > kStrongVotes) + (votes[category::Forenames] > kStrongVotes) +
                         (votes[category::Surname] > kStrongVotes);
      if (strong >= 2) chosen = category::Addressee;
    }
    return chosen;
  }
}

void SettlePostcode(Categories& c, const LayoutDescription& layout) {
  const int n = static_cast<int>(c.size()) - 1;
  int keep = 0;
  for (int f = 1; f <= n; ++f) {
    if (c[f] != category::Postcode) continue;
    if (layout.FieldWidths[static_cast<std::size_t>(f)] < kMinPostcodeWidth) {
      c[f] = category::None;
      continue;
    }
    const int votes = layout.RoleVotes[static_cast<std::size_t>(f)][category::Postcode];
    if (keep == 0 || votes >= layout.RoleVotes[static_cast<std::size_t>(keep)][category::Postcode]) keep = f;
  }
  for (int f = 1; f <= n; ++f)
    if (c[f] == category::Postcode && f != keep) c[f] = category::Address;
}

void ArrangeCategories(Categories& c) {
  const int n = static_cast<int>(c.size()) - 1;
  auto first = [&](int cat) {
    for (int f = 1; f <= n; ++f)
      if (c[f] == cat) return f;
    return 0;
  };

  // 4. The noted name positions.
  int forenames1 = 0, forenames2 = 0, surname = 0, addressee = 0;
  for (int f = 1; f <= n; ++f) {
    if (c[f] == category::Forenames) {
      if (!forenames1)
        forenames1 = f;
      else if (!forenames2)
        forenames2 = f;
    }
    if (c[f] == category::Surname && !surname) surname = f;
    if (c[f] == category::Addressee) addressee = f;
  }

  // 5. The address block.
  addressBlock(c);

  // 6. A surname beside the forenames.
  if (!surname) {
    if (forenames2) {
      c[forenames2] = category::Surname;
      surname = forenames2;
    } else if (forenames1 && forenames1 < n && c[forenames1 + 1] == category::None) {
      c[forenames1 + 1] = category::Surname;
      surname = forenames1 + 1;
    }
  }
  // 7. Title, initials, forenames: title, forenames, surname.
  if (!surname && n > 2) {
    for (int f = 1; f + 2 <= n; ++f) {
      if (c[f] == category::Prefix && c[f + 1] == category::Initials && c[f + 2] == category::Forenames) {
        c[f + 1] = category::Forenames;
        c[f + 2] = category::Surname;
        surname = f + 2;
      }
    }
  }
  // 8. Forenames alone hold whole names.
  if (!surname && !addressee && forenames1) {
    c[forenames1] = category::Addressee;
    addressee = forenames1;
    forenames1 = 0;
  }
  // 9. A surname alone holds whole names.
  if (!forenames1 && !addressee && surname) c[surname] = category::Addressee;

  // 10. Walk with the two previous categories.
  for (int f = 1; f <= n; ++f) {
    const int prev = f >= 2 ? c[f - 1] : category::None;
    const int prev2 = f >= 3 ? c[f - 2] : category::None;
    if (c[f] == category::None && (prev == category::Initials || prev == category::Forenames) && prev2 == category::Prefix)
      c[f] = category::Surname;
    if ((prev2 == category::Address || prev2 == category::Country) && prev == category::Telephone &&
        (c[f] == category::Address || c[f] == category::Country))
      c[f - 1] = category::Address;
  }
  // 11. Name parts outside the title ... surname stretch. Without a title
  // field nothing lies before it, without a surname field nothing after it.
  const int firstPrefix = first(category::Prefix);
  const int firstSurname = first(category::Surname);
  for (int f = 1; f <= n; ++f) {
    if (c[f] != category::Initials && c[f] != category::Forenames && c[f] != category::Surname) continue;
    if ((firstPrefix && f < firstPrefix) || (firstSurname && f > firstSurname)) c[f] = category::None;
  }
  // 12. Name parts by their neighbours.
  for (int f = 1; f <= n; ++f) {
    const int prev = f >= 2 ? c[f - 1] : category::None;
    const int next = f < n ? c[f + 1] : category::None;
    const bool prevName = inside(prev, category::Prefix, category::Surname);
    const bool nextName = inside(next, category::Prefix, category::Surname);
    if ((c[f] == category::Forenames || c[f] == category::Surname) && !prevName && !nextName)
      c[f] = category::Addressee;
    else if (c[f] == category::Addressee && inside(prev, category::Prefix, category::Forenames) && !nextName)
      c[f] = category::Surname;
    else if (c[f] == category::Addressee && (prev == category::Prefix || prev == category::Initials) &&
             next == category::Surname)
      c[f] = category::Forenames;
  }
  // The address block once more, over what the name steps left: a column
  // whose words read as names (towns such as BRISTOL read as forenames)
  // but which lies inside the address has been stripped by step 11 or
  // made a whole name by step 12, and is an address line.
  addressBlock(c);
}

bool ReadsAsColumnNames(const LayoutDescription& layout, int lineNumber, const QString& line) {
  // The words list keepers head their columns with, after upper-casing and
  // with blanks, digits and punctuation taken out ("Address 1", "E-mail",
  // "POST_CODE", "Tel. No").
  static const QStringList kNames = {
      QStringLiteral("NAME"),         QStringLiteral("FULLNAME"),    QStringLiteral("CONTACT"),
      QStringLiteral("ADDRESSEE"),    QStringLiteral("TITLE"),       QStringLiteral("PREFIX"),
      QStringLiteral("SALUTATION"),   QStringLiteral("FORENAME"),    QStringLiteral("FORENAMES"),
      QStringLiteral("FIRSTNAME"),    QStringLiteral("FIRSTNAMES"),  QStringLiteral("FIRST"),
      QStringLiteral("GIVENNAME"),    QStringLiteral("MIDDLENAME"),  QStringLiteral("INITIAL"),
      QStringLiteral("INITIALS"),     QStringLiteral("SURNAME"),     QStringLiteral("LASTNAME"),
      QStringLiteral("LAST"),         QStringLiteral("FAMILYNAME"),  QStringLiteral("SUFFIX"),
      QStringLiteral("COMPANY"),      QStringLiteral("COMPANYNAME"), QStringLiteral("ORGANISATION"),
      QStringLiteral("ORGANIZATION"), QStringLiteral("BUSINESS"),    QStringLiteral("JOBTITLE"),
      QStringLiteral("POSITION"),     QStringLiteral("DEPARTMENT"),  QStringLiteral("DEPT"),
      QStringLiteral("ADDRESS"),      QStringLiteral("ADDR"),        QStringLiteral("ADDRESSLINE"),
      QStringLiteral("STREET"),       QStringLiteral("HOUSE"),       QStringLiteral("LOCALITY"),
      QStringLiteral("DISTRICT"),     QStringLiteral("TOWN"),        QStringLiteral("CITY"),
      QStringLiteral("POSTTOWN"),     QStringLiteral("COUNTY"),      QStringLiteral("STATE"),
      QStringLiteral("REGION"),       QStringLiteral("COUNTRY"),     QStringLiteral("POSTCODE"),
      QStringLiteral("POSTALCODE"),   QStringLiteral("ZIP"),         QStringLiteral("ZIPCODE"),
      QStringLiteral("TELEPHONE"),    QStringLiteral("TEL"),         QStringLiteral("TELNO"),
      QStringLiteral("PHONE"),        QStringLiteral("MOBILE"),      QStringLiteral("FAX"),
      QStringLiteral("EMAIL"),        QStringLiteral("MAIL"),        QStringLiteral("ID"),
      QStringLiteral("REF"),          QStringLiteral("REFERENCE"),   QStringLiteral("NOTES")};
  int cells = 0, names = 0;
  bool value = false;
  ForEachFieldText(layout, lineNumber, line, [&](std::size_t, const QString& cell) {
    const QString text = cell.trimmed();
    if (text.isEmpty()) return true;
    ++cells;
    // A column name holds letters and ends in at most a number ("Address 1"):
    // a digit anywhere else, or a number alone, makes the cell a value.
    qsizetype end = text.size();
    while (end > 0 && (is09(text[end - 1]) || text[end - 1] == QLatin1Char(' '))) --end;
    QString letters;
    for (qsizetype i = 0; i < end; ++i) {
      if (is09(text[i])) value = true;
      if (isAZ(text[i])) letters += text[i];
    }
    if (end == 0) value = true;
    if (kNames.contains(letters)) ++names;
    return !value;
  });
  return !value && cells >= 2 && names * 2 >= cells;
}

GuessResult GuessRoles(LayoutDescription& layout, const QStringList& sampleLines, WordClassifier& classifier, bool uk) {
  GuessResult out;
  const int n = std::clamp(layout.FieldCount, 0, kMaxFields);
  for (int f = 0; f <= n; ++f) layout.RoleVotes[static_cast<std::size_t>(f)].fill(0);

  // 1. Votes; a first line with no classified word is a header.
  const int lines = std::min<int>(static_cast<int>(sampleLines.size()), kMaxSampleLines);
  for (int i = 1; i <= lines; ++i) {
    const int count = VoteLine(layout, i, sampleLines[i - 1], classifier);
    if (i == 1) out.header = count == 0;
  }
  // Column names such as "Title", "Address 1" or "Town" classify as words
  // of a record, so a first line made of them is a header too.
  if (!out.header && lines >= 2 && ReadsAsColumnNames(layout, 1, sampleLines[0]) &&
      !ReadsAsColumnNames(layout, 2, sampleLines[1]))
    out.header = true;
  layout.HeaderFlag = out.header;
  layout.HeaderLines = out.header ? 1 : 0;

  // The columns' names: a header line's values, else a table's field names.
  out.columnNames.assign(static_cast<std::size_t>(n) + 1, QString());
  if (out.header)
    ForEachFieldText(
        layout, 1, sampleLines[0],
        [&](std::size_t k, const QString& text) {
          out.columnNames[k] = text.trimmed();
          return true;
        },
        false);
  else
    for (int f = 1; f <= n && static_cast<std::size_t>(f) <= layout.SourceFieldNames.size(); ++f)
      out.columnNames[static_cast<std::size_t>(f)] = layout.SourceFieldNames[static_cast<std::size_t>(f) - 1].trimmed();
  out.namedRoles.assign(static_cast<std::size_t>(n) + 1, QString());
  for (int f = 1; f <= n; ++f) out.namedRoles[static_cast<std::size_t>(f)] = RoleOfColumnName(out.columnNames[static_cast<std::size_t>(f)], uk);

  // 2-12, a column's name outweighing its values: the arrangement sees the
  // named columns' roles, and leaves them as named.
  Categories& c = out.categories;
  c.assign(static_cast<std::size_t>(n) + 1, category::None);
  for (int f = 1; f <= n; ++f) c[f] = ChooseCategory(layout.RoleVotes[static_cast<std::size_t>(f)]);
  const auto named = [&](int f) -> const QString& { return out.namedRoles[static_cast<std::size_t>(f)]; };
  const auto impose = [&] {
    for (int f = 1; f <= n; ++f)
      if (!named(f).isEmpty()) c[f] = CategoryOfRole(named(f), uk);
  };
  impose();
  SettlePostcode(c, layout);
  ArrangeCategories(c);
  impose();
  // One postcode (or zip) column: a named one, when there is one.
  for (const int single : {category::Postcode, category::Zip}) {
    bool namedOne = false;
    for (int f = 1; f <= n; ++f) namedOne = namedOne || (!named(f).isEmpty() && c[f] == single);
    if (namedOne)
      for (int f = 1; f <= n; ++f)
        if (named(f).isEmpty() && c[f] == single) c[f] = category::Address;
  }

  // 13. Role names.
  for (int f = 1; f <= n; ++f) {
    const bool processed = layout.PreviouslyProcessed && layout.NameColumn > 0 && f >= layout.NameColumn;
    const QString role = named(f).isEmpty() ? RoleOfCategory(c[f], uk) : named(f);
    layout.RoleNames[static_cast<std::size_t>(f)] = processed ? QStringLiteral("OTHER") : role;
  }
  return out;
}

void WidenFieldsByRole(LayoutDescription& layout) {
  const struct {
    const char* role;
    int width;
  } least[] = {{"INITIALS", 10},  {"POSTCODE", 10},   {"ZIP", 10},        {"FORENAMES", 30}, {"FIRST NAMES", 30},
               {"SURNAME", 30},   {"LAST NAME", 30},  {"PREFIX", 30},     {"TELEPHONE", 30}, {"COUNTRY", 30},
               {"COMPANY", 60},   {"JOBTITLE", 60},   {"DEPARTMENT", 60}, {"ADDRESS", 50},   {"ADDRESSEE", 50},
               {"OTHER", 60},     {"STATE", 20}};
  for (int f = 1; f <= std::min(layout.FieldCount, kMaxFields); ++f) {
    const auto k = static_cast<std::size_t>(f);
    for (const auto& l : least)
      if (layout.RoleNames[k] == QLatin1String(l.role)) layout.FieldWidths[k] = std::max(layout.FieldWidths[k], l.width);
  }
}

}  // namespace twinsift::import
