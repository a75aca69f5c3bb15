// SplitDelimited: the values of one line of a delimited file, as the loading
// reads them.
//
// Leading spaces of a value are dropped; a double quote or an apostrophe as
// its first character opens a quote, inside which the delimiter is an
// ordinary character; the same quote closes it. Quote characters that open
// or close are not part of the value; characters after a closing quote
// belong to the same value; a quote of the other kind inside an open quote is
// an ordinary character, and doubled quotes have no special meaning.
// Trailing spaces stay. A line that does not end with the delimiter is read
// as if it did, so a final delimiter makes no extra empty value.
//
// `onField(int fieldNumber, const QString& value)` is called per value,
// fieldNumber from 1. `value` is the splitter's own buffer: copy it to keep
// it. Returns false when the line ends inside a quote (the values before that
// quote's field have been handed over; the open field has not).
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace twinsift::import {

template <typename OnField>
bool SplitDelimited(QStringView line, QChar delimiter, QString* field, OnField&& onField) {
  field->clear();
  if (line.isEmpty()) return true;
  const bool closed = line.back() == delimiter;
  const qsizetype n = line.size() + (closed ? 0 : 1);
  bool taken = false;  // a character of the value has been taken
  bool inDouble = false;
  bool inSingle = false;
  int number = 1;
  // Taken characters are copied a run at a time, not one by one.
  qsizetype run = -1;
  auto flush = [&](qsizetype end) {
    if (run >= 0) field->append(line.sliced(run, end - run));
    run = -1;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = i < line.size() ? line[i] : delimiter;
    const bool open = inDouble || inSingle;
    if (!taken && !open) {
      if (c == QLatin1Char(' ')) continue;
      if (c == QLatin1Char('"')) {
        inDouble = true;
        continue;
      }
      if (c == QLatin1Char('\'')) {
        inSingle = true;
        continue;
      }
    }
    if ((inDouble && c == QLatin1Char('"')) || (inSingle && c == QLatin1Char('\''))) {
      flush(i);
      inDouble = inSingle = false;
    } else if (c == delimiter && !open) {
      flush(i);
      onField(number, *field);
      ++number;
      field->resize(0);
      taken = false;
    } else {
      if (run < 0) run = i;
      taken = true;
    }
  }
  return !(inDouble || inSingle);
}

}  // namespace twinsift::import
