// Test support for the import wizard: a word classifier from a table, the
// engine linked in and initialised with the generated reference data, and
// realistic sample lists written by the tests.
#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

#include "enginehost/lorvex_control.h"
#include "import/role_guess.h"
#include "object/class_factory.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace twinsift::import::testing {

// Stringtype letters from a table; any other word is "U".
class TableClassifier : public WordClassifier {
 public:
  explicit TableClassifier(QHash<QString, QChar> letters) : letters_(std::move(letters)) {}
  QChar Stringtype(const QString& word) override {
    ++calls;
    return letters_.value(word, QLatin1Char('U'));
  }
  int calls = 0;

 private:
  QHash<QString, QChar> letters_;
};

// An engine host over the linked-in engine, initialised with DATUK or DATUS.
inline std::unique_ptr<TLorvexControl> MakeEngine(const char* folder = "DATUK") {
  auto host = std::make_unique<TLorvexControl>(lorvex::lorvex2_class_factory());
  host->InitialiseEngine(QStringLiteral(TWINSIFT_BIN_DIR "/") + QLatin1String(folder));
  return host;
}

inline void WriteText(const QString& path, const QString& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

// `n` lines made by `line(i)`, i from 0, each ended by CR LF.
inline QString Lines(int n, const std::function<QString(int)>& line) {
  QString out;
  for (int i = 0; i < n; ++i) out += line(i) + QStringLiteral("\r\n");
  return out;
}

// Made-up people and places to draw from, by record number.
struct People {
  static QString pick(const QStringList& l, int i) { return l[i % l.size()]; }
  static QString title(int i) { return pick({"Mr", "Mrs", "Miss", "Ms", "Dr", "Mr", "Mrs"}, i); }
  static QString forename(int i) {
    return pick({"John", "Mary", "David", "Susan", "James", "Patricia", "Robert", "Linda", "Michael", "Elizabeth", "William", "Jane"}, i);
  }
  static QString surname(int i) {
    return pick({"Smith", "Jones", "Taylor", "Brown", "Williams", "Wilson", "Johnson", "Davies", "Robinson", "Wright", "Thompson", "Evans", "Walker"}, i * 7 + 3);
  }
  static QString street(int i) {
    return QString::number(1 + (i * 13) % 180) + QLatin1Char(' ') +
           pick({"High Street", "Park Road", "Church Lane", "Station Road", "Victoria Avenue", "Mill Lane", "Queens Drive", "London Road"}, i);
  }
  static QString locality(int i) { return pick({"Kings Heath", "Clifton", "Headingley", "Moseley", "Edgbaston", "Roundhay", "Redland"}, i * 5); }
  static QString town(int i) { return pick({"Birmingham", "Bristol", "Leeds", "Manchester", "Sheffield", "Nottingham", "Leicester"}, i * 3); }
  static QString postcode(int i) {
    return pick({"B14", "BS8", "LS6", "M20", "S10", "NG7", "LE2"}, i * 3) + QLatin1Char(' ') + QString::number(i % 9 + 1) +
           pick({"AB", "JZ", "HX", "DT", "QP", "LW"}, i);
  }
  static QString telephone(int i) { return QStringLiteral("01632 %1").arg(960000 + i * 37); }
  static QString email(int i) { return forename(i).toLower() + QLatin1Char('.') + surname(i).toLower() + QStringLiteral("@example.co.uk"); }
  static QString company(int i) {
    return pick({"Acme Widgets", "Northern Supplies", "Brightwater Engineering", "Oakwood Services", "Harbour Logistics", "Greenfield Builders"}, i) +
           pick({" Ltd", " Limited", " PLC"}, i);
  }
  static QString usStreet(int i) {
    return QString::number(100 + (i * 37) % 2900) + QLatin1Char(' ') + pick({"Main Street", "Oak Avenue", "Maple Drive", "Elm Street", "Park Avenue"}, i);
  }
  static QString usCity(int i) { return pick({"Springfield", "Austin", "Portland", "Chicago", "Madison", "Houston"}, i); }
  static QString usState(int i) { return pick({"IL", "TX", "OH", "CO", "OR", "WI"}, i); }
  static QString zip(int i) { return QString::number(60000 + i * 211); }
  static QString usPhone(int i) { return QStringLiteral("(217) 555-%1").arg(1000 + i, 4, 10, QLatin1Char('0')); }
};

}  // namespace twinsift::import::testing
