/*
 * Maps each SourceFormat to one row of a fixed table: the FormatName the layout description
 * carries, the name shown to the user, whether it is a table, and the SourceReaders member that
 * loads it. Every lookup is a linear scan of the five rows, by enumeration value or by exact name.
 */
#include "import/source_format.h"

#include <iterator>

#include "import/line_analysis.h"
#include "import/source_record.h"

namespace twinsift::import {
namespace {

const SourceFormatRow kRows[] = {
    {SourceFormat::Delimited, kFormatDelimited, kFormatDelimited, false, &SourceReaders::ReadDelimited},
    {SourceFormat::FixedWidth, kFormatFixedWidth, kFormatFixedWidth, false, &SourceReaders::ReadFixedWidth},
    {SourceFormat::FoxPro, kFormatFoxPro, "dBase(DBF)", true, &SourceReaders::ReadDBase},
    {SourceFormat::Access, kFormatAccess, kFormatAccess, true, &SourceReaders::ReadDatabase},
    {SourceFormat::Excel, kFormatExcel, kFormatExcel, true, &SourceReaders::ReadDatabase},
};

}  // namespace

const SourceFormatRow& RowOf(SourceFormat format) {
  for (const SourceFormatRow& r : kRows)
    if (r.format == format) return r;
  // Not reached for any enumerator, since each has a row; a value outside the enumeration gets the
  // Delimited row instead of an error.
  return kRows[0];
}

std::optional<SourceFormat> SourceFormatNamed(const QString& formatName) {
  for (const SourceFormatRow& r : kRows)
    if (formatName == QLatin1String(r.name)) return r.format;
  return std::nullopt;
}

bool IsTableFormat(const QString& formatName) {
  const std::optional<SourceFormat> f = SourceFormatNamed(formatName);
  return f && RowOf(*f).table;
}

}  // namespace twinsift::import
