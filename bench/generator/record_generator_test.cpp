#include "record_generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace twinsift::bench {
namespace {

const GeneratorLists& lists() {
  static const GeneratorLists l = read_generator_lists(TWINSIFT_SOURCE_DIR "/data/sources");
  return l;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Output {
  std::string records, clusters;
  GeneratorCounts counts;
};

Output run(Nationality n, std::uint64_t records, std::uint64_t seed) {
  GeneratorOptions o;
  o.nationality = n;
  o.records = records;
  o.seed = seed;
  std::ostringstream r, c;
  Output out;
  out.counts = generate_records(lists(), o, r, c);
  out.records = r.str();
  out.clusters = c.str();
  return out;
}

TEST(RecordGenerator, WritesExactlyTheRecordsAskedForWithTheirClustersByReference) {
  for (Nationality n : {Nationality::kUK, Nationality::kUS}) {
    const Output out = run(n, 2000, 7);
    const auto records = lines_of(out.records);
    const auto clusters = lines_of(out.clusters);
    ASSERT_EQ(records.size(), 2001u);  // the header and 2000 records
    ASSERT_EQ(clusters.size(), 2001u);
    EXPECT_EQ(records[0], n == Nationality::kUK
                              ? "Title,Forename,Surname,Company,Address 1,Address 2,Address 3,Town,County,Postcode,Telephone"
                              : "Name,Company,Address,Address 2,City,State,Zip,Phone");
    EXPECT_EQ(clusters[0], "Ref,Cluster,Household");
    // References are the records' line numbers, the header counted.
    EXPECT_EQ(clusters[1].substr(0, 2), "2,");
    EXPECT_EQ(clusters.back().substr(0, 5), "2001,");

    // A quarter of the people or so have further records; each cluster
    // keeps to one household.
    std::map<std::string, std::set<std::string>> households_of_cluster;
    std::map<std::string, int> size;
    for (std::size_t i = 1; i < clusters.size(); ++i) {
      const std::string& line = clusters[i];
      const auto a = line.find(','), b = line.rfind(',');
      const std::string cluster = line.substr(a + 1, b - a - 1);
      households_of_cluster[cluster].insert(line.substr(b + 1));
      ++size[cluster];
    }
    for (const auto& [cluster, households] : households_of_cluster) EXPECT_EQ(households.size(), 1u) << cluster;
    std::size_t duplicated = 0;
    for (const auto& [cluster, n_records] : size) duplicated += n_records > 1;
    EXPECT_EQ(static_cast<std::uint64_t>(out.counts.records), 2000u);
    EXPECT_EQ(size.size(), out.counts.people);
    EXPECT_GT(duplicated * 100, size.size() * 15);
    EXPECT_LT(duplicated * 100, size.size() * 35);
  }
}

TEST(RecordGenerator, TheSameSeedGivesTheSameFileAndAnotherSeedAnother) {
  const Output a = run(Nationality::kUK, 500, 3), b = run(Nationality::kUK, 500, 3), c = run(Nationality::kUK, 500, 4);
  EXPECT_EQ(a.records, b.records);
  EXPECT_EQ(a.clusters, b.clusters);
  EXPECT_NE(a.records, c.records);
}

TEST(RecordGenerator, ListsThatCannotBeReadAreNamed) {
  try {
    read_generator_lists("/nonexistent/sources");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/sources/forenames.tsv"), std::string::npos) << e.what();
  }
}

std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

// Business records, and every record's entity at each level. The entities
// are what the level benchmark scores the engine against, so a fault in them
// would pass for a fault of the engine.
TEST(RecordGenerator, BusinessRecordsCarryTheirEntityAtEveryLevel) {
  for (Nationality n : {Nationality::kUK, Nationality::kUS}) {
    GeneratorOptions o;
    o.nationality = n;
    o.records = 3000;
    o.seed = 5;
    o.business_percent = 20;
    std::ostringstream records, clusters, entities, records_alone, clusters_alone;
    const GeneratorCounts counts = generate_records(lists(), o, records, clusters, &entities);
    generate_records(lists(), o, records_alone, clusters_alone);
    // Asking for the entities draws nothing: the same records either way.
    EXPECT_TRUE(records.str() == records_alone.str());
    EXPECT_TRUE(clusters.str() == clusters_alone.str());
    EXPECT_GT(counts.business_records, 500u);
    EXPECT_LT(counts.business_records, 700u);

    const auto record_lines = lines_of(records.str());
    const auto cluster_lines = lines_of(clusters.str());
    const auto entity_lines = lines_of(entities.str());
    ASSERT_EQ(entity_lines.size(), 3001u);
    EXPECT_EQ(entity_lines[0], "Ref,Cluster,Family,Household,Company,Persons");
    const std::size_t company_column = n == Nationality::kUK ? 3 : 1;
    // What each entity spans: a person lies in one family, a family and a
    // company in one household; records without a company make an entity
    // only with the same person's.
    std::map<std::string, std::set<std::string>> families_of_cluster, households_of_family, households_of_company,
        clusters_of_company, names_of_company;
    for (std::size_t i = 1; i < entity_lines.size(); ++i) {
      const auto e = cells_of(entity_lines[i]);
      ASSERT_EQ(e.size(), 6u) << entity_lines[i];
      // A record names its own person, a joint record ("&") the two of the couple.
      const bool joint = record_lines[i].find(" & ") != std::string::npos;
      if (!joint) {
        EXPECT_EQ(e[5], e[1]) << record_lines[i];
      }
      if (e[5].find('+') != std::string::npos) {
        EXPECT_TRUE(joint) << record_lines[i];
      }
      EXPECT_EQ(e[0] + "," + e[1] + "," + e[3], cluster_lines[i]);
      families_of_cluster[e[1]].insert(e[2]);
      households_of_family[e[2]].insert(e[3]);
      households_of_company[e[4]].insert(e[3]);
      const std::string company = cells_of(record_lines[i]).at(company_column);
      clusters_of_company[e[4]].insert(company.empty() ? "none " + e[1] : e[1]);
      names_of_company[e[4]].insert(company);
    }
    for (const auto& [cluster, families] : families_of_cluster) EXPECT_EQ(families.size(), 1u) << cluster;
    for (const auto& [family, households] : households_of_family) EXPECT_EQ(households.size(), 1u) << family;
    std::size_t contacts = 0, written_otherwise = 0;
    for (const auto& [company, households] : households_of_company) {
      EXPECT_EQ(households.size(), 1u) << company;
      const auto& members = clusters_of_company[company];
      const bool without = members.rbegin()->rfind("none ", 0) == 0;  // "none" sorts after the numbers
      if (without) {
        EXPECT_EQ(members.size(), 1u) << company;
      }
      contacts += !without && members.size() > 1;
      written_otherwise += names_of_company[company].size() > 1;
    }
    // Companies with several contacts, and names written more than one way.
    EXPECT_GT(contacts, 40u);
    EXPECT_GT(written_otherwise, 60u);
  }
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bundled samples are the generator's output for seed 1 (samples/README.md):
// a change to the generator or its lists must come with new samples.
TEST(RecordGenerator, TheBundledSamplesAreWhatTheGeneratorWrites) {
  for (const auto& [n, name] : {std::pair{Nationality::kUK, "uk"}, std::pair{Nationality::kUS, "us"}}) {
    const Output out = run(n, 3000, 1);
    const std::string base = std::string(TWINSIFT_SOURCE_DIR "/samples/") + name + "_sample";
    EXPECT_TRUE(out.records == file_text(base + ".csv")) << base << ".csv is stale";
    EXPECT_TRUE(out.clusters == file_text(base + ".clusters.csv")) << base << ".clusters.csv is stale";
  }
}

}  // namespace
}  // namespace twinsift::bench
