/*
 * Builds the five reference tables from one folder. load() first clears every slot. It then
 * normalises the folder text, and for each entry of kLoadOrder it checks that the file opens and
 * has its table index that file. The first file that fails returns its static message at once.
 * Only after all five are built are the tables' content hashes folded into one identity value and
 * the loaded flag set.
 */
#include "refdata/reference_data.h"

#include <span>
#include <string>

#include "refdata/byte_hash.h"
#include "refdata/mapped_file.h"
#include "refdata/reference_records.h"

namespace lorvex {
namespace {

constexpr std::string_view kNoPathMessage = "No DAT path passed to initialisation routine";

struct FileToLoad {
  const ReferenceFileLayout* layout;
  TableSlot slot;
  std::string_view missing_message;
};

// In the order the files are checked and indexed.
constexpr std::array<FileToLoad, 5> kLoadOrder{{
    {&kNamesFile, TableSlot::kNames,
     "The NAMES.DAT file in the path supplied doesn't exist, or could not be opened"},
    {&kSurnamesFile, TableSlot::kSurnames,
     "The SURNAMES.DAT file in the path supplied doesn't exist, or could not be opened"},
    {&kNames2File, TableSlot::kNames2,
     "The NAMES2.DAT file in the path supplied doesn't exist, or could not be opened"},
    {&kMailsortFile, TableSlot::kMailsort,
     "The MAILSORT.DAT file in the path supplied doesn't exist, or could not be opened"},
    {&kTownsFile, TableSlot::kTowns,
     "The TOWNS.DAT file in the path supplied doesn't exist, or could not be opened"},
}};

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

}  // namespace

LoadOutcome ReferenceData::load(std::string_view data_path) {
  // Reset before anything can fail, so an early return never leaves the flag, identity or tables
  // of an earlier folder.
  tables_loaded_ = false;
  identity_ = 0;
  for (auto& t : tables_) t = KeyedFileTable();

  std::string folder(data_path.substr(0, kMaxDataPathLength));
  while (!folder.empty() && folder.back() == ' ') folder.pop_back();
  if (folder.empty()) return {LoadStatus::kNoPath, kNoPathMessage};
  if (folder.back() == '\\' || folder.back() == '/')
    folder.back() = kSeparator;
  else
    folder.push_back(kSeparator);

  for (const FileToLoad& f : kLoadOrder) {
    const std::string path = folder + std::string(f.layout->file_name);
    if (!file_opens_for_reading(path)) return {LoadStatus::kFileMissing, f.missing_message};
    table(f.slot).build(path, f.layout->record_length,
                        std::span<const KeyColumns>(f.layout->keys.data(), f.layout->key_count));
  }
  // The files' hashes in load order, each with the slot it fills.
  std::uint64_t hashes[2 * kLoadOrder.size()];
  // Each hash is preceded by its slot number, so the identity depends on which slot each content
  // filled; five pairs make ten values, 80 bytes, hashed with a fixed seed.
  for (std::size_t i = 0; i < kLoadOrder.size(); ++i) {
    hashes[2 * i] = static_cast<std::uint64_t>(kLoadOrder[i].slot);
    hashes[2 * i + 1] = table(kLoadOrder[i].slot).content_hash();
  }
  identity_ = hash_bytes64(hashes, sizeof hashes, 0x5265666572656e63ULL);
  tables_loaded_ = true;
  return {LoadStatus::kLoaded, {}};
}

}  // namespace lorvex
