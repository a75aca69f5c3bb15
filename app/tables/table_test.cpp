/*
 * Tests for the table layer, each building a table in a temporary folder through `create` and
 * `open`, writing rows with `append` or `set`, and reading them back through cursors, `read`,
 * `find`, `nonEmpty` or `keyedRows`. Most cases share the fixture table of six rows with a
 * UNIQUE_REF index, built by `TableTest::SetUp`; each test opens its own handle, so the
 * Shared/Exclusive rules hold. The index cases compare whole walks (reference and group key per
 * row) with expected lists, and the keyed-rows cases check the in-memory sort against a real index
 * on the same expression. The last case forks a writer that dies mid-load.
 */
#include "tables/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace twinsift::tables {
namespace {

// A work table cut down to the columns the three passes read.
const Columns kWorkColumns = {character("POST_OUT", 4), character("NAME1", 5),   character("COY_KEY", 5),
                              character("ADD_KEY", 8),  character("POSTCODE", 8), character("ZIP", 8),
                              character("UNIQUE_REF", 10)};

// One fixture row's texts, written to the work columns of the same names; COY_KEY is never set
// here, so it stays empty.
struct Row {
  const char* postOut;
  const char* name1;
  const char* addKey;
  const char* postcode;
  const char* zip;
};

// References are the row numbers 1..n.
const Row kRows[] = {
    {"ab1", "Smith", "12HIGHST", "ab1 2cd", "12345"},     // 1
    {"AB1", "SMITH", "14HIGHST", "AB1 2CD", "12345-67"},  // 2
    {"", "", "", "", ""},                                 // 3: blank keys everywhere
    {"AB10", "JONES", "9ELMRD", "AB10 1XX", "1234"},       // 4
    {"AB1", "jones", "12HIGHST", "AB1 3EF", "123456"},    // 5
    {"", "BROWN", "3", "", "99"},                         // 6
};

// Each value goes to both character columns and comes back as `readBack` gives it for that column;
// the integer column gets 0, -4099, -8198 and so on, read back as decimal UTF-8.
TEST(TableValues, ReadBackIsWhatACursorGivesForAValueWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("values.db"));
  const Columns columns = {character("CUT", 4), wholeCharacter("WHOLE", 4), integer("N")};
  const QString values[] = {
      QStringLiteral("abc"),       QStringLiteral("abcdef"),   QStringLiteral("ab  "),   QStringLiteral("  a b   "),
      QString(),                   QStringLiteral("\u00e9t\u00e9 caf\u00e9"),
      QStringLiteral("ab") + QString(QChar(0xD83D)) + QString(QChar(0xDE00)),  // a pair across the width
      QStringLiteral("a") + QString(QChar(0xD800)) + QStringLiteral("b"),        // a lone surrogate
  };
  // markComplete in the writing block lets the Shared open below succeed; without it the open is
  // refused as incomplete.
  Table::create(path, columns);
  {
    auto t = Table::open(path, Table::Mode::Exclusive);
    qint64 n = 0;
    for (const QString& v : values) {
      Record r = t->newRecord();
      r.setText(0, v);
      r.setText(1, v);
      r.setInt(2, n++ * -4099);
      t->append(r);
    }
    t->markComplete();
  }
  auto t = Table::open(path, Table::Mode::Shared);
  Cursor c = t->cursor(QString());
  qint64 n = 0;
  for (const QString& v : values) {
    ASSERT_FALSE(c.atEnd());
    for (int k = 0; k < 2; ++k) {
      // The text a cursor gives must equal readBack for the column's definition, and its utf8
      // bytes must be that text's UTF-8 with no QString in between.
      EXPECT_EQ(c.text(k), readBack(columns[static_cast<std::size_t>(k)], v)) << v.toStdString() << " column " << k;
      // The bytes a writer takes without a QString are that text's UTF-8.
      const std::string_view bytes = c.utf8(k);
      EXPECT_EQ(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), c.text(k).toUtf8()) << " column " << k;
    }
    EXPECT_EQ(std::string(c.utf8(2)), std::to_string(n++ * -4099));
    c.next();
  }
}

class TableTest : public ::testing::Test {
 protected:
  // Each row's reference is its append position zero-padded to 10 digits, so the UNIQUE_REF index
  // walks in append order and references equal row ids.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("TWTEMP.db"));
    Table::create(path_, kWorkColumns);
    auto t = Table::open(path_, Table::Mode::Exclusive);
    int ref = 0;
    for (const Row& r : kRows) {
      Record rec = t->newRecord();
      rec.setText(0, QString::fromLatin1(r.postOut));
      rec.setText(1, QString::fromLatin1(r.name1));
      rec.setText(3, QString::fromLatin1(r.addKey));
      rec.setText(4, QString::fromLatin1(r.postcode));
      rec.setText(5, QString::fromLatin1(r.zip));
      rec.setText(6, QStringLiteral("%1").arg(++ref, 10, 10, QLatin1Char('0')));
      t->append(rec);
    }
    t->addIndex(QStringLiteral("UNIQUE_REF"), QStringLiteral("UNIQUE_REF"));
    // The fixture table is complete, so the tests may open it Shared.
    t->markComplete();
  }

  QTemporaryDir dir_;
  QString path_;
};

struct Visit {
  int ref;
  QString group;
  bool operator==(const Visit&) const = default;
};

// Each visited row's reference (column 6 as a number) and its group key, in the order the named
// index gives.
std::vector<Visit> walk(Table& t, const QString& index) {
  std::vector<Visit> out;
  for (Cursor c = t.cursor(index); !c.atEnd(); c.next()) out.push_back({c.text(6).toInt(), c.groupKey()});
  return out;
}

// Worked case for the first expression: post_out is 4 wide and name1 5, so row 1 gives "AB1 " +
// "SMITH", group key "AB1 SMITH"; row 4 gives "AB10JONES"; row 6 gives "    BROWN", trimmed to
// "BROWN", which sorts before "AB1" because the space sorts before "A".
TEST_F(TableTest, PassIndexesGiveTheGroupKeysInKeyOrder) {
  struct Case {
    const char* expression;
    std::vector<Visit> expected;
  };
  // Blank keys sort first; "AB1 " sorts before "AB10" because the padding
  // space sorts before "0"; equal keys come in reference order.
  const Case cases[] = {
      {"UPPER(post_out)+UPPER(name1)+Unique_ref",
       {{3, ""}, {6, "BROWN"}, {5, "AB1 JONES"}, {1, "AB1 SMITH"}, {2, "AB1 SMITH"}, {4, "AB10JONES"}}},
      {"UPPER(substr(zip,1,5))+UPPER(name1)+Unique_ref",
       {{3, ""}, {4, "1234 JONES"}, {5, "12345JONES"}, {1, "12345SMITH"}, {2, "12345SMITH"}, {6, "99   BROWN"}}},
      {"UPPER(name1)+UPPER(substr(add_key,5,4))+Unique_ref",
       {{3, ""}, {6, "BROWN"}, {5, "JONESGHST"}, {4, "JONESRD"}, {1, "SMITHGHST"}, {2, "SMITHGHST"}}},
      {"UPPER(postcode)+Unique_ref",
       {{3, ""}, {6, ""}, {1, "AB1 2CD"}, {2, "AB1 2CD"}, {5, "AB1 3EF"}, {4, "AB10 1XX"}}},
      {"UPPER(coy_key)+UPPER(substr(add_key,5,4))+Unique_ref",
       {{3, ""}, {6, ""}, {1, "GHST"}, {2, "GHST"}, {5, "GHST"}, {4, "RD"}}},
  };
  // Re-adding "FindMatch" replaces the previous case's index, and the lookup below uses another
  // case of its name.
  auto t = Table::open(path_, Table::Mode::Exclusive);
  for (const Case& c : cases) {
    t->addIndex(QStringLiteral("FindMatch"), QString::fromLatin1(c.expression));
    // In the add_key case, "9ELMRD" has only "RD" at positions 5 to 8, padded to "RD  ", so row
    // 4's group key trims to "JONESRD".
    EXPECT_EQ(walk(*t, QStringLiteral("FINDMATCH")), c.expected) << c.expression;
  }
}

// The keys read in one scan and sorted in memory walk the rows exactly as a
// cursor on an index of the same expression does: the same rows in the same
// order, the same keys and group keys, the same reference texts.
TEST_F(TableTest, KeyedRowsWalkAsAnIndexWalks) {
  auto t = Table::open(path_, Table::Mode::Exclusive);
  // Accented, Turkish, sharp s, astral and empty names check that the in-memory upper-casing and
  // sort agree with the index's byte for byte; they get references 7 to 18.
  const char16_t* names[] = {u"\u00e9mile", u"Emile", u"\u00c9MILE", u" lead", u"zo\u00eb", u"\U0001F600x",
                             u"\u00ffy", u"Smith", u"", u"smith", u"\u0130stanbul", u"\u00df"};
  int ref = static_cast<int>(std::size(kRows));
  for (const char16_t* name : names) {
    Record rec = t->newRecord();
    rec.setText(0, QStringLiteral("AB1"));
    rec.setText(1, QString::fromUtf16(name));
    rec.setText(3, QString::fromUtf16(name) + QStringLiteral("RD"));
    rec.setText(4, QString::fromUtf16(name).left(3) + QStringLiteral(" 1X"));
    rec.setText(6, QStringLiteral("%1").arg(++ref, 10, 10, QLatin1Char('0')));
    t->append(rec);
  }
  {
    // A NUL inside a value ends the text a substr counts in.
    Record rec = t->newRecord();
    // The NUL row is row 19; it checks that a substr in the key and in the index cut its text at
    // the same place.
    const QString nul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    rec.setText(0, nul);
    rec.setText(1, nul);
    rec.setText(3, QStringLiteral("RO") + QChar(0) + QStringLiteral("AD"));
    rec.setText(6, QStringLiteral("%1").arg(++ref, 10, 10, QLatin1Char('0')));
    t->append(rec);
  }
  const QStringList expressions = {QStringLiteral("UPPER(post_out)+UPPER(name1)+Unique_ref"),
                                   QStringLiteral("UPPER(name1)+UPPER(substr(add_key,5,4))+Unique_ref"),
                                   QStringLiteral("UPPER(postcode)+Unique_ref"), QStringLiteral("name1")};
  // rows.at(e, i) is the row number at place i in expression e's order; rowId, key and text are
  // then read by that row number.
  const KeyedRows rows = t->keyedRows(expressions, 6);
  ASSERT_EQ(rows.rowCount(), static_cast<std::size_t>(t->recordCount()));
  for (std::size_t e = 0; e < std::size_t(expressions.size()); ++e) {
    t->addIndex(QStringLiteral("Walk"), expressions[qsizetype(e)]);
    std::size_t i = 0;
    for (Cursor c = t->cursor(QStringLiteral("Walk")); !c.atEnd(); c.next(), ++i) {
      ASSERT_LT(i, rows.rowCount());
      const std::uint32_t row = rows.at(e, i);
      EXPECT_EQ(rows.rowId(row), c.rowId()) << expressions[qsizetype(e)].toStdString() << " place " << i;
      const std::string_view key = rows.key(e, row);
      EXPECT_EQ(QString::fromUtf8(key.data(), qsizetype(key.size())), c.key());
      EXPECT_EQ(rows.expression(e).groupKey(c.key()), c.groupKey());
      const std::string_view text = rows.text(row);
      EXPECT_EQ(QString::fromUtf8(text.data(), qsizetype(text.size())), c.text(6));
    }
    EXPECT_EQ(i, rows.rowCount());
  }
  // A function that is not an expression part and a text column outside the table are both
  // refused.
  EXPECT_THROW(t->keyedRows({QStringLiteral("no_such(column)")}, 6), TableError);
  EXPECT_THROW(t->keyedRows({QStringLiteral("name1")}, 99), TableError);
}

// A table large enough to be read in two halves at once gives the rows one
// read would: every row once, in an index's order, with its key and text.
TEST_F(TableTest, KeyedRowsOfALargeTableAreReadInHalvesAndJoined) {
  auto t = Table::open(path_, Table::Mode::Exclusive);
  // One more than the parallel threshold plus 1001 rows, so that the scan is split; names repeat
  // every 613 rows and every 97th is blank, so long runs of equal keys are ordered only by
  // Unique_ref.
  const int count = static_cast<int>(KeyedRows::kParallelReadRows) + 1001;
  // The record is reused: each append writes the same columns again, and the unset ones stay
  // empty.
  Record rec = t->newRecord();
  for (int i = 1; i <= count; ++i) {
    rec.setText(1, i % 97 == 0 ? QString() : QStringLiteral("name%1").arg(i % 613));
    rec.setText(4, QStringLiteral("P%1").arg(i % 7));
    rec.setText(6, QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')));
    t->append(rec);
  }
  const QStringList expressions = {QStringLiteral("UPPER(name1)+Unique_ref"), QStringLiteral("UPPER(postcode)+Unique_ref")};
  const KeyedRows rows = t->keyedRows(expressions, 6);
  ASSERT_EQ(rows.rowCount(), static_cast<std::size_t>(t->recordCount()));
  // Row numbers are 0-based in append order, so row r has row id r + 1 whichever half read it.
  for (std::uint32_t row = 0; row < rows.rowCount(); ++row) ASSERT_EQ(rows.rowId(row), qint64(row) + 1);
  for (std::size_t e = 0; e < std::size_t(expressions.size()); ++e) {
    t->addIndex(QStringLiteral("Walk"), expressions[qsizetype(e)]);
    std::size_t i = 0;
    for (Cursor c = t->cursor(QStringLiteral("Walk")); !c.atEnd(); c.next(), ++i) {
      const std::uint32_t row = rows.at(e, i);
      ASSERT_EQ(rows.rowId(row), c.rowId()) << expressions[qsizetype(e)].toStdString() << " place " << i;
      const std::string_view key = rows.key(e, row);
      ASSERT_EQ(QString::fromUtf8(key.data(), qsizetype(key.size())), c.key());
      const std::string_view text = rows.text(row);
      ASSERT_EQ(QString::fromUtf8(text.data(), qsizetype(text.size())), c.text(6));
    }
    EXPECT_EQ(i, rows.rowCount());
  }
}

TEST_F(TableTest, ValuesAreCutToWidthAndReadTrimmedOrPadded) {
  auto t = Table::open(path_, Table::Mode::Exclusive);
  Record rec = t->newRecord();
  // NAME1 is 5 wide: "ABCDEFGHIJ" is stored as "ABCDE".
  rec.setText(1, QStringLiteral("ABCDEFGHIJ"));
  rec.setText(0, QStringLiteral(" A  "));
  rec.setText(6, QStringLiteral("0000000099"));
  const qint64 row = t->append(rec);
  const Record back = t->read(row);
  EXPECT_EQ(back.text(1), QStringLiteral("ABCDE"));
  EXPECT_EQ(back.text(0), QStringLiteral(" A"));  // leading space kept, trailing dropped
  // The change stays unposted; the cursor below must still see it, as a handle sees its own
  // changes.
  t->setText(row, 1, QStringLiteral("xy"));
  Cursor c = t->cursor(QStringLiteral("UNIQUE_REF"));
  while (!c.atEnd() && c.rowId() != row) c.next();
  ASSERT_FALSE(c.atEnd());
  EXPECT_EQ(c.text(1), QStringLiteral("xy"));
  // padded restores the width: "xy" plus three spaces makes 5.
  EXPECT_EQ(c.padded(1), QStringLiteral("xy   "));
}

TEST_F(TableTest, FindsByUniqueRefAndByRef1PlusRef2) {
  auto work = Table::open(path_, Table::Mode::Shared);
  // Index names are looked up regardless of case; reference 4 is the JONES row.
  const auto row = work->find(QStringLiteral("unique_ref"), {QStringLiteral("0000000004")});
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(work->read(*row).text(1), QStringLiteral("JONES"));
  EXPECT_FALSE(work->find(QStringLiteral("UNIQUE_REF"), {QStringLiteral("0000000044")}).has_value());

  const QString matches = dir_.filePath(QStringLiteral("MATCHES.db"));
  Table::create(matches, {character("Ref1", 10), character("Ref2", 10), integer("MatchScore")});
  auto m = Table::open(matches, Table::Mode::Exclusive);
  // The key is Ref1 then Ref2, each 10 wide, so the parts of find must be in that order and the
  // reversed pair is not found.
  m->addIndex(QStringLiteral("MatchRef"), QStringLiteral("Ref1 + Ref2"));
  m->addIndex(QStringLiteral("MatchScore"), QStringLiteral("MatchScore"));
  const int pairs[][3] = {{1, 3, 95}, {1, 2, 110}, {2, 3, 82}};
  for (const auto& p : pairs) {
    Record r = m->newRecord();
    r.setText(0, QStringLiteral("%1").arg(p[0], 10, 10, QLatin1Char('0')));
    r.setText(1, QStringLiteral("%1").arg(p[1], 10, 10, QLatin1Char('0')));
    r.setInt(2, p[2]);
    m->append(r);
  }
  EXPECT_TRUE(m->find(QStringLiteral("MatchRef"), {QStringLiteral("0000000001"), QStringLiteral("0000000003")}));
  EXPECT_FALSE(m->find(QStringLiteral("MatchRef"), {QStringLiteral("0000000003"), QStringLiteral("0000000001")}));
  std::vector<qint64> scores;
  for (Cursor c = m->cursor(QStringLiteral("MatchScore")); !c.atEnd(); c.next()) scores.push_back(c.integer(2));
  // The integer index orders by number: as text "110" would sort before "82".
  EXPECT_EQ(scores, (std::vector<qint64>{82, 95, 110}));
}

// nonEmpty: the rows with a value in one column, in row order, the handle's
// own unposted changes included; integer and unknown columns refused.
TEST(TableEdits, SetTextsIsSetTextForEachRow) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("edits.db"));
  Table::create(path, {character("FLAG", 1), character("NOTE", 8), integer("N")});
  auto t = Table::open(path, Table::Mode::Exclusive);
  // 775 rows: every third one is 259 rows and all rows is 775, both more than one statement of
  // 256, with a short last statement.
  const int rows = 3 * Table::kRowsPerStatement + 7;
  for (int i = 1; i <= rows; ++i) {
    Record r = t->newRecord();
    r.setText(0, i % 5 == 0 ? QStringLiteral("X") : QString());
    r.setText(1, QStringLiteral("row %1").arg(i));
    r.setInt(2, i);
    t->append(r);
  }
  // The appends are committed before the cases run.
  t->post();
  struct Case {
    const char* why;
    std::vector<qint64> rowIds;
    int column;
    QString value;
  };
  std::vector<qint64> every3rd, all;
  for (qint64 i = 1; i <= rows; i += 3) every3rd.push_back(i);
  for (qint64 i = 1; i <= rows; ++i) all.push_back(i);
  const Case cases[] = {
      {"none", {}, 0, QStringLiteral("A")},
      {"one row", {7}, 0, QStringLiteral("A")},
      {"a short statement, a row twice, a row that is not there", {2, 4, 4, 9, rows + 5}, 0, QStringLiteral("B")},
      {"several statements", every3rd, 0, QStringLiteral("C")},
      {"every row cleared", all, 0, QString()},
      {"cut to the width", {1, 2, rows}, 1, QStringLiteral("a long note")},
      {"an integer column", every3rd, 2, QStringLiteral("-12")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<QString> expected;
    for (Cursor k = t->cursor(); !k.atEnd(); k.next()) expected.push_back(k.text(c.column));
    const Column& column = t->columns()[static_cast<std::size_t>(c.column)];
    // For an integer column the value is stored as a number, so "-12" reads back as
    // QString::number(-12).
    const QString stored =
        column.type == ColumnType::Integer ? QString::number(c.value.toLongLong()) : readBack(column, c.value);
    for (const qint64 row : c.rowIds)
      if (row <= rows) expected[static_cast<std::size_t>(row - 1)] = stored;
    t->setTexts(c.rowIds, c.column, c.value);
    std::vector<QString> got;
    for (Cursor k = t->cursor(); !k.atEnd(); k.next()) got.push_back(k.text(c.column));
    EXPECT_EQ(got, expected);
  }
  // No case adds or loses a row.
  EXPECT_EQ(t->recordCount(), rows);
}

TEST_F(TableTest, NonEmptyGivesTheRowsWithAValueInRowOrder) {
  auto t = Table::open(path_, Table::Mode::Exclusive);
  const int coy = t->fieldIndex(QStringLiteral("COY_KEY"));
  // COY_KEY is empty on every fixture row.
  EXPECT_TRUE(t->nonEmpty(coy).empty());
  t->setText(5, coy, QStringLiteral("A"));
  t->setText(2, coy, QStringLiteral(" B"));
  // Row 2 comes before row 5, as rows were appended, not as set; the leading space of " B" is
  // kept.
  const std::vector<std::pair<qint64, QString>> expected = {{2, QStringLiteral(" B")}, {5, QStringLiteral("A")}};
  EXPECT_EQ(t->nonEmpty(coy), expected);
  t->setText(2, coy, QString());
  // Setting a value back to empty takes the row out of the result.
  EXPECT_EQ(t->nonEmpty(coy).size(), 1u);
  // POST_OUT is non-empty on rows 1, 2, 4 and 5.
  EXPECT_EQ(t->nonEmpty(t->fieldIndex(QStringLiteral("POST_OUT"))).size(), 4u);

  Table::create(dir_.filePath(QStringLiteral("N.db")), {integer("N"), character("C", 1)});
  auto n = Table::open(dir_.filePath(QStringLiteral("N.db")), Table::Mode::Exclusive);
  // N.db has two columns: column 0 is an integer column and column 2 is out of range, and both are
  // refused.
  EXPECT_THROW(n->nonEmpty(0), TableError);
  EXPECT_THROW(n->nonEmpty(2), TableError);
}

// A cursor reading some columns gives the others as empty, keeps the index
// order, the keys and the way back to a bookmark.
TEST_F(TableTest, ACursorReadingSomeColumnsReadsTheOthersAsEmpty) {
  auto t = Table::open(path_, Table::Mode::Shared);
  const int name1 = t->fieldIndex(QStringLiteral("NAME1")), ref = t->fieldIndex(QStringLiteral("UNIQUE_REF"));
  tables::Cursor all = t->cursor(QStringLiteral("UNIQUE_REF"));
  // Reads only UNIQUE_REF and NAME1; POSTCODE is not among them and must come back empty both as
  // text and as UTF-8.
  tables::Cursor some = t->cursor(QStringLiteral("UNIQUE_REF"), {ref, name1});
  Bookmark third;
  for (int n = 1; !all.atEnd(); all.next(), some.next(), ++n) {
    ASSERT_FALSE(some.atEnd());
    EXPECT_EQ(some.rowId(), all.rowId());
    EXPECT_EQ(some.key(), all.key());
    EXPECT_EQ(some.text(name1), all.text(name1));
    EXPECT_EQ(some.text(ref), all.text(ref));
    EXPECT_EQ(some.text(t->fieldIndex(QStringLiteral("POSTCODE"))), QString());
    EXPECT_TRUE(some.utf8(t->fieldIndex(QStringLiteral("POSTCODE"))).empty());
    EXPECT_EQ(some.utf8(ref), all.text(ref).toStdString());
    // The bookmark of a partial cursor is taken at the third row, reference 0000000003 in this
    // index.
    if (n == 3) third = some.bookmark();
  }
  EXPECT_TRUE(some.atEnd());
  // A cursor already at the end can still seek back to a bookmark.
  some.seek(third);
  EXPECT_EQ(some.text(ref), QStringLiteral("0000000003"));
  // A read column out of range is refused when the cursor is made.
  EXPECT_THROW(t->cursor(QString(), {99}), TableError);
}

TEST_F(TableTest, ExclusiveOpenIsRefusedWhileSharedHandlesAreOpen) {
  {
    auto one = Table::open(path_, Table::Mode::Shared);
    auto two = Table::open(path_, Table::Mode::Shared);
    // An open cursor on the second handle does not change the refusals below; only the handles
    // count.
    Cursor reading = two->cursor(QStringLiteral("UNIQUE_REF"));
    ASSERT_FALSE(reading.atEnd());
    EXPECT_THROW(Table::open(path_, Table::Mode::Exclusive), TableError);
    EXPECT_THROW(one->empty(), TableError);  // needs exclusive
    EXPECT_THROW(one->addIndex(QStringLiteral("X"), QStringLiteral("NAME1")), TableError);
    // remove is refused while any handle of this process has the file.
    EXPECT_THROW(Table::remove(path_), TableError);
  }
  // The Shared handles and the cursor are gone at the end of the block, so the Exclusive open now
  // succeeds.
  auto only = Table::open(path_, Table::Mode::Exclusive);
  EXPECT_THROW(Table::open(path_, Table::Mode::Shared), TableError);
  only->empty();
  EXPECT_EQ(only->recordCount(), 0);
}

TEST_F(TableTest, BookmarkBringsTheCursorBack) {
  auto t = Table::open(path_, Table::Mode::Exclusive);
  t->addIndex(QStringLiteral("FindMatch"), QStringLiteral("UPPER(post_out)+UPPER(name1)+Unique_ref"));
  // FindMatch orders the fixture as references 3, 6, 5, 1, 2, 4; a new cursor is already on
  // reference 3.
  Cursor c = t->cursor(QStringLiteral("FindMatch"));
  c.next();
  c.next();  // the third record in key order: reference 5
  const Bookmark mark = c.bookmark();
  c.next();
  c.next();
  ASSERT_EQ(c.text(6).toInt(), 2);
  // seek goes back to reference 5 by its key and row id, and next then continues in key order with
  // reference 1.
  c.seek(mark);
  EXPECT_EQ(c.text(6).toInt(), 5);
  c.next();
  EXPECT_EQ(c.text(6).toInt(), 1);
}

TEST_F(TableTest, DroppedIndexIsGone) {
  auto t = Table::open(path_, Table::Mode::Exclusive);
  t->addIndex(QStringLiteral("FindMatch"), QStringLiteral("UPPER(postcode)+Unique_ref"));
  // Dropping matches the name regardless of case.
  t->dropIndex(QStringLiteral("FINDMATCH"));
  EXPECT_EQ(t->indexNames(), QStringList{QStringLiteral("UNIQUE_REF")});
  EXPECT_THROW(t->cursor(QStringLiteral("FindMatch")), TableError);
  // Closing the handle and reopening checks that the drop was written to the file, not only to
  // this handle's list of indexes.
  t.reset();
  EXPECT_EQ(Table::open(path_, Table::Mode::Shared)->indexNames(), QStringList{QStringLiteral("UNIQUE_REF")});
}

TEST_F(TableTest, DefinitionsOutsideTheLimitsAreRefused) {
  const QString p = dir_.filePath(QStringLiteral("bad.db"));
  // The width limits are 1 to 254, so 255 and 0 are refused.
  EXPECT_THROW(Table::create(p, {character("WIDE", 255)}), TableError);
  EXPECT_THROW(Table::create(p, {character("A", 0)}), TableError);
  // Names repeated in another case count as repeated, and "ELEVENCHARS" is one character over the
  // 10 allowed.
  EXPECT_THROW(Table::create(p, {character("NAME", 5), character("name", 5)}), TableError);
  EXPECT_THROW(Table::create(p, {character("ELEVENCHARS", 5)}), TableError);
  // None of the refused creates left a file, so the open finds none.
  EXPECT_THROW(Table::open(p, Table::Mode::Shared), TableError);  // never created
}

// A writer that dies mid-load leaves the last committed batch, and the
// table stays marked incomplete, so no shared reader takes it for data.
TEST_F(TableTest, CrashMidLoadLeavesAConsistentIncompleteTable) {
  {
    auto t = Table::open(path_, Table::Mode::Exclusive);
    // Emptying needs Exclusive; the handle is closed before the fork, so neither process holds the
    // file when the child opens it.
    t->empty();
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto t = Table::open(path_, Table::Mode::Exclusive);
    Record r = t->newRecord();
    // The first kBatchRows appends fill and commit one batch; the last 1234 stay in the open
    // transaction.
    for (int i = 0; i < Table::kBatchRows + 1234; ++i) {
      r.setText(6, QString::number(i));
      t->append(r);
    }
    // _exit runs no destructors, so the handle never posts or closes: the open batch is lost as in
    // a crash.
    _exit(0);  // no post, no close
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // The file was never marked complete, so a Shared reader is refused.
  EXPECT_THROW(Table::open(path_, Table::Mode::Shared), TableError);
  auto t = Table::open(path_, Table::Mode::Exclusive);
  // Only the committed batch survives.
  EXPECT_EQ(t->recordCount(), Table::kBatchRows);
  EXPECT_FALSE(t->isComplete());
}

}  // namespace
}  // namespace twinsift::tables
