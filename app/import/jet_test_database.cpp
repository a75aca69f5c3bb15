#include "import/jet_test_database.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace twinsift::import::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Page = Bytes;
using Type = JetColumn::Type;

constexpr std::size_t kMapBytes = 16;  // a usage map covers pages 0 to 127

// Where the two formats keep what this writer writes.
struct Format {
  bool jet3;
  int pageSize;
  int rowCount;  // data page: the number of rows, the row offsets after it
  // Table definition page.
  int tableRows, tableType, maxColumns, variableColumns, columnCount, usedMap, freeMap, columnsStart;
  // One column entry.
  int entrySize, entryNumber, entryVariableIndex, entryNumberAgain, entrySortOrder, entryFlags, entryFixedOffset,
      entryLength;
  int headerScrambled;  // bytes of the header page scrambled from 0x18 on
};

constexpr Format kJet3 = {true, 2048, 8, 12, 20, 21, 23, 25, 35, 39, 43, 18, 1, 3, 5, 7, 13, 14, 16, 126};
constexpr Format kJet4 = {false, 4096, 12, 16, 40, 41, 43, 45, 55, 59, 63, 25, 5, 7, 9, 11, 15, 21, 23, 128};

void put16(std::uint8_t* at, unsigned v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A count or an offset inside a row: one byte in Jet 3, two in Jet 4.
void appendSmall(const Format& f, Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  if (!f.jet3) b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// UTF-8 to the format's text: UTF-16 little-endian (the Basic Multilingual
// Plane) for Jet 4, Windows-1252 for Jet 3 (Latin-1 letters only, others "?").
Bytes encodeText(const Format& f, const std::string& s) {
  Bytes out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    unsigned cp = c;
    std::size_t n = 1;
    if (c >= 0xE0 && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      n = 3;
    } else if (c >= 0xC0 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      n = 2;
    }
    if (f.jet3) {
      out.push_back(static_cast<std::uint8_t>(cp < 0x100 ? cp : '?'));
    } else {
      out.push_back(static_cast<std::uint8_t>(cp));
      out.push_back(static_cast<std::uint8_t>(cp >> 8));
    }
    i += n;
  }
  return out;
}

bool isFixed(Type t) { return t == Type::Integer || t == Type::Long; }
int fixedSize(Type t) { return t == Type::Integer ? 2 : 4; }

// The header page is scrambled with RC4 under a fixed key from byte 0x18 on.
void rc4(std::uint8_t* data, int length) {
  const std::uint8_t key[] = {0xC7, 0xDA, 0x39, 0x6B};
  std::uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % 4]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  for (int k = 0, i = 0, j = 0; k < length; ++k) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    data[k] ^= s[(s[i] + s[j]) & 0xFF];
  }
}

// A row: the column count, the fixed columns, the variable ones, their
// offsets from the end of the data backwards, their count, the null mask
// (a bit per column, set when the value is present).
Bytes encodeRow(const Format& f, const JetTable& t, const std::vector<std::optional<std::string>>& values) {
  const std::size_t n = t.columns.size();
  Bytes row;
  appendSmall(f, row, static_cast<unsigned>(n));
  Bytes nullMask((n + 7) / 8, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const JetColumn& c = t.columns[i];
    const std::optional<std::string>& v = i < values.size() ? values[i] : std::nullopt;
    if (v) nullMask[i / 8] = static_cast<std::uint8_t>(nullMask[i / 8] | (1u << (i % 8)));
    if (!isFixed(c.type)) continue;
    const long number = v ? std::stol(*v) : 0;
    for (int b = 0; b < fixedSize(c.type); ++b) row.push_back(static_cast<std::uint8_t>(number >> (8 * b)));
  }
  std::vector<unsigned> offsets;
  for (std::size_t i = 0; i < n; ++i) {
    const JetColumn& c = t.columns[i];
    if (isFixed(c.type)) continue;
    offsets.push_back(static_cast<unsigned>(row.size()));
    if (i >= values.size() || !values[i]) continue;
    const Bytes text = encodeText(f, *values[i]);
    if (c.type == Type::Memo) {
      // A memo kept in the row: its length with the in-row flag, then 8 bytes of no page.
      Bytes head(12, 0);
      put32(head.data(), static_cast<std::uint32_t>(text.size()) | 0x80000000u);
      row.insert(row.end(), head.begin(), head.end());
    }
    row.insert(row.end(), text.begin(), text.end());
  }
  offsets.push_back(static_cast<unsigned>(row.size()));
  for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) appendSmall(f, row, *it);
  appendSmall(f, row, static_cast<unsigned>(offsets.size() - 1));
  row.insert(row.end(), nullMask.begin(), nullMask.end());
  return row;
}

// Rows stored from the end of each page towards its header; a page that is
// full starts the next one.
std::vector<Page> dataPages(const Format& f, std::uint32_t definitionPage, const std::vector<Bytes>& rows) {
  std::vector<Page> pages;
  Page page;
  int count = 0;
  int top = f.pageSize;
  const auto offsetAt = [&f](int row) { return static_cast<std::size_t>(f.rowCount + 2 + 2 * row); };
  auto start = [&] {
    page.assign(static_cast<std::size_t>(f.pageSize), 0);
    page[0] = 0x01;
    page[1] = 0x01;
    put32(&page[4], definitionPage);
    count = 0;
    top = f.pageSize;
  };
  auto finish = [&] {
    put16(&page[2], static_cast<unsigned>(top - static_cast<int>(offsetAt(count))));
    put16(&page[static_cast<std::size_t>(f.rowCount)], static_cast<unsigned>(count));
    pages.push_back(page);
  };
  start();
  for (const Bytes& r : rows) {
    const int size = static_cast<int>(r.size());
    if (top - size < static_cast<int>(offsetAt(count + 1))) {
      finish();
      start();
    }
    top -= size;
    std::copy(r.begin(), r.end(), page.begin() + top);
    put16(&page[offsetAt(count)], static_cast<unsigned>(top));
    ++count;
  }
  finish();
  return pages;
}

Page tableDefinition(const Format& f, const JetTable& t, bool system, std::uint32_t usedMap, std::uint32_t freeMap) {
  Page p(static_cast<std::size_t>(f.pageSize), 0);
  p[0] = 0x02;
  p[1] = 0x01;
  if (f.jet3) {
    p[2] = 'V';
    p[3] = 'C';
  }
  const auto n = static_cast<unsigned>(t.columns.size());
  unsigned variable = 0;
  for (const JetColumn& c : t.columns) variable += isFixed(c.type) ? 0 : 1;
  put32(&p[12], static_cast<std::uint32_t>(t.rows.size()));
  put32(&p[static_cast<std::size_t>(f.tableRows)], static_cast<std::uint32_t>(t.rows.size()));
  p[static_cast<std::size_t>(f.tableType)] = system ? 0x53 : 0x4E;
  put16(&p[static_cast<std::size_t>(f.maxColumns)], n);
  put16(&p[static_cast<std::size_t>(f.variableColumns)], variable);
  put16(&p[static_cast<std::size_t>(f.columnCount)], n);
  put32(&p[static_cast<std::size_t>(f.usedMap)], usedMap);
  put32(&p[static_cast<std::size_t>(f.freeMap)], freeMap);
  auto at = static_cast<std::size_t>(f.columnsStart);
  unsigned fixedOffset = 0;
  unsigned varIndex = 0;
  for (unsigned i = 0; i < n; ++i) {
    const JetColumn& c = t.columns[i];
    std::uint8_t* e = &p[at];
    e[0] = static_cast<std::uint8_t>(c.type);
    put16(e + f.entryNumber, i);
    put16(e + f.entryNumberAgain, i);
    if (c.type == Type::Text || c.type == Type::Memo) put16(e + f.entrySortOrder, 0x0409);  // general sort order
    if (isFixed(c.type)) {
      e[f.entryFlags] = 0x03;  // fixed, may be null
      put16(e + f.entryFixedOffset, fixedOffset);
      put16(e + f.entryLength, static_cast<unsigned>(fixedSize(c.type)));
      fixedOffset += static_cast<unsigned>(fixedSize(c.type));
    } else {
      e[f.entryFlags] = 0x02;
      put16(e + f.entryVariableIndex, varIndex++);
      // A text column's length is in bytes: two per character in Jet 4.
      const int length = c.type == Type::Text ? (f.jet3 ? c.size : 2 * c.size) : 0;
      put16(e + f.entryLength, static_cast<unsigned>(length));
    }
    at += static_cast<std::size_t>(f.entrySize);
  }
  for (const JetColumn& c : t.columns) {
    const Bytes name = encodeText(f, c.name);
    if (f.jet3) {
      p[at++] = static_cast<std::uint8_t>(name.size());
    } else {
      put16(&p[at], static_cast<unsigned>(name.size()));
      at += 2;
    }
    std::copy(name.begin(), name.end(), p.begin() + static_cast<std::ptrdiff_t>(at));
    at += name.size();
  }
  put16(&p[at], 0xFFFF);
  at += 2;
  put32(&p[8], static_cast<std::uint32_t>(at - 8));
  if (!f.jet3) put16(&p[2], static_cast<unsigned>(static_cast<std::size_t>(f.pageSize) - at));
  return p;
}

}  // namespace

bool WriteJetDatabase(const std::string& path, const std::vector<JetTable>& tables, JetVersion version) {
  const Format& f = version == JetVersion::Jet3 ? kJet3 : kJet4;
  // Page 0 the header, page 1 the usage maps, page 2 the catalog's
  // definition, pages 3... the tables' definitions, then the data pages.
  JetTable catalog{"MSysObjects",
                   {{"Id", Type::Long, 0},
                    {"ParentId", Type::Long, 0},
                    {"Name", Type::Text, 128},
                    {"Type", Type::Integer, 0},
                    {"Flags", Type::Long, 0},
                    {"LvProp", Type::Memo, 0}},
                   {}};
  // Type 1 is a table; the flags 0x80000002 mark a system table. A table's
  // Id is the page of its definition.
  catalog.rows.push_back({"2", "0", "MSysObjects", "1", std::to_string(0x80000002L), std::nullopt});
  for (std::size_t k = 0; k < tables.size(); ++k)
    catalog.rows.push_back({std::to_string(3 + k), "0", tables[k].name, "1", "0", std::nullopt});

  std::vector<const JetTable*> all = {&catalog};
  for (const JetTable& t : tables) all.push_back(&t);
  std::vector<Page> pages(2 + all.size());
  std::vector<std::vector<std::size_t>> dataOf(all.size());
  const std::size_t longestRow = f.jet3 ? 255 : static_cast<std::size_t>(f.pageSize - 16);
  for (std::size_t k = 0; k < all.size(); ++k) {
    std::vector<Bytes> rows;
    for (const auto& r : all[k]->rows) {
      rows.push_back(encodeRow(f, *all[k], r));
      if (rows.back().size() > longestRow) return false;
    }
    for (Page& d : dataPages(f, static_cast<std::uint32_t>(2 + k), rows)) {
      dataOf[k].push_back(pages.size());
      pages.push_back(std::move(d));
    }
  }
  if (pages.size() > kMapBytes * 8) return false;

  // Per table a map of the pages holding its rows (type 0: the first page
  // covered, then a bit per page) and an empty map of pages with free space.
  std::vector<Bytes> maps;
  for (std::size_t k = 0; k < all.size(); ++k) {
    Bytes used(5 + kMapBytes, 0);
    for (std::size_t pg : dataOf[k]) used[5 + pg / 8] = static_cast<std::uint8_t>(used[5 + pg / 8] | (1u << (pg % 8)));
    maps.push_back(used);
    maps.emplace_back(5 + kMapBytes, 0);
  }
  pages[1] = dataPages(f, 0, maps).front();
  for (std::size_t k = 0; k < all.size(); ++k) {
    const auto usedRow = static_cast<std::uint32_t>((1u << 8) | (2 * k));  // page 1, row 2k
    pages[2 + k] = tableDefinition(f, *all[k], k == 0, usedRow, usedRow + 1);
  }

  Page& header = pages[0];
  header.assign(static_cast<std::size_t>(f.pageSize), 0);
  header[1] = 0x01;
  const std::string magic = "Standard Jet DB";
  std::copy(magic.begin(), magic.end(), header.begin() + 4);
  put32(&header[0x14], f.jet3 ? 0 : 1);  // the version
  put16(&header[0x3C], 1252);            // code page
  put16(&header[f.jet3 ? 0x3A : 0x6E], 0x0409);  // sort order
  rc4(&header[0x18], f.headerScrambled);

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const Page& p : pages) out.write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(p.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace twinsift::import::testing
