// JobPlan: what a batch run knows once it has opened its input, mapped the
// columns and chosen the matching level, written down so that a job run on
// other processes (the distributed job) imports and matches the records
// exactly as the batch run would: the source and its layout as the
// recognition and the options left them, the engine's set-up for the
// import and for the matching run, and the matching run's passes.
//
// `twinsift --batch INPUT ... --plan FILE` writes it (ToJson); the job's
// workers read it (FromJson) and make the ImportSource and the engines from
// it. Plain data.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>
#include <vector>

#include "enginehost/matching_level.h"
#include "import/import_source.h"
#include "lorvexactivex.h"

namespace twinsift::import {

struct JobPlan {
  // The source, as ImportSource holds it before the work table is made.
  QString sourceFile;
  QString sourceTable;
  QString formatName;
  QChar delimiter = QLatin1Char(',');
  QChar quoteChar = QLatin1Char(' ');
  bool quotedText = false;
  bool headerFlag = false;
  int headerLines = 0;
  std::vector<int> widths;              // one per source column
  std::vector<QString> roles;           // one per source column
  std::vector<QString> sourceFieldNames;
  QString nationality;                  // UK or US

  // The engine: where it and its reference data are, the level with the
  // user's choices, and the postcode field each ApplyMatchingLevel used
  // (the import's, before the work table existed, and the matching run's).
  std::string engineLibrary;
  QString dataFolder;
  QString level;  // the caption, as the parameters hold it
  int minimumScore = 80;
  bool matchGender = true;
  bool matchPremise = false;
  bool noOneEmptyPremise = false;
  PostcodeField importPostcodeField = PostcodeField::Postcode;
  PostcodeField matchPostcodeField = PostcodeField::Postcode;

  // The matching run: each pass's index expression and key name, the cap of
  // an anchor's comparisons; the global deletion's score.
  QStringList passExpressions;
  QStringList passKeyNames;
  int maxGroupSize = 500;
  int deleteScore = 80;

  QByteArray ToJson() const;
  // Throws std::runtime_error naming what is missing or wrong.
  static JobPlan FromJson(const QByteArray& json);

  // The ImportSource a load of this source starts from (its layout and
  // file; the columns still to be named).
  ImportSource Source() const;
};

// Puts the engine into the state the batch run's engine has for a load
// (field = importPostcodeField) or for the matching run (matchPostcodeField,
// applied over the load's state, as the batch run applies it): the location
// match on, the nationality, the level with the plan's choices. Requires an
// initialised engine. Throws EngineError.
void ApplyPlanToEngine(lorvex::ILorvex2& engine, const JobPlan& plan, PostcodeField field);

}  // namespace twinsift::import
