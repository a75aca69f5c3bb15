/*
 * Builds the plain values that both reports are rendered from, out of the work table, the import
 * counters and the results table. BuildSummaryReport works out the score bands, from the status
 * object when one is given and locally otherwise. It then sorts each result row into low, medium
 * or high and turns the import counters into chart bars. BuildPairsReport filters the work table's
 * fields through the presence flags, lets ChoosePairsColumns pick and place the columns, then
 * looks up both records of every result row by UNIQUE_REF. When there is no pair or too few
 * columns, it returns refusal text in place of a report.
 */
#include "output/report_model.h"

#include "import/import_source.h"
#include "import/work_table.h"
#include "matching/results.h"
#include "services/status.h"

namespace twinsift::output {

// Indexed by what RangeOf returns (0 low, 1 medium, 2 high); the bar and the pie slice of one
// range take the same entry, so both charts show a range in the same colour.
const std::array<QColor, 3> kRangeColours = {QColor(0x1f, 0x5f, 0xbf), QColor(0x2e, 0x9e, 0x4f), QColor(0xf2, 0xc2, 0x1b)};

QString ScoreRanges::LowLabel() const { return QStringLiteral("%1-%2 (Low)").arg(minimum).arg(lowEnd); }
// Each label starts one past the previous range's end; with lowEnd 90 and mediumEnd 110 this reads
// "91-110 (Medium)", so the three labels cover minimum..maximum without overlap.
QString ScoreRanges::MediumLabel() const { return QStringLiteral("%1-%2 (Medium)").arg(lowEnd + 1).arg(mediumEnd); }
QString ScoreRanges::HighLabel() const { return QStringLiteral("%1-%2 (High)").arg(mediumEnd + 1).arg(maximum); }

// Only the two inner ends are compared, so scores outside minimum..maximum still land in a range:
// with bands 80..120, 75 gives 0 and 131 gives 2. This keeps low + medium + high equal to the pair
// count.
int ScoreRanges::RangeOf(int score) const {
  if (score <= lowEnd) return 0;
  if (score <= mediumEnd) return 1;
  return 2;
}

// Band 2, the midpoint, is not used; medium runs from band 1 + 1 to band 3.
ScoreRanges RangesFromBands(const std::array<int, 5>& bands) {
  ScoreRanges r;
  r.minimum = bands[0];
  r.lowEnd = bands[1];
  r.mediumEnd = bands[3];
  r.maximum = bands[4];
  return r;
}

namespace {

// Case-insensitive, so "us" also selects the zip-first columns and the US chart captions.
bool isUs(const QString& nationality) { return nationality.compare(QLatin1String("US"), Qt::CaseInsensitive) == 0; }

// The bands TStatus::SetMatchingScoreRange sets, for when there is no status object.
std::array<int, 5> bandsFor(int low, int high) {
  // Swapping makes reversed arguments give the same bands. The quarter truncates, so 85..120 gives
  // c = 8 and bands 85, 93, 101, 109, 120, and the top band takes the remainder.
  if (high < low) std::swap(low, high);
  const int c = (high - low) / 4;
  return {low, low + c, low + 2 * c, low + 3 * c, high};
}

}  // namespace

std::vector<PairsColumn> ChoosePairsColumns(const std::function<bool(const QString&)>& hasField, const QString& nationality,
                                            NameParts* nameParts) {
  std::vector<PairsColumn> cols;
  NameParts parts;
  auto has = [&](const char* f) { return hasField(QLatin1String(f)); };
  auto add = [&](const char* caption, const char* field) { cols.push_back({QLatin1String(caption), QLatin1String(field), 0, 0}); };
  // ADDRESSEE takes precedence; a split name needs SURNAME plus at least one of PREFIX, FORENAMES
  // or INITIALS, so SURNAME alone gives no name column.
  if (has("ADDRESSEE")) {
    add("Name", "ADDRESSEE");
  } else if (has("SURNAME") && (has("PREFIX") || has("FORENAMES") || has("INITIALS"))) {
    parts.split = true;
    parts.prefix = has("PREFIX");
    parts.forenames = has("FORENAMES");
    // INITIALS stands in only when FORENAMES is absent, so ReportName never prints both.
    parts.initials = !parts.forenames && has("INITIALS");
    parts.surname = true;
    // An empty field marks the column whose value BuildPairsReport builds with ReportName instead
    // of reading a single column.
    add("Name", "");
  }
  if (isUs(nationality)) {
    if (has("ZIP")) add("Zip", "ZIP");
    else if (has("POSTCODE")) add("Postcode", "POSTCODE");
  } else {
    if (has("POSTCODE")) add("Postcode", "POSTCODE");
    else if (has("ZIP")) add("Zip", "ZIP");
  }
  if (has("JOBTITLE")) add("Job Title", "JOBTITLE");
  if (has("COMPANY")) add("Company", "COMPANY");
  if (has("ADDRESS1")) add("Address Line 1", "ADDRESS1");
  if (has("ADDRESS2")) add("Address Line 2", "ADDRESS2");
  if (has("ADDRESS3")) add("Address Line 3", "ADDRESS3");
  if (has("ADDRESS4")) add("Address Line 4", "ADDRESS4");
  if (has("COUNTRY")) add("Country", "COUNTRY");
  if (has("TELEPHONE")) add("Telephone", "TELEPHONE");
  if (has("FAX")) add("Fax", "FAX");
  if (cols.size() > 7) cols.resize(7);

  const double n = static_cast<double>(cols.size());
  // The 8.5 inches are shared evenly, less a 0.1 gap each; for n = 3, w is about 2.733 and the
  // lefts are 1.7, 4.533 and 7.367, ending at 10.1. With no columns w is 0 and the loop does
  // nothing.
  const double w = n > 0 ? 8.5 / n - 0.1 : 0;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    cols[i].width = w;
    if (i == 0) cols[i].left = 1.7;
    else cols[i].left = cols[i - 1].left + w + (i == 4 ? 0.2 : 0.1);
  }
  // Written even when no name column was chosen, in which case every flag is false.
  if (nameParts) *nameParts = parts;
  return cols;
}

QString ReportName(const NameParts& parts, const std::function<QString(const QString&)>& value) {
  QStringList words;
  // Absent parts and values that trim to empty are skipped, so no doubled or trailing spaces
  // appear; "Smith " becomes "Smith".
  auto take = [&](bool present, const char* field) {
    if (!present) return;
    const QString v = value(QLatin1String(field)).trimmed();
    if (!v.isEmpty()) words << v;
  };
  take(parts.prefix, "PREFIX");
  take(parts.forenames, "FORENAMES");
  take(parts.initials, "INITIALS");
  take(parts.surname, "SURNAME");
  return words.join(QLatin1Char(' '));
}

SummaryReport BuildSummaryReport(const ReportSources& s) {
  SummaryReport r;
  const bool us = isUs(s.nationality);
  r.printedAt = QDateTime::currentDateTime();
  r.sourceFile = s.source->SourceFile;
  // With no work table the count is 0 rather than a failure.
  r.totalRecords = s.work->WorkTable1() ? s.work->WorkTable1()->recordCount() : 0;
  r.potentialDeletions = s.results->PotentialDeletions;

  std::array<int, 5> bands;
  // With a status object, the range is first set on that object, which changes its state, and its
  // bands are read back. Without one, equal scores fall back to fixed 80..120 bands, because
  // bandsFor would collapse all five bands to a single value.
  if (s.status) {
    s.status->SetMatchingScoreRange(s.minimumScore, s.possibleScore);
    bands = s.status->scoreBands();
  } else {
    bands = s.minimumScore == s.possibleScore ? std::array<int, 5>{80, 90, 100, 110, 120} : bandsFor(s.minimumScore, s.possibleScore);
  }
  r.ranges = RangesFromBands(bands);
  // With no results table the pair count and all three ranges stay 0; each row raises exactly one
  // range, so the ranges add up to matchingPairs.
  if (tables::Table* matches = s.results->TblMatches()) {
    const int score = matching::col(matching::ResultsColumn::MatchScore);
    tables::Cursor c = matches->cursor(QStringLiteral("MatchScore"));
    for (c.first(); !c.atEnd(); c.next()) {
      ++r.matchingPairs;
      switch (r.ranges.RangeOf(static_cast<int>(c.integer(score)))) {
        case 0: ++r.ranges.low; break;
        case 1: ++r.ranges.medium; break;
        default: ++r.ranges.high; break;
      }
    }
  }

  // The four import charts leave their bar colours invalid, so the chart's default colour applies;
  // US nationality switches the name captions and picks the zip counter over the postcode one.
  const import::ImportCounters& k = s.source->counters;
  r.names = {QStringLiteral("Names Graph"),
             {{us ? QStringLiteral("Found First Names") : QStringLiteral("Found Forenames"), k.forenamesFound, {}},
              {us ? QStringLiteral("Found Last Names") : QStringLiteral("Found Surnames"), k.surnamesFound, {}}}};
  r.gender = {QStringLiteral("Gender Graph"),
              {{QStringLiteral("Male"), k.male, {}}, {QStringLiteral("Female"), k.female, {}}, {QStringLiteral("Unknown"), k.sexUnknown, {}}}};
  r.address = {QStringLiteral("Address Graph"),
               {{QStringLiteral("Address Line 1"), k.address1Present, {}},
                {QStringLiteral("Address Truncation"), k.addressTruncation, {}},
                us ? ChartBar{QStringLiteral("Zipcode"), k.zipPresent, {}} : ChartBar{QStringLiteral("Postcode"), k.postcodePresent, {}}}};
  r.misc = {QStringLiteral("Miscellaneous Graph"),
            {{QStringLiteral("Company"), k.companyPresent, {}}, {QStringLiteral("Telephone"), k.telephonePresent, {}}}};
  // The bar chart and the pie show the same three counts; only the bar chart's captions carry the
  // score spans.
  r.rangeBars = {QStringLiteral("Number of Matches per Score Range"),
                 {{r.ranges.LowLabel(), r.ranges.low, kRangeColours[0]},
                  {r.ranges.MediumLabel(), r.ranges.medium, kRangeColours[1]},
                  {r.ranges.HighLabel(), r.ranges.high, kRangeColours[2]}}};
  r.rangePie = {QStringLiteral("Matches per Score Range as a Percentage"),
                {{QStringLiteral("(Low) "), r.ranges.low, kRangeColours[0]},
                 {QStringLiteral("(Medium) "), r.ranges.medium, kRangeColours[1]},
                 {QStringLiteral("(High) "), r.ranges.high, kRangeColours[2]}}};
  return r;
}

PairsOutcome BuildPairsReport(const ReportSources& s) {
  PairsOutcome out;
  tables::Table* work = s.work->WorkTable1();
  tables::Table* matches = s.results->TblMatches();
  NameParts parts;
  // The placeholder columns the work table adds when the source has no such
  // field (ADDRESSEE, ADDRESS1, POSTCODE or ZIP, always empty) show nothing
  // and do not count.
  const import::PresenceFlags& present = s.source->presence;
  // A field counts only if the work table has it. For the four placeholder names, matched in upper
  // case, the source's presence flag must also say that the field was imported.
  auto shown = [&](const QString& f) {
    if (!work || !work->hasField(f)) return false;
    const QString u = f.toUpper();
    if (u == QLatin1String("ADDRESSEE")) return present.addressee;
    if (u == QLatin1String("ADDRESS1")) return present.address1;
    if (u == QLatin1String("POSTCODE")) return present.postcode;
    if (u == QLatin1String("ZIP")) return present.zip;
    return true;
  };
  // Columns and name parts are worked out before the refusal checks, which then decide whether
  // they are used.
  const std::vector<PairsColumn> columns = ChoosePairsColumns(shown, s.nationality, &parts);
  if (!matches || !work || matches->recordCount() == 0) {
    out.refusal = QStringLiteral("This database does not contain any matches at this time.");
    return out;
  }
  // Three is the fewest columns accepted, so a table with only a name and a postcode is refused.
  if (columns.size() < 3) {
    out.refusal = QStringLiteral("This database does not contain enough verified fields from which to create a Matching Pairs Report.");
    return out;
  }
  PairsReport r;
  r.printedAt = QDateTime::currentDateTime();
  r.sourceFile = s.source->SourceFile;
  r.columns = columns;
  std::vector<int> positions;
  // -1 marks the name column built from parts; the other fields are resolved to indexes once, not
  // per record.
  for (const PairsColumn& c : columns) positions.push_back(c.field.isEmpty() ? -1 : work->fieldIndex(c.field));
  const int refColumn = work->fieldIndex(QStringLiteral("UNIQUE_REF"));

  auto record = [&](const QString& ref) {
    PairsRecord rec;
    rec.reference = ref;
    const auto row = work->find(QStringLiteral("UNIQUE_REF"), {ref});
    // A reference with no row still yields a record: it keeps the reference from the results table
    // and gets one empty value per column, so the writers' cells stay aligned.
    if (!row) {
      for (std::size_t i = 0; i < columns.size(); ++i) rec.values << QString();
      return rec;
    }
    const tables::Record values = work->read(*row);
    // When the row is found, the reference shown is the one stored in the work table.
    rec.reference = values.text(refColumn);
    auto byName = [&](const QString& f) {
      const int i = work->fieldIndex(f);
      return i >= 0 ? values.text(i) : QString();
    };
    for (std::size_t i = 0; i < columns.size(); ++i)
      rec.values << (positions[i] >= 0 ? values.text(positions[i]).trimmed() : ReportName(parts, byName));
    return rec;
  };

  using matching::col;
  using matching::ResultsColumn;
  // Rows come in MatchScore index order, and both records are looked up afresh for each row, so a
  // reference in several pairs is read once per appearance.
  tables::Cursor c = matches->cursor(QStringLiteral("MatchScore"));
  for (c.first(); !c.atEnd(); c.next()) {
    PairsRow row;
    row.score = static_cast<int>(c.integer(col(ResultsColumn::MatchScore)));
    row.first = record(c.text(col(ResultsColumn::Ref1)));
    row.second = record(c.text(col(ResultsColumn::Ref2)));
    r.pairs.push_back(std::move(row));
  }
  out.report = std::move(r);
  return out;
}

}  // namespace twinsift::output
