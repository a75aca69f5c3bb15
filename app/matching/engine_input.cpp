/*
 * Turns one work-table record into the engine's input values, then puts them into the engine.
 * resolve maps column names to engine fields once per table. The read functions fetch one row's
 * values through readWith, which builds Addressee and lays every value into one block. load wipes
 * the engine slot and puts the values in block order. The result is a shared const object, so one
 * record's values can be loaded again without rereading the table.
 */
#include "matching/engine_input.h"

#include <cstring>

#include "enginehost/engine_calls.h"
#include "enginehost/engine_record.h"

namespace twinsift::matching {

using lorvex::ILorvex2;
using lorvex::RecordText;

// The name part columns are looked up only when there is no ADDRESSEE column. mapped follows this
// table's order and leaves out the columns the table lacks.
EngineInputColumns EngineInputColumns::resolve(const tables::Columns& columns) {
  using lorvex::RecordText;
  EngineInputColumns out;
  auto at = [&](const char* name) { return tables::findColumn(columns, QLatin1String(name)); };
  out.addressee = at("ADDRESSEE");
  if (out.addressee < 0) {
    out.prefix = at("PREFIX");
    out.forenames = at("FORENAMES");
    out.initials = at("INITIALS");
    out.surname = at("SURNAME");
  }
  const std::pair<const char*, RecordText> table[] = {
      {"ADDRESS1", RecordText::Address1}, {"ADDRESS2", RecordText::Address2},     {"ADDRESS3", RecordText::Address3},
      {"ADDRESS4", RecordText::Address4}, {"ADDRESS5", RecordText::Address5},     {"ADDRESS6", RecordText::Address6},
      {"ADDRESS7", RecordText::Address7}, {"ADDRESS8", RecordText::Address8},     {"ADDRESS9", RecordText::Address9},
      {"POSTCODE", RecordText::Postcode}, {"ZIP", RecordText::Zipcode},           {"NAME", RecordText::NAME_field},
      {"SEX", RecordText::SEX},           {"NAME2FOUND", RecordText::NAME2FOUND}, {"FLAG", RecordText::DATAFLAG},
      {"POST_OUT", RecordText::PostOut},  {"POST_IN", RecordText::PostIn},        {"COMPANY", RecordText::Company},
      {"COY_NAME", RecordText::COY_NAME},
  };
  for (const auto& [column, field] : table)
    if (const int c = at(column); c >= 0) out.mapped.push_back({c, field, field == RecordText::SEX});
  return out;
}

// Name columns come first, then the mapped ones; absent columns are left out.
std::vector<int> EngineInputColumns::tableColumns() const {
  std::vector<int> out;
  for (const int c : {addressee, prefix, forenames, initials, surname})
    if (c >= 0) out.push_back(c);
  for (const Mapped& m : mapped) out.push_back(m.column);
  return out;
}

// Each value is laid out as its byte length in two UTF-16 units, then its characters, then a NUL.
// "AB" adds [4, 0, 'A', 'B', 0] on a little-endian machine. The recorded offset points at 'A',
// where a BSTR pointer points.
void EngineInput::add(RecordText field, QStringView value) {
  const std::uint32_t bytes = static_cast<std::uint32_t>(value.size()) * sizeof(char16_t);
  char16_t prefix[2];
  std::memcpy(prefix, &bytes, sizeof bytes);
  block_.append(prefix, 2);
  // The offset is taken after the length prefix is appended.
  puts_[count_++] = {field, block_.size()};
  block_.append(reinterpret_cast<const char16_t*>(value.utf16()), static_cast<std::size_t>(value.size()));
  block_.push_back(u'\0');
}

std::shared_ptr<const EngineInput> EngineInput::read(const tables::Cursor& cursor, const EngineInputColumns& columns) {
  return readWith(
      [&](int column, QString& scratch) {
        scratch = cursor.text(column);
        return QStringView(scratch);
      },
      columns);
}

std::shared_ptr<const EngineInput> EngineInput::read(const tables::Record& row, const tables::Columns& tableColumns,
                                                     const EngineInputColumns& columns) {
  // As Cursor::text gives them: a number column as its decimal text.
  return readWith(
      [&](int column, QString& scratch) {
        // Integer columns become their decimal text. Other columns are read as text.
        scratch = tableColumns.at(static_cast<std::size_t>(column)).type == tables::ColumnType::Integer
                      ? QString::number(row.integer(column))
                      : row.text(column);
        return QStringView(scratch);
      },
      columns);
}

std::shared_ptr<const EngineInput> EngineInput::readAsStored(const tables::Record& row, const tables::Columns& tableColumns,
                                                             const EngineInputColumns& columns) {
  return readWith(
      [&](int column, QString& scratch) -> QStringView {
        const tables::Column& c = tableColumns.at(static_cast<std::size_t>(column));
        if (c.type == tables::ColumnType::Integer) {
          scratch = QString::number(row.integer(column));
          return scratch;
        }
        // The stored form (cut to the width unless whole, blanks at the end
        // dropped) as a view of the row's value; a value with a surrogate
        // takes the table's own way, which repairs a lone half.
        const QString& value = row.text(column);
        // The view points into row's value, which lives until readWith has copied it into the
        // block.
        const QStringView v = tables::storedView(c, value);
        for (const QChar ch : v)
          if (ch.isSurrogate()) {
            scratch = tables::readBack(c, value);
            return scratch;
          }
        return v;
      },
      columns);
}

template <typename Text>
std::shared_ptr<const EngineInput> EngineInput::readWith(Text&& text, const EngineInputColumns& columns) {
  auto in = std::make_shared<EngineInput>();
  // Slots 0 to 19 keep each value's text alive until it is copied. The last four hold the name
  // parts until AssembleAddressee joins them.
  QString scratch[kMaxPuts + 4];
  QStringView values[kMaxPuts];
  QString addressee;
  std::size_t total = 0;
  if (columns.addressee >= 0) {
    values[0] = text(columns.addressee, scratch[0]);
  } else {
    std::optional<QStringView> parts[4];
    const int partColumns[] = {columns.prefix, columns.forenames, columns.initials, columns.surname};
    for (std::size_t i = 0; i < 4; ++i)
      if (partColumns[i] >= 0) parts[i] = text(partColumns[i], scratch[kMaxPuts + i]);
    addressee = engine_record::AssembleAddressee({parts[0], parts[1], parts[2], parts[3]},
                                                 engine_record::AddresseeJoin::SpaceAfterEachPart);
    values[0] = addressee;
  }
  // Each value needs 3 extra units, two for the length and one for the NUL, so a 5-character value
  // takes 8.
  total += static_cast<std::size_t>(values[0].size()) + 3;
  std::size_t n = 1;
  for (const EngineInputColumns::Mapped& m : columns.mapped) {
    // resolve maps at most 19 columns, so with Addressee the count stays within kMaxPuts.
    if (n == kMaxPuts) break;
    QStringView v = text(m.column, scratch[n]);
    if (m.blankAsSpace && v.isEmpty()) v = u" ";
    values[n++] = v;
    total += static_cast<std::size_t>(v.size()) + 3;
  }
  // Reserving the total means one allocation for the whole block. Puts keep offsets, not pointers,
  // into the block.
  in->block_.reserve(total);
  in->add(RecordText::Addressee, values[0]);
  // values[i] was read from mapped[i - 1], because slot 0 is Addressee.
  for (std::size_t i = 1; i < n; ++i) in->add(columns.mapped[i - 1].field, values[i]);
  return in;
}

// Wiping first keeps a field the previous record set from carrying over. Each put goes through the
// property table's member function, and check names that property when the engine refuses.
void EngineInput::load(ILorvex2& engine) const {
  check(engine, engine.WipeInputFields(), "WipeInputFields");
  for (std::size_t i = 0; i < count_; ++i) {
    const lorvex::TextProperty& p = lorvex::text_property(puts_[i].field);
    check(engine, (engine.*p.put)(at(puts_[i].offset)), p.name);
  }
}

}  // namespace twinsift::matching
