/*
 * Turns a JobPlan into indented JSON and back, builds the ImportSource a load starts from, and
 * sets up an engine from the plan. ToJson writes every member: columns become an array of
 * width/role/source_name objects and passes become expression/key_name pairs. FromJson reads them
 * back through Reader, which throws std::runtime_error on the first member that is missing or of
 * the wrong JSON type. Characters are stored as their UTF-16 code-unit number, and postcode fields
 * as the words POSTCODE or ZIP. Source copies the layout into the 1-based slots of
 * LayoutDescription.
 */
#include "import/job_plan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "enginehost/apply_matching_level.h"
#include "enginehost/base_settings.h"
#include "enginehost/engine_calls.h"

namespace twinsift::import {
namespace {

// Any value other than Zip is written as POSTCODE. Reader::field does the reverse and rejects any
// other word.
QString fieldName(PostcodeField f) { return f == PostcodeField::Zip ? QStringLiteral("ZIP") : QStringLiteral("POSTCODE"); }

// Reads a plan's members, naming the first one missing or of the wrong kind.
class Reader {
 public:
  // Reader keeps only a reference to the object, so that object must outlive it; each use here
  // reads from a local that does.
  explicit Reader(const QJsonObject& o) : o_(o) {}
  QJsonValue at(const char* name, QJsonValue::Type type) const {
    const QJsonValue v = o_.value(QLatin1String(name));
    // A missing member reads as Undefined, so it fails the same type check as a member of the
    // wrong kind and yields the same message.
    if (v.type() != type) throw std::runtime_error(std::string("the job plan's \"") + name + "\" is missing or not of its kind");
    return v;
  }
  QString text(const char* name) const { return at(name, QJsonValue::String).toString(); }
  int number(const char* name) const { return at(name, QJsonValue::Double).toInt(); }
  bool flag(const char* name) const { return at(name, QJsonValue::Bool).toBool(); }
  // Characters come back from their code unit, matching ToJson's unicode() numbers; for example,
  // 44 is a comma and 9 is a tab.
  QChar character(const char* name) const { return QChar(static_cast<char16_t>(number(name))); }
  QJsonArray list(const char* name) const { return at(name, QJsonValue::Array).toArray(); }
  PostcodeField field(const char* name) const {
    const QString f = text(name);
    if (f == QLatin1String("ZIP")) return PostcodeField::Zip;
    if (f == QLatin1String("POSTCODE")) return PostcodeField::Postcode;
    throw std::runtime_error(std::string("the job plan's \"") + name + "\" is neither POSTCODE nor ZIP");
  }

 private:
  const QJsonObject& o_;
};

}  // namespace

QByteArray JobPlan::ToJson() const {
  QJsonArray columns;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    QJsonObject c;
    c[QLatin1String("width")] = widths[i];
    // roles and sourceFieldNames may be shorter than widths. A missing role is written as an empty
    // string, while a missing source name is left out of the column object.
    c[QLatin1String("role")] = i < roles.size() ? roles[i] : QString();
    if (i < sourceFieldNames.size()) c[QLatin1String("source_name")] = sourceFieldNames[i];
    columns.append(c);
  }
  QJsonArray passes;
  for (qsizetype i = 0; i < passExpressions.size(); ++i)
    passes.append(QJsonObject{{QLatin1String("expression"), passExpressions[i]},
                              {QLatin1String("key_name"), i < passKeyNames.size() ? passKeyNames[i] : QString()}});
  QJsonObject o;
  o[QLatin1String("source_file")] = sourceFile;
  o[QLatin1String("source_table")] = sourceTable;
  o[QLatin1String("format")] = formatName;
  o[QLatin1String("delimiter")] = static_cast<int>(delimiter.unicode());
  o[QLatin1String("quote_char")] = static_cast<int>(quoteChar.unicode());
  o[QLatin1String("quoted_text")] = quotedText;
  o[QLatin1String("header")] = headerFlag;
  o[QLatin1String("header_lines")] = headerLines;
  // Records how many columns carry a source name, so FromJson rebuilds sourceFieldNames at its
  // original length even when some names are empty.
  o[QLatin1String("source_names")] = static_cast<int>(sourceFieldNames.size());
  o[QLatin1String("columns")] = columns;
  o[QLatin1String("nationality")] = nationality;
  o[QLatin1String("engine_library")] = QString::fromStdString(engineLibrary);
  o[QLatin1String("data_folder")] = dataFolder;
  o[QLatin1String("level")] = level;
  o[QLatin1String("minimum_score")] = minimumScore;
  o[QLatin1String("match_gender")] = matchGender;
  o[QLatin1String("match_premise")] = matchPremise;
  o[QLatin1String("no_one_empty_premise")] = noOneEmptyPremise;
  o[QLatin1String("import_postcode_field")] = fieldName(importPostcodeField);
  o[QLatin1String("match_postcode_field")] = fieldName(matchPostcodeField);
  o[QLatin1String("passes")] = passes;
  o[QLatin1String("max_group_size")] = maxGroupSize;
  o[QLatin1String("delete_score")] = deleteScore;
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

JobPlan JobPlan::FromJson(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  // Malformed JSON and a top-level array or scalar all fail here, before any member is read.
  if (!document.isObject()) throw std::runtime_error("the job plan is not a JSON object: " + error.errorString().toStdString());
  const QJsonObject o = document.object();
  const Reader r(o);
  JobPlan p;
  p.sourceFile = r.text("source_file");
  p.sourceTable = r.text("source_table");
  p.formatName = r.text("format");
  p.delimiter = r.character("delimiter");
  p.quoteChar = r.character("quote_char");
  p.quotedText = r.flag("quoted_text");
  p.headerFlag = r.flag("header");
  p.headerLines = r.number("header_lines");
  const int named = r.number("source_names");
  const QJsonArray columns = r.list("columns");
  // The count is checked before any column is read, so a plan can never describe more columns than
  // a layout holds.
  if (columns.size() > kMaxFields) throw std::runtime_error("the job plan has more columns than a source may have");
  for (const QJsonValue& v : columns) {
    const QJsonObject c = v.toObject();
    const Reader column(c);
    p.widths.push_back(column.number("width"));
    p.roles.push_back(column.text("role"));
    // Only the first `named` columns contribute a name. The value is read directly rather than
    // through Reader, so a column lacking source_name gives an empty string instead of throwing.
    if (static_cast<int>(p.sourceFieldNames.size()) < named) p.sourceFieldNames.push_back(c.value(QLatin1String("source_name")).toString());
  }
  p.nationality = r.text("nationality");
  p.engineLibrary = r.text("engine_library").toStdString();
  p.dataFolder = r.text("data_folder");
  p.level = r.text("level");
  p.minimumScore = r.number("minimum_score");
  p.matchGender = r.flag("match_gender");
  p.matchPremise = r.flag("match_premise");
  p.noOneEmptyPremise = r.flag("no_one_empty_premise");
  p.importPostcodeField = r.field("import_postcode_field");
  p.matchPostcodeField = r.field("match_postcode_field");
  // Each pass must carry both members, so passExpressions and passKeyNames always end up the same
  // length.
  for (const QJsonValue& v : r.list("passes")) {
    const QJsonObject pass = v.toObject();
    const Reader reader(pass);
    p.passExpressions << reader.text("expression");
    p.passKeyNames << reader.text("key_name");
  }
  p.maxGroupSize = r.number("max_group_size");
  p.deleteScore = r.number("delete_score");
  return p;
}

ImportSource JobPlan::Source() const {
  ImportSource s;
  // Reset runs before anything is copied, so members the plan does not set start from its values
  // rather than from a default-constructed source.
  s.Reset();
  LayoutDescription& l = s.layout;
  l.FormatName = formatName;
  l.Delimiter = delimiter;
  l.QuoteChar = quoteChar;
  l.QuotedText = quotedText;
  l.HeaderFlag = headerFlag;
  l.HeaderLines = headerLines;
  // Extra widths beyond kMaxFields are dropped. Slot k takes plan column k-1; for example, widths
  // {10, 20} give FieldWidths[1]=10 and FieldWidths[2]=20, and a missing role becomes empty.
  l.FieldCount = static_cast<int>(std::min<std::size_t>(widths.size(), kMaxFields));
  for (int i = 1; i <= l.FieldCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    l.FieldWidths[k] = widths[k - 1];
    l.RoleNames[k] = k - 1 < roles.size() ? roles[k - 1] : QString();
  }
  l.SourceFieldNames = sourceFieldNames;
  s.SourceFile = sourceFile;
  s.SourceTable = sourceTable;
  return s;
}

void ApplyPlanToEngine(lorvex::ILorvex2& engine, const JobPlan& plan, PostcodeField field) {
  // The order is location match, then nationality, then the level with the plan's choices for the
  // given postcode field. check and put_text report a failing call under the property name passed
  // to them.
  check(engine, engine.put_match_on_location(1), "match_on_location");
  put_text(engine, &lorvex::ILorvex2::put_nationality_of_data, plan.nationality.toStdString(), "nationality_of_data");
  apply_matching_level(engine, level_from_caption(plan.level.toStdString()), field,
                       BaseSettingChoices{plan.minimumScore, plan.matchGender, plan.matchPremise, plan.noOneEmptyPremise});
}

}  // namespace twinsift::import
