/*
 * Reads CSV records from a stream and writes them back. CsvReader reads kProbeBytes at a time
 * through fill(), get() and peek() serve single bytes, and offset() places each byte in the whole
 * input. The first next() runs probe() once on the first block to refuse UTF-16 and binary data
 * and to settle the encoding where it can. next() then splits one record, end_line() keeps one
 * line-end kind and counts lines, and decode() settles or applies the encoding. Every refusal goes
 * through fail().
 */
#include "csv.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "import/utf8_sequence.h"

namespace lorvex_cli {

namespace {

// Outside 0-255, so it never equals a byte that get() or peek() return, since both cast through
// unsigned char.
constexpr int kEnd = std::char_traits<char>::eof();

const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// An invalid sequence, or one cut off by the string's end, makes the whole string invalid; an
// empty string is valid.
bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t code = 0;
    const int n = twinsift::import::Utf8Sequence(bytes(s) + i, s.size() - i, &code);
    if (n <= 0) return false;
    i += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes at most three bytes, so only code points below 0x10000 fit; the callers pass a byte or a
// char16_t, which stay in that range.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The characters of the Windows-1252 bytes 0x80-0x9F. The five bytes the code
// page leaves unassigned read as the C1 control of the same value, as the
// application reads them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only bytes 0x80-0x9F go through the table; every other byte keeps its value as the code point.
std::string utf8_from_windows1252(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (const unsigned char c : s)
    append_utf8(out, c >= 0x80 && c <= 0x9F ? kWindows1252High[c - 0x80] : c);
  return out;
}

// What a binary file's first bytes say it is, so that the user learns why a
// workbook is no CSV.
struct Signature {
  std::string_view bytes;
  std::size_t at;
  std::string_view looks_like;
};

constexpr std::array<Signature, 4> kSignatures = {{
    {"PK\x03\x04", 0, "an Excel workbook (.xlsx) or another zip archive"},
    {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 0, "an Excel workbook (.xls) or another Office document"},
    {"Standard Jet DB", 4, "an Access database (.mdb)"},
    {"%PDF", 0, "a PDF document"},
}};

// A control byte as the application counts them: tab, the line ends, form
// feed and the old end-of-file mark are text.
bool is_control(unsigned char c) {
  return c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A;
}

// NUL bytes between printable characters on most of the first block: the
// mark of UTF-16 text that came without its byte-order mark.
bool looks_like_utf16(std::string_view head) {
  // Counts pairs with one NUL half and one text half, in either order, so both byte orders are
  // caught. For "S\0u\0..." of 14 pairs all 14 count, and 14 * 2 >= 14 holds.
  const std::size_t pairs = head.size() / 2;
  std::size_t low_first = 0, high_first = 0;
  auto text = [](unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r'; };
  for (std::size_t i = 0; i < pairs; ++i) {
    const unsigned char a = bytes(head)[2 * i], b = bytes(head)[2 * i + 1];
    low_first += b == 0 && text(a);
    high_first += a == 0 && text(b);
  }
  return pairs > 0 && std::max(low_first, high_first) * 2 >= pairs;
}

// The line (1-based) holding byte `at` of `head`.
long line_of(std::string_view head, std::size_t at) {
  // LF ends a line, and so does a CR not followed by LF; a CR LF counts once, on its LF.
  long line = 1;
  for (std::size_t i = 0; i < at; ++i)
    if (head[i] == '\n' || (head[i] == '\r' && (i + 1 >= head.size() || head[i + 1] != '\n'))) ++line;
  return line;
}

std::string hex(unsigned char c) {
  char s[5];
  std::snprintf(s, sizeof s, "%02X", c);
  return s;
}

const char* line_end_name(int end) {
  // Indexed by LineEnd in its declared order: None, Lf, CrLf, Cr.
  static const char* const kNames[] = {"no line end", "LF", "CR LF", "CR"};
  return kNames[end];
}

}  // namespace

// A line or column of 0 leaves that part out, so fail(0, 0, what) throws `what` alone; the
// column's name is added only once the header holds that column.
void CsvReader::fail(long line, std::size_t column, const std::string& what) const {
  std::string where;
  if (line > 0) where = "line " + std::to_string(line);
  if (column > 0) {
    where += ", column " + std::to_string(column);
    if (column <= names_.size()) where += " (" + names_[column - 1] + ")";
  }
  throw CsvError(where.empty() ? what : where + ": " + what);
}

bool CsvReader::fill() {
  // base_ moves past the used block before the next one is read, so offset() counts from the
  // input's start; on the first fill it stays 0.
  base_ += static_cast<long long>(buffer_.size());
  buffer_.resize(kProbeBytes);
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.resize(static_cast<std::size_t>(in_.gcount()));
  pos_ = 0;
  if (in_.bad()) throw CsvError("the input could not be read after byte " + std::to_string(base_));
  return !buffer_.empty();
}

int CsvReader::get() {
  if (pos_ == buffer_.size() && !fill()) return kEnd;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

int CsvReader::peek() {
  if (pos_ == buffer_.size() && !fill()) return kEnd;
  return static_cast<unsigned char>(buffer_[pos_]);
}

// The first block decides, before any record is read, whether the input is
// text at all and in which encoding; the rules are the application's.
void CsvReader::probe() {
  // fill() loads the first block into the empty buffer, so the probe sees at most kProbeBytes
  // bytes.
  probed_ = true;
  fill();
  const std::string_view head = buffer_;
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
    fail(0, 0, "this is UTF-16 text (it begins with the byte-order mark " + hex(bytes(head)[0]) + " " +
                   hex(bytes(head)[1]) + "); save it as UTF-8 or Windows-1252");
  if (looks_like_utf16(head))
    fail(0, 0, "this is UTF-16 text without a byte-order mark (NUL bytes between the characters); "
               "save it as UTF-8 or Windows-1252");
  // More than one control byte in twenty is binary. A 41-byte block needs 3, so a single NUL in a
  // short CSV passes here, and next() refuses it with its line.
  std::size_t controls = 0, first = 0;
  for (std::size_t i = 0; i < head.size(); ++i)
    if (is_control(bytes(head)[i]) && controls++ == 0) first = i;
  if (controls * 20 > head.size()) {
    std::string what = "this is binary data, not CSV text: byte " + std::to_string(first + 1) + " (line " +
                       std::to_string(line_of(head, first)) + ") is the control byte 0x" + hex(bytes(head)[first]);
    for (const Signature& s : kSignatures)
      if (head.size() >= s.at + s.bytes.size() && head.substr(s.at, s.bytes.size()) == s.bytes)
        what += std::string("; it looks like ") + std::string(s.looks_like);
    fail(0, 0, what);
  }
  // Checked after the binary test; pos_ = 3 starts the first record past the mark.
  if (head.starts_with("\xEF\xBB\xBF")) {
    encoding_ = Encoding::Utf8;
    pos_ = 3;
    return;
  }
  bool multi_byte = false;
  // The first invalid sequence makes the input Windows-1252, and a sequence cut by the block's end
  // stops the walk. A valid block with a multi-byte sequence is UTF-8; plain ASCII stays
  // unsettled.
  for (std::size_t i = 0; i < head.size();) {
    char32_t code = 0;
    const int n = twinsift::import::Utf8Sequence(bytes(head) + i, head.size() - i, &code);
    if (n < 0) break;  // cut off by the end of the block
    if (n == 0) {
      encoding_ = Encoding::Windows1252;
      return;
    }
    multi_byte = multi_byte || n > 1;
    i += static_cast<std::size_t>(n);
  }
  encoding_ = multi_byte ? Encoding::Utf8 : Encoding::Ascii;
}

void CsvReader::end_line(LineEnd end) {
  // The first line end fixes the kind; any later end of another kind is refused, naming both
  // lines.
  if (line_end_ == LineEnd::None) {
    line_end_ = end;
    line_end_line_ = line_;
  } else if (end != line_end_) {
    fail(0, 0, "line " + std::to_string(line_) + " ends with " + line_end_name(static_cast<int>(end)) + ", but line " +
                   std::to_string(line_end_line_) + " with " + line_end_name(static_cast<int>(line_end_)) +
                   "; save the file with one kind of line end throughout (all LF, all CR LF or all CR)");
  }
  ++line_;
}

void CsvReader::decode(std::vector<std::string>& fields) {
  // The first record with a byte above 0x7F settles the encoding for good. For example, Caf\xE9
  // makes it Windows-1252, so a later Caf\xC3\xA9 is converted byte by byte and not read as UTF-8.
  if (encoding_ == Encoding::Ascii) {
    encoding_ = std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return valid_utf8(f); })
                    ? Encoding::Utf8
                    : Encoding::Windows1252;
  }
  if (encoding_ == Encoding::Windows1252) {
    for (std::string& f : fields) f = utf8_from_windows1252(f);
    return;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (valid_utf8(fields[i])) continue;
    const std::string shown = fields[i].size() > 60 ? fields[i].substr(0, 60) + "..." : fields[i];
    fail(record_line_, i + 1, "\"" + shown + "\" is not UTF-8, though the input before it is; save the file in one "
                                             "encoding (UTF-8 or Windows-1252)");
  }
}

bool CsvReader::next(std::vector<std::string>& fields) {
  if (!probed_) probe();
  fields.clear();
  // At end of input there is no record, so a final line end yields no extra record, while a blank
  // line before it does.
  if (peek() == kEnd) return false;
  record_line_ = line_;
  std::string field;
  bool quoted = false;      // inside a quoted field
  bool was_quoted = false;  // the current field began with a quote
  bool high = false;        // a byte above 0x7F, which the encoding must settle
  long quote_line = 0;      // where the open quote began
  // Each byte's offset from start is checked before the byte is kept, so the record's byte at
  // offset kMaxRecordBytes is refused.
  const long long start = offset();
  for (;;) {
    const long long at = offset();
    const int c = get();
    if (c == kEnd) {
      if (quoted) fail(quote_line, fields.size() + 1, "a quoted field is not closed by the end of the input");
      break;
    }
    if (static_cast<std::size_t>(at - start) >= kMaxRecordBytes) {
      const std::string limit = std::to_string(kMaxRecordBytes) + " bytes";
      if (quoted)
        fail(quote_line, fields.size() + 1,
             "a quoted field opened here runs past " + limit + "; is its closing quote missing?");
      fail(record_line_, fields.size() + 1, "a record longer than " + limit);
    }
    if (c == 0)
      fail(line_, fields.size() + 1,
           "a NUL byte (byte " + std::to_string(at + 1) + " of the input); a value cannot hold one");
    high = high || c >= 0x80;
    if (quoted) {
      // A doubled quote is one literal quote. Any other quote closes quoting, and the bytes after
      // it, up to the next comma or line end, still join this field.
      if (c == '"') {
        if (peek() == '"') {
          get();
          field.push_back('"');
        } else {
          quoted = false;
        }
      } else {
        // A line break of any kind counts, so that the line numbers of
        // later records are those an editor shows.
        if (c == '\n' || (c == '\r' && peek() != '\n')) ++line_;
        field.push_back(static_cast<char>(c));
      }
      continue;
    }
    // A quote opens quoting only as a field's first byte. Elsewhere, or after a quoted field has
    // closed empty, it is kept as text.
    if (c == '"' && field.empty() && !was_quoted) {
      quoted = was_quoted = true;
      quote_line = line_;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
      was_quoted = false;
    } else if (c == '\n') {
      end_line(LineEnd::Lf);
      break;
    } else if (c == '\r') {
      const bool lf = peek() == '\n';
      if (lf) get();
      end_line(lf ? LineEnd::CrLf : LineEnd::Cr);
      break;
    } else {
      field.push_back(static_cast<char>(c));
    }
  }
  fields.push_back(std::move(field));
  if (high) decode(fields);
  // names_ is empty while the header itself is read, so the header is neither checked nor padded;
  // later records are padded to its width.
  if (!names_.empty()) {
    if (fields.size() > names_.size())
      fail(0, 0, "line " + std::to_string(record_line_) + " has " + std::to_string(fields.size()) +
                     " fields, the header " + std::to_string(names_.size()));
    fields.resize(names_.size());
  }
  return true;
}

void CsvReader::read_header(std::vector<std::string>& names) {
  if (!next(names)) throw CsvError("no header line: the input is empty");
  if (names.size() == 1 && names[0].empty())
    fail(record_line_, 0, "the header line is blank; the first line must name the columns");
  names_ = names;
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = bytes(text)[i];
    char32_t code = 0;
    const int n = twinsift::import::Utf8Sequence(bytes(text) + i, text.size() - i, &code);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F || n <= 0) {
      out += "\\x" + hex(c);
    } else if (code >= 0x80 && code <= 0x9F) {
      out += "\\u00" + hex(static_cast<unsigned char>(code));
    } else {
      out.append(text.substr(i, static_cast<std::size_t>(n)));
      i += static_cast<std::size_t>(n);
      continue;
    }
    i += n > 0 ? static_cast<std::size_t>(n) : 1;
  }
  return out;
}

void write_csv_record(std::ostream& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out << ',';
    const std::string& f = fields[i];
    // Only a field holding a comma, quote, CR or LF is quoted; an empty field writes nothing and
    // reads back as empty.
    if (f.find_first_of(",\"\r\n") == std::string::npos) {
      out << f;
      continue;
    }
    out << '"';
    for (char c : f) {
      if (c == '"') out << '"';
      out << c;
    }
    out << '"';
  }
  out << '\n';
}

}  // namespace lorvex_cli
