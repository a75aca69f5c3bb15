// make_refdata --sources DIR --out DIR
//
// Writes OUT/DATUK and OUT/DATUS, each with NAMES.DAT, NAMES2.DAT,
// SURNAMES.DAT, MAILSORT.DAT and TOWNS.DAT, from the word lists in DIR.
// The output depends only on the lists: the same lists give the same bytes.
// All ten files are formatted first and then each is written to a temporary
// name and renamed into place, so a failed run never leaves a half-written
// or mixed set of files for the engine to index.
// Exit status: 0 done, 1 a list is missing or a word does not fit its column
// (the message names the word, the file and the field), 2 a usage error.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fixed_records.h"
#include "name_words.h"
#include "place_tables.h"
#include "source_lists.h"

namespace {

namespace fs = std::filesystem;
using namespace refdata;

struct OutputFile {
  fs::path path;
  std::string bytes;
};

template <typename Record>
OutputFile format_file(const fs::path& folder, const char* name, const std::vector<Record>& records) {
  OutputFile f{folder / name, {}};
  for (const auto& r : records) f.bytes += format_record(r);
  return f;
}

// Formats the five files of one folder; nothing is written yet.
std::vector<OutputFile> format_folder(const fs::path& sources, const fs::path& out, Nationality nationality) {
  const NameFiles names = build_name_files(sources, nationality);
  const PlaceFiles places = build_place_files(sources, nationality);
  const fs::path folder = out / folder_name(nationality);
  std::cout << folder_name(nationality) << ": " << names.names.size() << " name words, " << names.names2.size()
            << " context readings (" << names.contexts_dropped << " left out beyond 12 per neighbour), "
            << names.surnames.size() << " surnames, " << places.mailsort.size() << " mailsort districts, "
            << places.towns.size() << " towns\n";
  return {format_file(folder, "NAMES.DAT", names.names), format_file(folder, "NAMES2.DAT", names.names2),
          format_file(folder, "SURNAMES.DAT", names.surnames), format_file(folder, "MAILSORT.DAT", places.mailsort),
          format_file(folder, "TOWNS.DAT", places.towns)};
}

void write_file(const OutputFile& f) {
  fs::create_directories(f.path.parent_path());
  const fs::path temporary = f.path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    if (!out) throw SourceError("cannot write " + temporary.string());
  }
  fs::rename(temporary, f.path);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path sources, out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--sources" || arg == "--out") && i + 1 < argc) {
      (arg == "--sources" ? sources : out) = argv[++i];
    } else {
      std::cerr << "make_refdata: unknown argument '" << arg << "'\n";
      sources.clear();
      break;
    }
  }
  if (sources.empty() || out.empty()) {
    std::cerr << "usage: make_refdata --sources DIR --out DIR\n";
    return 2;
  }
  try {
    // Every record of both folders is formatted (and so checked) before the
    // first file is written: a refused word leaves the old files as they were.
    std::vector<OutputFile> files = format_folder(sources, out, Nationality::kUK);
    for (auto& f : format_folder(sources, out, Nationality::kUS)) files.push_back(std::move(f));
    for (const auto& f : files) write_file(f);
  } catch (const std::exception& e) {
    std::cerr << "make_refdata: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
