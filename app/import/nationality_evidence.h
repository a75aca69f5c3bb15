// NationalityEvidence: whether the sample lines of a source look like UK or
// US name-and-address records, so that the import can say when the data's
// nationality chosen does not fit the file.
//
// A sample record counts as UK when one of its values is a whole UK postcode
// ("SW1A 1AA", "bs14dj"); as US when one of its values is a zip code (five
// digits, or five and four joined by a hyphen) and another names a US state
// (its two-letter code alone, or a value ending in that code, with or without
// the zip after it: "Springfield, IL", "IL 62701"). The values are cut by the
// source's layout, whatever roles the columns were given. A header line is
// not a record.
//
// The other nationality is suggested when at least three sample records and
// at least half of them look like it, and no more than a quarter as many
// look like the nationality chosen.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "import/import_source.h"

namespace twinsift::import {

struct NationalityEvidence {
  int records = 0;      // sample records looked at
  int ukRecords = 0;    // with a UK postcode
  int usRecords = 0;    // with a zip code and a US state
};

NationalityEvidence CountNationalityEvidence(const LayoutDescription& layout, const QStringList& sampleLines);

// "US" for UK data whose records look American, "UK" for US data whose
// records look British; nothing when the choice fits or the sample says
// too little.
std::optional<QString> OtherNationality(const NationalityEvidence& evidence, bool uk);

// The question the window asks (and the note the batch mode prints) when
// the file looks like the other nationality's data.
QString NationalityMismatchText(const NationalityEvidence& evidence, bool uk);

}  // namespace twinsift::import
