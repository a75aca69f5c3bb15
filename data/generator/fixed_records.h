// The five reference-file layouts and the formatting of one record of each.
//
// Every record is one line of fixed width ending in CR LF; the widths below
// count the CR LF. Text fields are blank-padded on the right. A value that
// does not fit its column is refused with a FieldError naming the word, the
// file and the field, never cut silently. The one deliberate exception is a
// key column: keys are indexed on their first 10 characters, so a longer
// word is written with its first 10 characters as key (the caller keeps the
// full word in a wider column where it needs it).
//
// Values are Windows-1252 text (see text_forms.h). Pure functions; any
// thread.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace refdata {

inline constexpr std::size_t kNamesRecordLength = 72;
inline constexpr std::size_t kNames2RecordLength = 81;
inline constexpr std::size_t kSurnamesRecordLength = 23;
inline constexpr std::size_t kMailsortRecordLength = 13;
inline constexpr std::size_t kTownsRecordLength = 16;
inline constexpr std::size_t kKeyWidth = 10;

// A value refused by its column.
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string word, std::string file, std::string field, std::size_t width, std::string origin);
  const std::string& word() const { return word_; }
  const std::string& file() const { return file_; }
  const std::string& field() const { return field_; }

 private:
  std::string word_, file_, field_;
};

// NAMES.DAT: one reading of a name word.
struct NamesRecord {
  char word_class = ' ';
  std::string equivalent;  // 25
  std::string key;         // the word in key form; its first 10 characters index the record
  char second_class = ' ';
  std::string code;   // exactly 2 characters
  std::string cased;  // 30
  bool neighbour = false;  // "T": resolved by NAMES2.DAT
  std::string origin;      // source list, for messages
};

// NAMES2.DAT: a reading of `word` decided by the word that follows it.
struct Names2Record {
  char word_class = ' ';
  std::string equivalent;  // 25
  std::string word;        // 10, the word itself (refused when longer)
  std::string neighbour;   // key: the deciding word, first 10 characters
  char second_class = ' ';
  std::string code;   // 2
  std::string cased;  // 30
  std::string origin;
};

// SURNAMES.DAT: a surname word for the hyphenated-surname rule.
struct SurnamesRecord {
  std::string key;  // first 10 characters index it
  char code = ' ';
  std::string text;  // 10
  std::string origin;
};

// MAILSORT.DAT: one postcode district, or one sector of a split district.
struct MailsortRecord {
  char residue = ' ';
  std::string district;  // 4
  char sector = ' ';     // blank: the whole district
  std::string selection;  // 5
  std::string origin;
};

// TOWNS.DAT: a town and its three-character code.
struct TownsRecord {
  char kind = ' ';   // column 0, not read by the engine
  std::string key;   // first 10 characters index it
  std::string code;  // 3
  std::string origin;
};

// Each returns the whole line including CR LF, or throws FieldError.
std::string format_record(const NamesRecord& r);
std::string format_record(const Names2Record& r);
std::string format_record(const SurnamesRecord& r);
std::string format_record(const MailsortRecord& r);
std::string format_record(const TownsRecord& r);

}  // namespace refdata
