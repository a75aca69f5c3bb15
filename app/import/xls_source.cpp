// Excel 97-2003 workbooks (.xls) through freexl.
#include <QFile>

#include <freexl.h>

#include "import/database_source.h"
#include "import/source_error.h"

namespace twinsift::import {
namespace {

// Reads the sheets of an .xls workbook through a freexl handle it owns. Init lists the sheets that
// hold a value. OpenTable selects one and takes its row 0 as headers. NextRow walks rows 1 to
// rows_-1.
class XlsSource : public DatabaseSource {
 public:
  XlsSource(const QString& path, const void* handle) : path_(path), handle_(handle) {}
  // The handle comes from a successful freexl_open and is closed here only.
  ~XlsSource() override { freexl_close(handle_); }

  // A sheet is skipped without error when its name, selection or dimensions fail, or when it has
  // no value. sheetIndex_ keeps freexl's index beside each kept name, so with an empty sheet 0 and
  // data on sheet 1, names_ has one entry and sheetIndex_ holds {1}.
  void Init() {
    unsigned int sheets = 0;
    // Only a failure to count the sheets refuses the whole workbook.
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) fail(QStringLiteral("Its list of sheets cannot be read."));
    for (unsigned int i = 0; i < sheets; ++i) {
      const char* name = nullptr;
      unsigned int rows = 0;
      unsigned short cols = 0;
      if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name) continue;
      if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(i)) != FREEXL_OK) continue;
      if (freexl_worksheet_dimensions(handle_, &rows, &cols) != FREEXL_OK || !holdsACell(rows, cols)) continue;
      names_ << QString::fromUtf8(name);
      sheetIndex_.push_back(static_cast<unsigned short>(i));
    }
  }

  Kind kind() const override { return Kind::Xls; }
  QStringList TableNames() const override { return names_; }

  // An unknown name or a failed selection throws. The sheet's dimensions are kept in rows_ and
  // cols_ for NextRow.
  void OpenTable(const QString& name) override {
    const qsizetype at = names_.indexOf(name);
    if (at < 0 || freexl_select_active_worksheet(handle_, sheetIndex_[static_cast<std::size_t>(at)]) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle_, &rows_, &cols_) != FREEXL_OK)
      fail(QStringLiteral("The sheet %1 cannot be read.").arg(name));
    columns_.clear();
    for (unsigned short c = 0; c < cols_; ++c) {
      QString header = cell(0, c).trimmed();
      // A blank header is named F plus its 1-based column, so the third column (c = 2) becomes F3.
      if (header.isEmpty()) header = QStringLiteral("F%1").arg(c + 1);
      columns_.push_back({header, 0});
    }
    // Data starts after the one header row.
    next_ = 1;
  }

  const std::vector<SourceColumn>& Columns() const override { return columns_; }
  int HeaderRows() const override { return 1; }

  // Every row up to rows_ is returned, blank ones included, each with cols_ values.
  bool NextRow(std::vector<QString>* values) override {
    if (next_ >= rows_) return false;
    values->resize(cols_);
    for (unsigned short c = 0; c < cols_; ++c) (*values)[c] = cell(next_, c);
    ++next_;
    return true;
  }

  void Rewind() override { next_ = 1; }

 private:
  // Whether the active sheet has a cell with a value. Its dimensions alone do
  // not tell: Gnumeric, for one, gives an empty sheet one row and one column.
  bool holdsACell(unsigned int rows, unsigned short cols) const {
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle_, r, c, &v) == FREEXL_OK && v.type != FREEXL_CELL_NULL) return true;
      }
    return false;
  }
  // Unreadable cells and other types give an empty string. Date and time cells come back as the
  // text freexl gives.
  QString cell(unsigned int row, unsigned short col) const {
    FreeXL_CellValue v;
    if (freexl_get_cell_value(handle_, row, col, &v) != FREEXL_OK) return QString();
    switch (v.type) {
      case FREEXL_CELL_INT: return QString::number(v.value.int_value);
      case FREEXL_CELL_DOUBLE: return NumberText(v.value.double_value);
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME: return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
      default: return QString();
    }
  }
  // Every failure carries the same message and the file path, with the reason as detail.
  [[noreturn]] void fail(const QString& reason) const {
    throw SourceError(QStringLiteral("Twinsift cannot read this Excel workbook."), QLatin1String(kErrorOpeningFile),
                      FileDetail(path_, reason));
  }

  QString path_;
  const void* handle_;
  QStringList names_;
  std::vector<unsigned short> sheetIndex_;
  std::vector<SourceColumn> columns_;
  unsigned int rows_ = 0;
  unsigned short cols_ = 0;
  unsigned int next_ = 1;
};

}  // namespace

// The path is encoded as the local file system expects. A handle left after a failed open is
// closed here. Once XlsSource owns the handle, its destructor closes it even if Init throws.
std::unique_ptr<DatabaseSource> OpenXlsSource(const QString& path) {
  const void* handle = nullptr;
  const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
  if (rc != FREEXL_OK) {
    if (handle) freexl_close(handle);
    throw SourceError(ExcelRefusalText(), QLatin1String(kErrorOpeningFile),
        FileDetail(path, QStringLiteral("It is not an Excel 97-2003 workbook (.xls), or it is damaged (error %1).").arg(rc)));
  }
  auto source = std::make_unique<XlsSource>(path, handle);
  source->Init();
  return source;
}

}  // namespace twinsift::import
