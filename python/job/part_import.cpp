/*
 * Imports one range of the source into a work table, makes sure each row has a saved engine
 * record, and reads the rows back as columns for the distributed job. ImportPart loads the range
 * with the plan applied for the import postcode field, then applies the plan again for the
 * matching postcode field before checkSavedRecords, so that the saved records are checked and,
 * where needed, remade under the matching setup. The keyed rows of each pass supply the keys and
 * group keys. A cursor then gathers the values, references and saved records in the same row
 * order. The table is deleted before the result is returned.
 */
#include "job/part_import.h"

#include "enginehost/engine_calls.h"
#include "enginehost/lorvex_control.h"
#include "enginehost/saved_working_copy.h"
#include "import/engine_record_loader.h"
#include "import/work_table.h"
#include "import/work_table_columns.h"
#include "matching/engine_input.h"
#include "tables/keyed_rows.h"
#include "tables/row_blobs.h"
#include "tables/table.h"

namespace twinsift::dask {
namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

// The saved records as the matching run takes them: kept when the engine
// takes the first, else all made afresh from the stored rows.
void checkSavedRecords(import::TWorkTable& work, lorvex::ILorvex2& engine) {
  // The store is mapped before find reads from it, and it is mapped again at the end after new
  // records are put.
  tables::RowBlobs& store = work.EnsureSavedRecords();
  store.map();
  tables::Table& table = *work.WorkTable1();
  const matching::EngineInputColumns inputColumns = matching::EngineInputColumns::resolve(table.columns());
  SavedWorkingCopy copies(engine);
  tables::Cursor cursor = table.cursor(QString(), inputColumns.tableColumns());
  cursor.first();
  // An empty table leaves the store untouched.
  if (cursor.atEnd()) return;
  check(engine, engine.put_CurrentRecord(1), "CurrentRecord");
  const std::span<const std::uint8_t> first = store.find(cursor.rowId());
  // Only the first row's record is tried. The stored set is kept only when it holds as many
  // records as the table has rows and the engine restores that first one. Otherwise every row is
  // loaded into slot 1, generated, saved and put under its row id.
  if (store.count() == table.recordCount() && !first.empty() && copies.tryRestore(first)) return;
  std::vector<std::uint8_t> saved;
  for (; !cursor.atEnd(); cursor.next()) {
    matching::EngineInput::read(cursor, inputColumns)->load(engine);
    check(engine, engine.Generate(), "Generate");
    copies.save(saved);
    store.put(cursor.rowId(), saved);
  }
  store.map();
}

}  // namespace

ImportedPart ImportPart(const import::JobPlan& plan, const import::SourceRange& range, const QString& workFolder) {
  import::ImportSource source = plan.Source();
  std::vector<int> widths;
  const import::SourceColumnNames names = source.NameColumns(&widths);
  import::TWorkTable work(workFolder);
  work.CreateTable(import::WorkTableColumns(names, widths, plan.nationality));

  TLorvexControl host(plan.engineLibrary);
  host.InitialiseEngine(plan.dataFolder);
  lorvex::ILorvex2& engine = host.Engine();
  import::ApplyPlanToEngine(engine, plan, plan.importPostcodeField);

  import::EngineRecordLoader loader(work, host, nullptr);
  loader.SetWorkerThreads(0);
  import::FileSourceReaders readers(nullptr, nullptr);
  readers.SetRange(range);
  loader.Load(source, readers, plan.nationality == QLatin1String("UK"));

  import::ApplyPlanToEngine(engine, plan, plan.matchPostcodeField);
  work.OpenWorkTable1(tables::Table::Mode::Shared);
  checkSavedRecords(work, engine);

  tables::Table& table = *work.WorkTable1();
  const int refColumn = table.fieldIndex(QStringLiteral("UNIQUE_REF"));
  const tables::KeyedRows keyed = table.keyedRows(plan.passExpressions, refColumn);
  const std::size_t rows = keyed.rowCount();
  const std::size_t fields = static_cast<std::size_t>(source.layout.FieldCount);

  ImportedPart out;
  out.refs.reserve(rows);
  out.copies.reserve(rows);
  out.values.assign(fields, {});
  for (auto& v : out.values) v.reserve(rows);
  out.keys.assign(keyed.expressionCount(), {});
  out.groups.assign(keyed.expressionCount(), {});
  for (std::size_t e = 0; e < keyed.expressionCount(); ++e) {
    out.keys[e].reserve(rows);
    out.groups[e].reserve(rows);
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::string_view key = keyed.key(e, r);
      out.keys[e].emplace_back(key);
      // The group key comes from the pass expression applied to the full key, not from the table.
      out.groups[e].push_back(utf8(keyed.expression(e).groupKey(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())))));
    }
  }

  // The rows in row id order, as the keys were read.
  std::vector<int> read;
  for (std::size_t k = 0; k < fields; ++k) read.push_back(static_cast<int>(k));
  read.push_back(refColumn);
  const tables::RowBlobs& store = *work.SavedRecords();
  tables::Cursor cursor = table.cursor(QString(), read);
  std::size_t row = 0;
  for (cursor.first(); !cursor.atEnd(); cursor.next(), ++row) {
    // The cursor must visit rows in the keyed rows' order, so each values row lines up with
    // keys[e][row] and groups[e][row]. Extra rows or a different row id throw.
    if (row >= rows || cursor.rowId() != keyed.rowId(static_cast<std::uint32_t>(row)))
      throw std::runtime_error("the part's work table changed while it was read");
    for (std::size_t k = 0; k < fields; ++k) out.values[k].emplace_back(cursor.utf8(static_cast<int>(k)));
    // std::stoll throws on a reference that is not a number.
    out.refs.push_back(std::stoll(std::string(cursor.utf8(refColumn))));
    const std::span<const std::uint8_t> saved = store.find(cursor.rowId());
    // Every row must have a saved record, even after checkSavedRecords has run.
    if (saved.empty()) throw std::runtime_error("a record of the part has no saved engine record");
    out.copies.emplace_back(reinterpret_cast<const char*>(saved.data()), saved.size());
  }
  work.CloseWorkTable1();
  work.DeleteTable();
  return out;
}

}  // namespace twinsift::dask
