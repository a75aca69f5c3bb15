/*
 * Turns one record of each of the five reference layouts into one fixed-width line. Each
 * format_record appends its fields from left to right through put, put_key and put_char. It then
 * calls finish, which adds CR LF and checks the total against the layout length. Text fields are
 * blank-padded on the right. A value too long for its column throws FieldError, which carries the
 * word, the file and the field, with the record's source list added to the message. Key columns
 * take only their first 10 characters instead of being refused.
 */
#include "fixed_records.h"

namespace refdata {
namespace {

// Appends `value` padded to `width`, refusing a longer value.
void put(std::string& line, std::string_view value, std::size_t width, std::string_view word, const char* file,
         const char* field, std::string_view origin) {
  // The check comes before any append, so a refused value leaves nothing of itself in the line.
  // The thrown error unwinds the whole record.
  if (value.size() > width)
    throw FieldError(std::string(word), file, field, width, std::string(origin));
  line.append(value);
  // Right-pads with blanks. "BOB" in a width of 10 becomes "BOB" followed by 7 blanks.
  line.append(width - value.size(), ' ');
}

// A key column: the first 10 characters, on purpose. An empty key is refused:
// it would index a record under the blank key.
void put_key(std::string& line, std::string_view key, std::string_view word, const char* file, const char* field,
             std::string_view origin) {
  // A key that starts with a blank is refused as well as an empty one, since the indexed column
  // would then begin with padding.
  if (key.empty() || key.front() == ' ') throw FieldError(std::string(word), file, field, kKeyWidth, std::string(origin));
  // Longer keys are cut rather than refused. "SCHWARZENEGGER" is written as "SCHWARZENE", so the
  // over-length check in put can never fire here.
  put(line, key.substr(0, kKeyWidth), kKeyWidth, word, file, field, origin);
}

// A NUL character is written as a blank, the same as the blank default of the records' char
// fields, so the column always holds one printable byte.
void put_char(std::string& line, char c) { line += c == '\0' ? ' ' : c; }

std::string finish(std::string& line, std::size_t length) {
  line += "\r\n";
  // Guards the sum of the field widths, not the data. For NAMES.DAT, 1+25+10+1+2+30+1 plus CR LF
  // gives 72. A mismatch raises logic_error rather than FieldError.
  if (line.size() != length) throw std::logic_error("record layout does not add up to its length");
  return line;
}

}  // namespace

// Builds the message from the parts. Word "BOB" with origin "t" gives: "BOB" (from t) does not fit
// NAMES.DAT field 'key' (10 characters). An empty origin drops the parenthesis.
FieldError::FieldError(std::string word, std::string file, std::string field, std::size_t width, std::string origin)
    : std::runtime_error("\"" + word + "\"" + (origin.empty() ? "" : " (from " + origin + ")") + " does not fit " +
                         file + " field '" + field + "' (" + std::to_string(width) + " characters)"),
      word_(std::move(word)),
      file_(std::move(file)),
      field_(std::move(field)) {}

std::string format_record(const NamesRecord& r) {
  static constexpr const char* kFile = "NAMES.DAT";
  std::string line;
  line.reserve(kNamesRecordLength);
  put_char(line, r.word_class);
  // NAMES.DAT errors name the record by its key, so every field's FieldError reports the same
  // word.
  put(line, r.equivalent, 25, r.key, kFile, "equivalent name", r.origin);
  put_key(line, r.key, r.key, kFile, "key", r.origin);
  put_char(line, r.second_class);
  // The code must be exactly two characters, with no padding, so both "F" and "FNX" are refused.
  if (r.code.size() != 2) throw FieldError(r.key, kFile, "two-character code", 2, r.origin);
  line += r.code;
  put(line, r.cased, 30, r.key, kFile, "cased form", r.origin);
  // The last data column, position 69, holds 'T' when NAMES2.DAT has readings for this key,
  // otherwise a blank.
  put_char(line, r.neighbour ? 'T' : ' ');
  return finish(line, kNamesRecordLength);
}

std::string format_record(const Names2Record& r) {
  static constexpr const char* kFile = "NAMES2.DAT";
  std::string line;
  line.reserve(kNames2RecordLength);
  put_char(line, r.word_class);
  put(line, r.equivalent, 25, r.word, kFile, "equivalent name", r.origin);
  // Checked explicitly because put would accept an empty word and pad it to 10 blanks.
  if (r.word.empty()) throw FieldError(r.word, kFile, "word", 10, r.origin);
  put(line, r.word, 10, r.word, kFile, "word", r.origin);
  // The error names the word and its neighbour together, for example "DE SOUZA", since the
  // neighbour alone does not identify the reading.
  put_key(line, r.neighbour, r.word + " " + r.neighbour, kFile, "neighbour key", r.origin);
  put_char(line, r.second_class);
  if (r.code.size() != 2) throw FieldError(r.word, kFile, "two-character code", 2, r.origin);
  line += r.code;
  put(line, r.cased, 30, r.word, kFile, "cased form", r.origin);
  return finish(line, kNames2RecordLength);
}

std::string format_record(const SurnamesRecord& r) {
  static constexpr const char* kFile = "SURNAMES.DAT";
  std::string line;
  line.reserve(kSurnamesRecordLength);
  put_key(line, r.key, r.key, kFile, "key", r.origin);
  put_char(line, r.code);
  put(line, r.text, 10, r.key, kFile, "text", r.origin);
  return finish(line, kSurnamesRecordLength);
}

std::string format_record(const MailsortRecord& r) {
  static constexpr const char* kFile = "MAILSORT.DAT";
  std::string line;
  line.reserve(kMailsortRecordLength);
  put_char(line, r.residue);
  // An empty district is refused like an over-long one. The error reports the column width of 4.
  if (r.district.empty()) throw FieldError(r.district, kFile, "district", 4, r.origin);
  put(line, r.district, 4, r.district, kFile, "district", r.origin);
  put_char(line, r.sector);
  // The selection code has an exact width of 5. Shorter and longer values are both refused.
  if (r.selection.size() != 5) throw FieldError(r.selection, kFile, "selection code", 5, r.origin);
  line += r.selection;
  return finish(line, kMailsortRecordLength);
}

std::string format_record(const TownsRecord& r) {
  static constexpr const char* kFile = "TOWNS.DAT";
  std::string line;
  line.reserve(kTownsRecordLength);
  // Width checks for the layout: 1+10+3 plus CR LF gives 16.
  put_char(line, r.kind);
  put_key(line, r.key, r.key, kFile, "key", r.origin);
  put(line, r.code, 3, r.key, kFile, "code", r.origin);
  return finish(line, kTownsRecordLength);
}

}  // namespace refdata
