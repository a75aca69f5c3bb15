#include "matching/engine_input.h"

#include <cstring>

#include "enginehost/engine_calls.h"

namespace twinsift::matching {

using lorvex::ILorvex2;

EngineInputColumns EngineInputColumns::resolve(const tables::Columns& columns) {
  EngineInputColumns out;
  auto at = [&](const char* name) { return tables::findColumn(columns, QLatin1String(name)); };
  out.addressee = at("ADDRESSEE");
  if (out.addressee < 0) {
    const std::pair<const char*, bool> parts[] = {{"PREFIX", true}, {"FORENAMES", true}, {"INITIALS", true}, {"SURNAME", false}};
    for (const auto& [name, spaceAfter] : parts)
      if (const int c = at(name); c >= 0) out.nameParts.emplace_back(c, spaceAfter);
  }
  const struct {
    const char* column;
    EnginePut put;
    const char* property;
  } table[] = {
      {"ADDRESS1", &ILorvex2::put_Address1, "Address1"},     {"ADDRESS2", &ILorvex2::put_Address2, "Address2"},
      {"ADDRESS3", &ILorvex2::put_Address3, "Address3"},     {"ADDRESS4", &ILorvex2::put_Address4, "Address4"},
      {"ADDRESS5", &ILorvex2::put_Address5, "Address5"},     {"ADDRESS6", &ILorvex2::put_Address6, "Address6"},
      {"ADDRESS7", &ILorvex2::put_Address7, "Address7"},     {"ADDRESS8", &ILorvex2::put_Address8, "Address8"},
      {"ADDRESS9", &ILorvex2::put_Address9, "Address9"},     {"POSTCODE", &ILorvex2::put_Postcode, "Postcode"},
      {"ZIP", &ILorvex2::put_Zipcode, "Zipcode"},            {"NAME", &ILorvex2::put_NAME_field, "NAME_field"},
      {"SEX", &ILorvex2::put_SEX, "SEX"},                    {"NAME2FOUND", &ILorvex2::put_NAME2FOUND, "NAME2FOUND"},
      {"FLAG", &ILorvex2::put_DATAFLAG, "DATAFLAG"},         {"POST_OUT", &ILorvex2::put_PostOut, "PostOut"},
      {"POST_IN", &ILorvex2::put_PostIn, "PostIn"},          {"COMPANY", &ILorvex2::put_Company, "Company"},
      {"COY_NAME", &ILorvex2::put_COY_NAME, "COY_NAME"},
  };
  for (const auto& m : table)
    if (const int c = at(m.column); c >= 0)
      out.mapped.push_back({c, m.put, m.property, m.put == &ILorvex2::put_SEX});
  return out;
}

std::vector<int> EngineInputColumns::tableColumns() const {
  std::vector<int> out;
  if (addressee >= 0) out.push_back(addressee);
  for (const auto& part : nameParts) out.push_back(part.first);
  for (const Mapped& m : mapped) out.push_back(m.column);
  return out;
}

void EngineInput::add(EnginePut put, const char* property, const QString& value) {
  const std::uint32_t bytes = static_cast<std::uint32_t>(value.size()) * sizeof(char16_t);
  char16_t prefix[2];
  std::memcpy(prefix, &bytes, sizeof bytes);
  block_.append(prefix, 2);
  puts_[count_++] = {put, property, block_.size()};
  block_.append(reinterpret_cast<const char16_t*>(value.utf16()), static_cast<std::size_t>(value.size()));
  block_.push_back(u'\0');
}

std::shared_ptr<const EngineInput> EngineInput::read(const tables::Cursor& cursor, const EngineInputColumns& columns) {
  return readWith([&](int column) { return cursor.text(column); }, columns);
}

std::shared_ptr<const EngineInput> EngineInput::read(const tables::Record& row, const tables::Columns& tableColumns,
                                                     const EngineInputColumns& columns) {
  // As Cursor::text gives them: a number column as its decimal text.
  return readWith(
      [&](int column) {
        return tableColumns.at(static_cast<std::size_t>(column)).type == tables::ColumnType::Integer
                   ? QString::number(row.integer(column))
                   : row.text(column);
      },
      columns);
}

std::shared_ptr<const EngineInput> EngineInput::readAsStored(const tables::Record& row, const tables::Columns& tableColumns,
                                                             const EngineInputColumns& columns) {
  return readWith(
      [&](int column) {
        const tables::Column& c = tableColumns.at(static_cast<std::size_t>(column));
        return c.type == tables::ColumnType::Integer ? QString::number(row.integer(column)) : tables::readBack(c, row.text(column));
      },
      columns);
}

template <typename Text>
std::shared_ptr<const EngineInput> EngineInput::readWith(Text&& text, const EngineInputColumns& columns) {
  auto in = std::make_shared<EngineInput>();
  QString values[kMaxPuts];
  std::size_t total = 0;
  if (columns.addressee >= 0) {
    values[0] = text(columns.addressee);
  } else {
    for (const auto& [column, spaceAfter] : columns.nameParts) {
      values[0] += text(column).trimmed();
      if (spaceAfter) values[0] += QLatin1Char(' ');
    }
  }
  total += static_cast<std::size_t>(values[0].size()) + 3;
  std::size_t n = 1;
  for (const EngineInputColumns::Mapped& m : columns.mapped) {
    if (n == kMaxPuts) break;
    QString& v = values[n++];
    v = text(m.column);
    if (m.blankAsSpace && v.isEmpty()) v = QStringLiteral(" ");
    total += static_cast<std::size_t>(v.size()) + 3;
  }
  in->block_.reserve(total);
  in->add(&ILorvex2::put_Addressee, "Addressee", values[0]);
  for (std::size_t i = 1; i < n; ++i) in->add(columns.mapped[i - 1].put, columns.mapped[i - 1].property, values[i]);
  return in;
}

void EngineInput::load(ILorvex2& engine) const {
  check(engine, engine.WipeInputFields(), "WipeInputFields");
  for (std::size_t i = 0; i < count_; ++i) check(engine, (engine.*puts_[i].put)(at(puts_[i].offset)), puts_[i].property);
}

}  // namespace twinsift::matching
