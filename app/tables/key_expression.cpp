/*
 * Parses the dBase index grammar with a small recursive-descent Parser that moves one position
 * through the text, producing KeyPart entries and whether the key is a lone integer column.
 * KeyExpression then turns those parts into three matching forms: an SQL expression, a QString key
 * built from column values, and the group key. upperKey and upperKeyUtf8 give the upper-casing
 * that keeps length and the code page. appendPartKeyUtf8 reproduces one SQL term's bytes directly
 * from UTF-8, so keys built in memory equal those SQLite computes.
 */
#include "tables/key_expression.h"

#include <algorithm>
#include <string>

#include "tables/code_page_1252.h"
#include "tables/table_error.h"

namespace twinsift::tables {
namespace {

class Parser {
 public:
  Parser(const QString& text, const Columns& columns) : text_(text), columns_(columns) {}

  // Each term must be followed by the end or by "+"; "post_out name1" fails at "n" because
  // expect('+') finds a letter there. The loop runs at least once, so a parsed expression always
  // has one part or more.
  std::vector<KeyPart> expression(bool* integer) {
    std::vector<KeyPart> parts;
    *integer = false;
    for (;;) {
      parts.push_back(term(integer));
      skipSpaces();
      if (atEnd()) break;
      expect('+');
    }
    // "MatchScore+name1" ends here: column() set the flag for MatchScore, and two parts exist.
    if (*integer && parts.size() != 1) fail("an integer column can only be indexed on its own");
    return parts;
  }

 private:
  // Reads one word and keeps it only when it is UPPER followed by "("; otherwise pos_ goes back to
  // `save`, so inner() reads the same word again as SUBSTR or a column name.
  KeyPart term(bool* integer) {
    skipSpaces();
    const qsizetype save = pos_;
    const QString word = identifier();
    skipSpaces();
    if (word.compare(QLatin1String("UPPER"), Qt::CaseInsensitive) == 0 && peek('(')) {
      expect('(');
      KeyPart part = inner(integer);
      expect(')');
      part.upper = true;
      return part;
    }
    pos_ = save;
    return inner(integer);
  }

  // A plain column part takes the column's full width and starts at 1; a SUBSTR part takes its
  // start and length from the text, e.g. substr(zip,1,5) gives start 1 and length 5 whatever ZIP's
  // width.
  KeyPart inner(bool* integer) {
    skipSpaces();
    const QString word = identifier();
    skipSpaces();
    KeyPart part;
    if (word.compare(QLatin1String("SUBSTR"), Qt::CaseInsensitive) == 0 && peek('(')) {
      expect('(');
      skipSpaces();
      part.column = column(identifier(), integer);
      expect(',');
      part.start = number();
      expect(',');
      part.length = number();
      expect(')');
      // Checked only after the closing parenthesis, so "substr(zip,0,3)" reports its position past
      // the whole call.
      if (part.start < 1 || part.length < 1) fail("substr needs a start and a length of at least 1");
      return part;
    }
    part.column = column(word, integer);
    part.length = columns_[static_cast<std::size_t>(part.column)].width;
    return part;
  }

  // An empty name, as in "" or "post_out++name1", reaches here and is reported as "(none)".
  int column(const QString& name, bool* integer) {
    const int i = findColumn(columns_, name);
    if (i < 0) fail(QStringLiteral("the table has no column %1").arg(name.isEmpty() ? QStringLiteral("(none)") : name));
    if (columns_[static_cast<std::size_t>(i)].type == ColumnType::Integer) *integer = true;
    return i;
  }

  // May return an empty string without failing; the caller decides whether that is an error.
  QString identifier() {
    const qsizetype begin = pos_;
    while (!atEnd() && (text_.at(pos_).isLetterOrNumber() || text_.at(pos_) == QLatin1Char('_'))) ++pos_;
    return text_.mid(begin, pos_ - begin);
  }

  // Accepts digits only, so a sign is not allowed; no digits at all, or too many for an int, make
  // toInt fail.
  int number() {
    skipSpaces();
    const qsizetype begin = pos_;
    while (!atEnd() && text_.at(pos_).isDigit()) ++pos_;
    bool ok = false;
    const int n = text_.mid(begin, pos_ - begin).toInt(&ok);
    if (!ok) fail(QStringLiteral("a number was expected"));
    skipSpaces();
    return n;
  }

  void expect(char c) {
    skipSpaces();
    if (!peek(c)) fail(QStringLiteral("\"%1\" was expected").arg(QLatin1Char(c)));
    ++pos_;
    skipSpaces();
  }
  bool peek(char c) const { return !atEnd() && text_.at(pos_) == QLatin1Char(c); }
  bool atEnd() const { return pos_ >= text_.size(); }
  void skipSpaces() {
    while (!atEnd() && text_.at(pos_).isSpace()) ++pos_;
  }
  [[noreturn]] void fail(const QString& why) const {
    // The position is reported 1-based, as pos_ + 1.
    throw TableError(QStringLiteral("Index expression \"%1\": %2 (at character %3)").arg(text_, why).arg(pos_ + 1));
  }

  // References to the caller's arguments: a Parser must not outlive the text and columns it was
  // made with, which parse() ensures by keeping it local.
  const QString& text_;
  const Columns& columns_;
  qsizetype pos_ = 0;
};

// Quotes a name as an SQL identifier, doubling any double quote inside, so a"b becomes "a""b".
QString quoted(const QString& name) {
  QString escaped = name;
  escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace

KeyExpression KeyExpression::parse(const QString& text, const Columns& columns) {
  KeyExpression e;
  e.text_ = text;
  e.columns_ = columns;
  Parser parser(text, columns);
  e.parts_ = parser.expression(&e.integer_);
  return e;
}

// For an integer expression this is the column's width, its only part being a plain column.
int KeyExpression::width() const {
  int w = 0;
  for (const KeyPart& p : parts_) w += p.length;
  return w;
}

QString KeyExpression::sql() const {
  // A lone integer column is used bare, so SQLite orders it by number rather than as padded text.
  if (integer_) return quoted(columns_[static_cast<std::size_t>(parts_.front().column)].name);
  QStringList terms;
  for (const KeyPart& p : parts_) {
    const Column& c = columns_[static_cast<std::size_t>(p.column)];
    // Padding with enough spaces that the substring always has its full length.
    const int pad = std::max(c.width, p.start - 1 + p.length);
    // ifnull turns NULL into an empty string before padding. For substr(zip,1,5) with ZIP width 8,
    // pad is max(8, 5) = 8: "1234" plus eight spaces, characters 1 to 5, gives "1234 ".
    QString t = QStringLiteral("substr(ifnull(%1,'')||'%2',%3,%4)")
                    .arg(quoted(c.name), QString(pad, QLatin1Char(' ')))
                    .arg(p.start)
                    .arg(p.length);
    if (p.upper) t = QStringLiteral("ts_upper(%1)").arg(t);
    terms << t;
  }
  return terms.join(QLatin1String("||"));
}

// Follows the same steps as the term sql() builds, so both give one key. For substr(add_key,7,4)
// with ADD_KEY width 8, pad is max(8, 10) = 10: "12HIGHST" padded to 10, four characters from
// index 6, gives "ST  ".
QString KeyExpression::partKey(std::size_t part, const QString& value) const {
  const KeyPart& p = parts_.at(part);
  const Column& c = columns_[static_cast<std::size_t>(p.column)];
  const QString stored = storedForm(value, c.width);
  const int pad = std::max(c.width, p.start - 1 + p.length);
  QString text = padToWidth(stored, pad).mid(p.start - 1, p.length);
  return p.upper ? upperKey(text) : text;
}

// `values` is indexed by column position, not by part, so it needs an entry for every column a
// part names; at() throws when one is missing.
QString KeyExpression::keyOf(const std::vector<QString>& values) const {
  QString key;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    key += partKey(i, values.at(static_cast<std::size_t>(parts_[i].column)));
  }
  return key;
}

// For "UPPER(post_out)+UPPER(name1)+Unique_ref", width 19 minus the last part's 10 keeps 9
// characters, "AB1 SMITH". With a single part, keep is 0 and the group key is empty.
QString KeyExpression::groupKey(const QString& fullKey) const {
  const int keep = width() - parts_.back().length;
  return fullKey.left(std::max(keep, 0)).trimmed();
}

namespace {

// Outside ASCII, the capital is used only when it differs and cp1252::fromUnicode accepts it; the
// byte it yields is discarded. One UTF-16 unit always maps to one, so the length never changes.
char16_t upperChar(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  const char16_t u = QChar::toUpper(c);
  unsigned char byte = 0;
  return (u != c && cp1252::fromUnicode(u, &byte)) ? u : c;
}

}  // namespace

QString upperKey(const QString& text) {
  QString out = text;
  QChar* d = out.data();
  for (qsizetype i = 0; i < out.size(); ++i) d[i] = QChar(upperChar(d[i].unicode()));
  return out;
}

// Upper-cases ASCII in the copy until the first byte of 0x80 or more. From there the whole text is
// decoded and upper-cased by upperKey, replacing the partial result.
void upperKeyUtf8(const char* text, int length, std::string* out) {
  out->assign(text, static_cast<std::size_t>(length));
  bool ascii = true;
  for (char& ch : *out) {
    if (static_cast<unsigned char>(ch) >= 0x80) {
      ascii = false;
      break;
    }
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  }
  if (ascii) return;
  const QByteArray upper = upperKey(QString::fromUtf8(text, length)).toUtf8();
  out->assign(upper.constData(), static_cast<std::size_t>(upper.size()));
}

// Both paths take the substring of the value followed by `pad` spaces. On the plain path one byte
// is one character: for "lee" with pad 5, start 1 and length 5, the result is "lee  ", or "LEE  "
// when upper.
void appendPartKeyUtf8(const KeyPart& part, int pad, std::string_view value, std::string* key, std::string* scratch) {
  const std::size_t padBytes = static_cast<std::size_t>(std::max(pad, 0));
  // A value of plain ASCII without a NUL (nearly every one) has a character
  // a byte: the part is its bytes, the padding after them, upper-cased in
  // place as upperKeyUtf8 would.
  bool plain = true;
  for (const char c : value) plain = plain && c != '\0' && static_cast<unsigned char>(c) < 0x80;
  if (plain) {
    const std::size_t total = value.size() + padBytes;
    // Start and length are clamped to the padded text, so a part reaching past it adds fewer bytes
    // instead of reading out of range.
    const std::size_t begin = std::min(static_cast<std::size_t>(std::max(part.start - 1, 0)), total);
    const std::size_t end = std::min(begin + static_cast<std::size_t>(std::max(part.length, 0)), total);
    for (std::size_t i = begin; i < end; ++i) {
      char c = i < value.size() ? value[i] : ' ';
      if (part.upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      key->push_back(c);
    }
    return;
  }
  // The text the term takes its substr of: the value, then the padding.
  const std::size_t total = value.size() + padBytes;
  auto at = [&](std::size_t i) -> unsigned char {
    return i < value.size() ? static_cast<unsigned char>(value[i]) : static_cast<unsigned char>(' ');
  };
  // As SQLite steps over a character of UTF-8 text: a byte from 0xC0 up
  // takes the continuation bytes after it; a NUL ends the text.
  auto skip = [&](std::size_t i) {
    // A lone byte from 0x80 to 0xBF counts as a character of its own, as in SQLite.
    if (at(i++) >= 0xC0)
      while (i < total && (at(i) & 0xC0) == 0x80) ++i;
    return i;
  };
  std::size_t begin = 0;
  // Steps over start - 1 characters, then takes up to `length` more; a NUL or the end of the
  // padding stops either walk early.
  for (int n = part.start - 1; n > 0 && begin < total && at(begin) != 0; --n) begin = skip(begin);
  std::size_t end = begin;
  for (int n = part.length; n > 0 && end < total && at(end) != 0; --n) end = skip(end);
  scratch->clear();
  for (std::size_t i = begin; i < end; ++i) scratch->push_back(static_cast<char>(at(i)));
  if (part.upper) upperKeyUtf8(scratch->data(), static_cast<int>(scratch->size()), scratch);
  key->append(*scratch);
}

}  // namespace twinsift::tables
