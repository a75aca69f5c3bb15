// The host's side of an engine record: text in and out of a record slot as
// QString (UTF-16, as the engine takes it: no conversion), by the engine's
// own table of properties (lorvex_properties.h), and the one place where an
// Addressee is assembled from name parts when a list gives none.
//
// The import and the matching run assemble the Addressee from the same
// parts (prefix, forenames, initials, surname) but in two ways, and each
// must keep its own, since the engine's output follows from the exact text
// it was given:
//   SkippingEmptyParts  as a source record is imported: each part trimmed,
//                       the empty ones left out, the rest joined by single
//                       spaces ("Mr John Smith").
//   SpaceAfterEachPart  as the matching run reads a stored row: each part the
//                       table has, trimmed, and each of the first three
//                       followed by one space even when it is empty (a row
//                       with no initials gives "Mr John  Smith").
// Engine refusals throw EngineError. Any thread, with the caller's engine.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

#include "lorvex_properties.h"

namespace twinsift::engine_record {

using lorvex::RecordText;

// The parts an Addressee is assembled from; none: the list has no such part.
struct NameParts {
  std::optional<QStringView> prefix, forenames, initials, surname;
};

enum class AddresseeJoin { SkippingEmptyParts, SpaceAfterEachPart };

QString AssembleAddressee(const NameParts& parts, AddresseeJoin join);

// The text of a property of the engine's current slot.
QString Get(lorvex::ILorvex2& engine, RecordText field);
// The same into `out`, in the room it has when nothing else shares it (a
// loop reading many records into the same strings allocates once).
void GetInto(lorvex::ILorvex2& engine, RecordText field, QString& out);

}  // namespace twinsift::engine_record
