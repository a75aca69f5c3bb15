// make_records: writes a realistic UK or US name-and-address file with
// duplicates, and its true clusters.
//
//   make_records --sources DIR [--nationality UK|US] [--records N] [--seed S]
//                [--duplicates PERCENT] [--businesses PERCENT]
//                --out FILE.csv [--clusters FILE.csv] [--entities FILE.csv]
//
// DIR is the reference data sources folder (data/sources). The clusters go
// to FILE.clusters.csv beside the output unless named. --businesses writes
// about PERCENT of the records at business addresses (default 0: none, the
// file as before). --entities also writes every record's true entity at
// each matching level (Ref,Cluster,Family,Household,Company). Every file is
// written to a temporary name and renamed into place. Exit status: 0 done,
// 1 a list or an output could not be used, 2 a usage error.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "record_generator.h"

namespace {

int usage(const std::string& why) {
  std::cerr << "make_records: " << why << "\n"
            << "usage: make_records --sources DIR [--nationality UK|US] [--records N] [--seed S]\n"
            << "                    [--duplicates PERCENT] [--businesses PERCENT]\n"
            << "                    --out FILE.csv [--clusters FILE.csv] [--entities FILE.csv]\n";
  return 2;
}

bool to_number(const std::string& s, std::uint64_t& n) {
  if (s.empty() || s.size() > 12) return false;
  n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using twinsift::bench::GeneratorOptions;
  GeneratorOptions options;
  std::string sources, out, clusters_out, entities_out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    std::uint64_t n = 0;
    if (arg == "--sources") {
      if (!value(sources)) return usage("--sources needs a folder");
    } else if (arg == "--out") {
      if (!value(out)) return usage("--out needs a file");
    } else if (arg == "--clusters") {
      if (!value(clusters_out)) return usage("--clusters needs a file");
    } else if (arg == "--entities") {
      if (!value(entities_out)) return usage("--entities needs a file");
    } else if (arg == "--nationality") {
      if (!value(v) || (v != "UK" && v != "US")) return usage("--nationality is UK or US");
      options.nationality = v == "UK" ? twinsift::bench::Nationality::kUK : twinsift::bench::Nationality::kUS;
    } else if (arg == "--records") {
      if (!value(v) || !to_number(v, n) || n == 0 || n > 50'000'000) return usage("--records is 1 to 50000000");
      options.records = n;
    } else if (arg == "--seed") {
      if (!value(v) || !to_number(v, n)) return usage("--seed is a whole number");
      options.seed = n;
    } else if (arg == "--duplicates") {
      if (!value(v) || !to_number(v, n) || n > 100) return usage("--duplicates is 0 to 100");
      options.duplicate_percent = static_cast<int>(n);
    } else if (arg == "--businesses") {
      if (!value(v) || !to_number(v, n) || n > 100) return usage("--businesses is 0 to 100");
      options.business_percent = static_cast<int>(n);
    } else {
      return usage("unknown option " + arg);
    }
  }
  if (sources.empty()) return usage("--sources is required");
  if (out.empty()) return usage("--out is required");
  if (clusters_out.empty()) {
    std::filesystem::path p(out);
    clusters_out = (p.parent_path() / (p.stem().string() + ".clusters.csv")).string();
  }

  try {
    const auto lists = twinsift::bench::read_generator_lists(sources);
    const std::string out_tmp = out + ".tmp", clusters_tmp = clusters_out + ".tmp";
    const std::string entities_tmp = entities_out.empty() ? std::string() : entities_out + ".tmp";
    twinsift::bench::GeneratorCounts counts;
    {
      std::ofstream records(out_tmp, std::ios::binary), clusters(clusters_tmp, std::ios::binary);
      if (!records) throw std::runtime_error(out_tmp + ": cannot be written");
      if (!clusters) throw std::runtime_error(clusters_tmp + ": cannot be written");
      std::ofstream entities;
      if (!entities_tmp.empty()) {
        entities.open(entities_tmp, std::ios::binary);
        if (!entities) throw std::runtime_error(entities_tmp + ": cannot be written");
      }
      counts = twinsift::bench::generate_records(lists, options, records, clusters,
                                                 entities_tmp.empty() ? nullptr : &entities);
      records.flush();
      clusters.flush();
      if (!records) throw std::runtime_error(out_tmp + ": writing failed");
      if (!clusters) throw std::runtime_error(clusters_tmp + ": writing failed");
      if (!entities_tmp.empty()) {
        entities.flush();
        if (!entities) throw std::runtime_error(entities_tmp + ": writing failed");
      }
    }
    std::filesystem::rename(out_tmp, out);
    std::filesystem::rename(clusters_tmp, clusters_out);
    if (!entities_tmp.empty()) std::filesystem::rename(entities_tmp, entities_out);
    std::cerr << "make_records: " << counts.records << " records of " << counts.people << " people in "
              << counts.households << " households (" << counts.duplicate_records << " duplicates";
    if (options.business_percent > 0)
      std::cerr << "; " << counts.business_records << " at " << counts.company_sites << " company sites and "
                << counts.sole_traders << " sole traders";
    std::cerr << ") -> " << out << ", " << clusters_out;
    if (!entities_out.empty()) std::cerr << ", " << entities_out;
    std::cerr << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "make_records: " << e.what() << "\n";
    return 1;
  }
}
