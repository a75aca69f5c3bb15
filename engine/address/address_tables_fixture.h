// Test helper: small NAMES.DAT, TOWNS.DAT and MAILSORT.DAT for the address
// analyser, written into a temporary folder and loaded as the engine loads
// its data folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "refdata/reference_data.h"
#include "refdata/reference_file_fixture.h"
#include "refdata/reference_records.h"

namespace lorvex::testing {

struct AddressNameEntry {
  std::string_view cls, key, code, cased;
};

// Address words as the generated NAMES.DAT has them: thoroughfare types
// (A), counties (C), states (T, with their code), countries (O foreign, L
// home), and a few name and business words for the scan of the first lines.
constexpr AddressNameEntry kAddressNames[] = {
    {"A", "STREET", "", "Street"}, {"A", "ROAD", "", "Road"},     {"A", "ST", "", "St"},
    {"A", "AVENUE", "", "Avenue"}, {"A", "BOX", "", "Box"},       {"A", "LANE", "", "Lane"},
    {"C", "YORKSHIRE", "", "Yorkshire"}, {"C", "KENT", "", "Kent"}, {"C", "LONDON", "", "London"},
    {"T", "IL", "IL", "IL"},  {"A", "CT", "", "Ct"}, {"T", "CT", "CT", "CT"},       {"T", "NY", "NY", "NY"},       {"T", "ILLINOIS", "IL", "Illinois"},
    {"O", "FRANCE", "", "France"}, {"O", "IRELAND", "", "Ireland"}, {"L", "ENGLAND", "", "England"},
    {"O", "USA", "", "USA"},       {"E", "OCCUPIER", "", ""},
    {"P", "MR", "PS", "Mr"},       {"M", "JOHN", "", "John"},     {"S", "SMITH", "", "Smith"},
    {"B", "LTD", "", "Ltd"},       {"0", "FIFTH", "", "Fifth"},
};

constexpr std::string_view kAddressTowns[][2] = {
    {"LONDON", "A01"}, {"LEEDS", "5LS"}, {"SPRINGFIELD", "S01"}, {"NEW YORK", "N01"}, {"DUBLIN", "D01"}, {"HARTFORD", "H01"},
};

class AddressTables : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string names, towns, mailsort;
    for (const AddressNameEntry& e : kAddressNames)
      names += record_line(kNamesFile.record_length, {{0, e.cls}, {26, e.key}, {37, e.code}, {39, e.cased}});
    for (const auto& t : kAddressTowns) towns += record_line(kTownsFile.record_length, {{1, t[0]}, {11, t[1]}});
    for (std::string_view d : {"LS1", "SW1A"})
      mailsort += record_line(kMailsortFile.record_length, {{0, "A"}, {1, d}, {5, " "}, {6, "12345"}});
    dir.write("NAMES.DAT", names);
    dir.write("NAMES2.DAT", "");
    dir.write("SURNAMES.DAT", "");
    dir.write("MAILSORT.DAT", mailsort);
    dir.write("TOWNS.DAT", towns);
    ASSERT_EQ(tables.load(dir.path().string()).status, LoadStatus::kLoaded);
  }

  TempFolder dir;
  ReferenceData tables;
};

}  // namespace lorvex::testing
