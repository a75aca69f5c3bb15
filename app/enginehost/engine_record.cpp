/*
 * Builds an Addressee from optional name parts in one of two join styles. Reads text properties of
 * the engine's current slot into QString, taking each getter and its name from the engine's
 * property table and checking the call.
 */
#include "enginehost/engine_record.h"

#include "enginehost/engine_calls.h"

#include <cstring>

namespace twinsift::engine_record {

QString AssembleAddressee(const NameParts& parts, AddresseeJoin join) {
  const std::optional<QStringView> ordered[] = {parts.prefix, parts.forenames, parts.initials, parts.surname};
  // Four characters beyond the parts' lengths cover the up to three joining spaces, so the string
  // does not regrow.
  qsizetype room = 4;
  for (const auto& part : ordered)
    if (part) room += part->size();
  QString out;
  out.reserve(room);
  for (std::size_t i = 0; i < std::size(ordered); ++i) {
    if (!ordered[i]) continue;
    const QStringView part = ordered[i]->trimmed();
    if (join == AddresseeJoin::SkippingEmptyParts) {
      if (part.isEmpty()) continue;
      if (!out.isEmpty()) out += QLatin1Char(' ');
      out += part;
    } else {
      out += part;
      // A part the list has is followed by a space even when it is empty, while a missing part
      // adds nothing: with no initials part at all, Mr, John and Smith give Mr John Smith.
      if (i + 1 < std::size(ordered)) out += QLatin1Char(' ');
    }
  }
  return out;
}

void GetInto(lorvex::ILorvex2& engine, RecordText field, QString& out) {
  const lorvex::TextProperty& p = lorvex::text_property(field);
  com::Bstr b;
  check(engine, (engine.*p.get)(b.out()), p.name);
  const std::u16string_view v = b.view();
  out.resize(static_cast<qsizetype>(v.size()));
  if (!v.empty()) std::memcpy(static_cast<void*>(out.data()), v.data(), v.size() * sizeof(char16_t));
}

QString Get(lorvex::ILorvex2& engine, RecordText field) {
  const lorvex::TextProperty& p = lorvex::text_property(field);
  com::Bstr b;
  check(engine, (engine.*p.get)(b.out()), p.name);
  const std::u16string_view v = b.view();
  return QString::fromUtf16(v.data(), static_cast<qsizetype>(v.size()));
}

}  // namespace twinsift::engine_record
