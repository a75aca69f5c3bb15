/*
 * Turns the batch command line into a BatchOptions value or a one-line usage error.
 * parseBatchOptions walks the arguments once, left to right, checks each value with the helpers in
 * the anonymous namespace and the list from batchRoleNames, and stops at the first fault. The
 * checks for --batch and for an input file run only after the loop, so an unknown or malformed
 * option is reported before either is found missing.
 */
#include "shell/batch_options.h"

namespace twinsift::shell {

const QStringList& batchRoleNames() {
  // A function-local static, built once on first call. The two-word names are the ones --role also
  // accepts written without the space.
  static const QStringList names = {
      QStringLiteral("ADDRESS"),   QStringLiteral("ADDRESSEE"),  QStringLiteral("CITY"),
      QStringLiteral("COMPANY"),   QStringLiteral("COUNTRY"),    QStringLiteral("DEPARTMENT"),
      QStringLiteral("EMAIL"),     QStringLiteral("FAX"),        QStringLiteral("FORENAMES"),
      QStringLiteral("INITIALS"),  QStringLiteral("JOBTITLE"),   QStringLiteral("OTHER"),
      QStringLiteral("POSTCODE"),  QStringLiteral("PREFIX"),     QStringLiteral("STATE"),
      QStringLiteral("SURNAME"),   QStringLiteral("TELEPHONE"),  QStringLiteral("ZIP"),
      QStringLiteral("FIRST NAMES"), QStringLiteral("LAST NAME")};
  return names;
}

QString batchUsage() {
  return QStringLiteral(
      "usage: twinsift --batch INPUT [--nationality UK|US] [--level person|family|household|company]\n"
      "                [--min-score N] [--delete-score N] [--match-gender yes|no] [--match-premise yes|no]\n"
      "                [--no-one-empty-premise yes|no] [--role COLUMN=ROLE]... [--header yes|no]\n"
      "                [--unique FILE] [--deleted FILE] [--all FILE] [--pairs FILE] [--work FILE]\n"
      "                [--summary-report FILE] [--pairs-report FILE] [--plan FILE] [--quiet]\n");
}

namespace {

// Case-insensitive, so "YES", "No" and "yes" all count. Anything else, the empty string included,
// gives nullopt, and the caller then names the bad value.
std::optional<bool> yesNo(const QString& v) {
  if (v.compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0) return true;
  if (v.compare(QStringLiteral("no"), Qt::CaseInsensitive) == 0) return false;
  return std::nullopt;
}

std::optional<int> score(const QString& v) {
  bool ok = false;
  const int n = v.toInt(&ok);
  // Refuses text that is not a whole number and numbers outside 0 to 999: "1000", "-1" and "x" all
  // give nullopt.
  if (!ok || n < 0 || n > 999) return std::nullopt;
  return n;
}

// Compared in lower case, so "r.HTML" passes. Only the ending counts; whether the file exists is
// not checked.
bool reportExtension(const QString& file) {
  const QString lower = file.toLower();
  for (const char* e : {".txt", ".htm", ".html", ".rtf", ".pdf"})
    if (lower.endsWith(QLatin1String(e))) return true;
  return false;
}

}  // namespace

BatchParse parseBatchOptions(const QStringList& args) {
  BatchParse out;
  BatchOptions o;
  // Stores the reason and returns a copy of out whose options stay empty, so each return fail(...)
  // ends the parse as a failure.
  const auto fail = [&](const QString& why) {
    out.error = why;
    return out;
  };
  bool sawBatch = false;
  // Options may come in any order and may repeat. A repeated option overwrites the earlier value,
  // except --role, which adds one mapping each time.
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--batch")) {
      sawBatch = true;
      continue;
    }
    if (a == QLatin1String("--quiet")) {
      o.quiet = true;
      continue;
    }
    // Any argument not starting with -- is the input file. A second one is an error rather than a
    // replacement.
    if (!a.startsWith(QLatin1String("--"))) {
      if (!o.input.isEmpty()) return fail(QStringLiteral("more than one input file: %1 and %2").arg(o.input, a));
      o.input = a;
      continue;
    }
    // Every other option takes the next argument as its value, whatever it looks like: in
    // "--unique --quiet", "--quiet" becomes the file name.
    if (i + 1 >= args.size()) return fail(QStringLiteral("%1 needs a value").arg(a));
    const QString v = args[++i];
    if (a == QLatin1String("--nationality")) {
      const QString n = v.toUpper();
      if (n != QLatin1String("UK") && n != QLatin1String("US"))
        return fail(QStringLiteral("--nationality is UK or US, not %1").arg(v));
      o.nationality = n;
    } else if (a == QLatin1String("--level")) {
      const QString l = v.toLower();
      if (l != QLatin1String("person") && l != QLatin1String("family") && l != QLatin1String("household") &&
          l != QLatin1String("company"))
        return fail(QStringLiteral("--level is person, family, household or company, not %1").arg(v));
      o.level = l;
    } else if (a == QLatin1String("--min-score") || a == QLatin1String("--delete-score")) {
      const auto n = score(v);
      if (!n) return fail(QStringLiteral("%1 is a whole number from 0 to 999, not %2").arg(a, v));
      (a == QLatin1String("--min-score") ? o.minScore : o.deleteScore) = n;
    } else if (a == QLatin1String("--match-gender") || a == QLatin1String("--match-premise") ||
               a == QLatin1String("--no-one-empty-premise") || a == QLatin1String("--header")) {
      const auto b = yesNo(v);
      if (!b) return fail(QStringLiteral("%1 is yes or no, not %2").arg(a, v));
      (a == QLatin1String("--match-gender")           ? o.matchGender
       : a == QLatin1String("--header")               ? o.header
       : a == QLatin1String("--no-one-empty-premise") ? o.noOneEmptyPremise
                                                      : o.matchPremise) = b;
    } else if (a == QLatin1String("--role")) {
      // The last '=' splits the pair, so the column part may itself hold '=': "a=b=surname" maps
      // column "a=b". "=SURNAME" (eq 0) and "3=" (eq at the end) are refused here. "3= " passes
      // this test, but its trimmed role is empty and fails the lookup below.
      const int eq = v.lastIndexOf(QLatin1Char('='));
      if (eq <= 0 || eq == v.size() - 1) return fail(QStringLiteral("--role is COLUMN=ROLE, not %1").arg(v));
      QString role = v.mid(eq + 1).trimmed().toUpper();
      // The forms without a space are folded onto the list's two-word names: "lastname" is
      // upper-cased to "LASTNAME" and then becomes "LAST NAME".
      if (role == QLatin1String("FIRSTNAMES")) role = QStringLiteral("FIRST NAMES");
      if (role == QLatin1String("LASTNAME")) role = QStringLiteral("LAST NAME");
      // The message quotes the role as typed, not its upper-case form, and lists every accepted
      // name.
      if (!batchRoleNames().contains(role))
        return fail(QStringLiteral("--role %1: %2 is no role; the roles are %3")
                        .arg(v, v.mid(eq + 1), batchRoleNames().join(QStringLiteral(", "))));
      // The column is kept as text, trimmed but not checked against the input. Mappings keep their
      // command-line order.
      o.roles.push_back({v.left(eq).trimmed(), role});
    } else if (a == QLatin1String("--unique")) {
      o.uniqueFile = v;
    } else if (a == QLatin1String("--deleted")) {
      o.deletedFile = v;
    } else if (a == QLatin1String("--all")) {
      o.allFile = v;
    } else if (a == QLatin1String("--pairs")) {
      o.pairsFile = v;
    } else if (a == QLatin1String("--work")) {
      o.workFile = v;
    } else if (a == QLatin1String("--plan")) {
      o.planFile = v;
    } else if (a == QLatin1String("--summary-report") || a == QLatin1String("--pairs-report")) {
      if (!reportExtension(v))
        return fail(QStringLiteral("%1 %2: the report's format follows its extension, one of .txt, .htm, .html, .rtf, .pdf")
                        .arg(a, v));
      (a == QLatin1String("--summary-report") ? o.summaryReport : o.pairsReport) = v;
    } else {
      return fail(QStringLiteral("unknown option %1").arg(a));
    }
  }
  if (!sawBatch) return fail(QStringLiteral("--batch is missing"));
  if (o.input.isEmpty()) return fail(QStringLiteral("no input file"));
  out.options = std::move(o);
  return out;
}

}  // namespace twinsift::shell
