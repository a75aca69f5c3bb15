#include "matching/engine_input.h"

#include "enginehost/engine_calls.h"

namespace twinsift::matching {

using lorvex::ILorvex2;

namespace {

com::Bstr toBstr(const QString& text) {
  return com::Bstr(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

}  // namespace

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

std::shared_ptr<const EngineInput> EngineInput::read(const tables::Cursor& cursor, const EngineInputColumns& columns) {
  auto in = std::make_shared<EngineInput>();
  if (columns.addressee >= 0) {
    in->addressee_ = toBstr(cursor.text(columns.addressee));
  } else {
    QString assembled;
    for (const auto& [column, spaceAfter] : columns.nameParts) {
      assembled += cursor.text(column).trimmed();
      if (spaceAfter) assembled += QLatin1Char(' ');
    }
    in->addressee_ = toBstr(assembled);
  }
  in->puts_.reserve(columns.mapped.size());
  for (const EngineInputColumns::Mapped& m : columns.mapped) {
    QString value = cursor.text(m.column);
    if (m.blankAsSpace && value.isEmpty()) value = QStringLiteral(" ");
    in->puts_.push_back({m.put, m.property, toBstr(value)});
  }
  return in;
}

namespace {

// Builds the error text only when the call failed.
inline void succeed(ILorvex2& engine, com::HRESULT hr, const char* call) {
  if (com::failed(hr)) throw EngineError(call, hr, last_error(engine));
}

}  // namespace

void EngineInput::load(ILorvex2& engine) const {
  succeed(engine, engine.WipeInputFields(), "WipeInputFields");
  succeed(engine, engine.put_Addressee(addressee_.get()), "Addressee");
  for (const Put& p : puts_) succeed(engine, (engine.*p.put)(p.value.get()), p.property);
}

}  // namespace twinsift::matching
