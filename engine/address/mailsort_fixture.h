// Test helper: a small MAILSORT.DAT in a temporary folder, indexed as the
// engine indexes it.
//
//   SW1A  whole district, residue A, code 12345
//   W1    split: sector 0 residue E code 33330; sector 4 residue F code 33334
//   W14   whole district, residue X, code 44444 (W1 sector 4 must not reach it)
//   M60   split, sector 1 only: residue B code 22221
#pragma once

#include <span>
#include <string>

#include "refdata/keyed_file_table.h"
#include "refdata/reference_file_fixture.h"
#include "refdata/reference_records.h"

namespace lorvex::testing {

class MailsortFixture {
 public:
  MailsortFixture() {
    const auto line = [](std::string_view residue, std::string_view district, std::string_view sector,
                         std::string_view code) {
      return record_line(kMailsortFile.record_length, {{0, residue}, {1, district}, {5, sector}, {6, code}});
    };
    const std::string content = line("A", "SW1A", " ", "12345") + line("E", "W1", "0", "33330") +
                                line("F", "W1", "4", "33334") + line("X", "W14", " ", "44444") +
                                line("B", "M60", "1", "22221");
    table_.build(folder_.write("MAILSORT.DAT", content), kMailsortFile.record_length,
                 std::span(kMailsortFile.keys.data(), kMailsortFile.key_count));
  }

  KeyedFileTable& table() { return table_; }

 private:
  TempFolder folder_;
  KeyedFileTable table_;
};

}  // namespace lorvex::testing
