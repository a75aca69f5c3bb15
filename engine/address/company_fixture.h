// Test helper: a small NAMES.DAT (with empty companion files) for the
// company, job-title and dispatcher tests, written into a temporary folder
// and loaded as the engine loads its data folder, and a LineAnalysis over
// it with the results and targets it fills.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "address/line_analysis.h"
#include "names/name_block.h"
#include "refdata/reference_data.h"
#include "refdata/reference_file_fixture.h"
#include "refdata/reference_records.h"

namespace lorvex::testing {

struct CompanyNameEntry {
  std::string_view cls, equivalent, key, cls2, code, cased;
};

class CompanyTablesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string names;
    for (const CompanyNameEntry& e : kNames)
      names += record_line(kNamesFile.record_length,
                           {{0, e.cls}, {1, e.equivalent}, {26, e.key}, {36, e.cls2}, {37, e.code}, {39, e.cased}});
    dir.write("NAMES.DAT", names);
    dir.write("NAMES2.DAT", "");
    dir.write("SURNAMES.DAT", "");
    dir.write("MAILSORT.DAT", "");
    dir.write("TOWNS.DAT", "");
    ASSERT_EQ(tables.load(dir.path().string()).status, LoadStatus::kLoaded);
  }

  static constexpr CompanyNameEntry kNames[] = {
      {"B", "", "LTD", "", "BB", "Ltd"},          {"B", "", "COMPANY", "", "BB", "Company"},
      {"B", "", "THE", "", "BB", ""},             {"B", "", "PLC", "", "BB", "plc"},
      {"B", "", "SONS", "", "BB", "Sons"},        {"B", "", "BUILDERS", "", "BB", "Builders"},
      {"B", "", "WIDGETS", "", "BB", "Widgets"},  {"S", "", "SMITH", "", "", "Smith"},
      {"S", "", "JONES", "", "", ""},             {"S", "", "HSBC", "", "", "HSBC"},
      {"M", "", "SPENCER", "M", "", "Spencer"},   {"M", "", "JOHN", "M", "", "John"},
      {"N", "", "JEAN", "E", "", "Jean"},         {"P", "", "MR", "M", "PS", "Mr"},
      {"E", "", "OCCUPIER", "", "EE", ""},        {"J", "", "DIRECTOR", "", "JJ", "Director"},
      {"J", "", "MANAGER", "", "JJ", "Manager"},  {"D", "", "SALES", "", "DD", "Sales"},
      {"D", "", "FINANCE", "", "DD", "Finance"},  {"A", "", "STREET", "", "AA", "Street"},
      {"M", "WILLIAM", "BILL", "M", "", ""},
  };

  TempFolder dir;
  ReferenceData tables;
};

// One record's analysis: the settings, results and targets, reset per case.
struct AnalysisUnderTest {
  GenerationSettings settings{};
  CompanyResult company{};
  JobResult job{};
  NameBlock name_block{};
  FixedText<100> handed_line{};
  LineAnalysis analysis;

  AnalysisUnderTest(ReferenceData& tables, LineSwitches switches)
      : analysis{settings, tables, switches, {}, {}, company, job, &name_block, &handed_line} {
    handed_line.clear();
  }
};

}  // namespace lorvex::testing
