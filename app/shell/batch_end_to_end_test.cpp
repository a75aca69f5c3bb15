// The batch mode end to end: the built program on the bundled UK sample.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

QStringList csvFields(const QString& line) {
  QStringList out;
  QString cur;
  bool quoted = false;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
        cur += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      out << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  out << cur;
  return out;
}

QStringList lines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList out;
  QTextStream in(&f);
  while (!in.atEnd()) out << in.readLine();
  return out;
}

struct ProgramRun {
  int exitCode = -1;
  QString err;
};

ProgramRun twinsift(const QStringList& args, const QString& workFolder) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TWINSIFT_WORKDIR"), workFolder);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(TWINSIFT_BIN_DIR "/twinsift"), args);
  if (!p.waitForFinished(600'000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

class BatchEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir_;
};

TEST_F(BatchEndToEnd, TheUKSampleIsDeduplicatedAtTheDeletionScore) {
  const QString input = QStringLiteral(TWINSIFT_SOURCE_DIR "/samples/uk_sample.csv");
  const ProgramRun r = twinsift({QStringLiteral("--batch"), input, QStringLiteral("--delete-score"), QStringLiteral("100"),
                          QStringLiteral("--unique"), path("unique.csv"), QStringLiteral("--deleted"),
                          path("deleted.csv"), QStringLiteral("--pairs"), path("pairs.csv"), QStringLiteral("--work"),
                          path("work.csv"), QStringLiteral("--summary-report"), path("summary.pdf"),
                          QStringLiteral("--pairs-report"), path("pairs.txt"), QStringLiteral("--quiet")},
                         path("work"));
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

  const QStringList source = lines(input), unique = lines(path("unique.csv")), deleted = lines(path("deleted.csv"));
  ASSERT_GT(source.size(), 1000);
  // The header line heads every output; each record goes to exactly one of the two.
  EXPECT_EQ(unique.value(0), source[0]);
  EXPECT_EQ(deleted.value(0), source[0]);
  EXPECT_LT(unique.size(), source.size());
  EXPECT_GT(deleted.size(), 1);
  EXPECT_EQ(unique.size() - 1 + deleted.size() - 1, source.size() - 1);
  EXPECT_TRUE(QFile(path("summary.pdf")).size() > 1000);
  EXPECT_TRUE(QFile(path("pairs.txt")).size() > 1000);

  // Every deleted record is the second record of a pair at or above 100,
  // whose first record was kept or deleted in its own turn.
  const QStringList pairs = lines(path("pairs.csv"));
  ASSERT_EQ(pairs.value(0), QStringLiteral("Ref1,Ref2,MatchScore,Run_Number,Index_Name,Index_Val,NameScore,"
                                           "AddrScore,PostScore,CoyScore,PhoneScore,RestScore,DELFLAG"));
  std::set<long long> secondsAt100;
  for (int i = 1; i < pairs.size(); ++i) {
    const QStringList f = csvFields(pairs[i]);
    ASSERT_EQ(f.size(), 13) << pairs[i].toStdString();
    EXPECT_GE(f[2].toInt(), 0);
    if (f[2].toInt() >= 100) secondsAt100.insert(f[1].toLongLong());
  }
  const QStringList work = lines(path("work.csv"));
  const QStringList header = csvFields(work.value(0));
  const int delflag = static_cast<int>(header.indexOf(QStringLiteral("DELFLAG")));
  const int ref = static_cast<int>(header.indexOf(QStringLiteral("UNIQUE_REF")));
  ASSERT_GE(delflag, 0);
  ASSERT_GE(ref, 0);
  int marked = 0;
  for (int i = 1; i < work.size(); ++i) {
    const QStringList f = csvFields(work[i]);
    if (f.value(delflag).isEmpty()) continue;
    ++marked;
    EXPECT_EQ(f.value(delflag), QStringLiteral("A"));
    EXPECT_TRUE(secondsAt100.count(f.value(ref).toLongLong())) << "record " << f.value(ref).toStdString();
  }
  EXPECT_EQ(marked, deleted.size() - 1);
  // References are the source's line numbers: the header is line 1.
  EXPECT_EQ(csvFields(work.value(1)).value(ref), QStringLiteral("0000000002"));
}

TEST_F(BatchEndToEnd, ExitStatusesSayWhatWentWrong) {
  EXPECT_EQ(twinsift({QStringLiteral("--batch")}, path("work")).exitCode, 2);
  EXPECT_EQ(twinsift({QStringLiteral("--batch"), QStringLiteral("x.csv"), QStringLiteral("--level"),
                      QStringLiteral("street")},
                     path("work"))
                .exitCode,
            2);
  const ProgramRun missing = twinsift({QStringLiteral("--batch"), path("missing.csv"), QStringLiteral("--quiet")}, path("work"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(path("missing.csv"))) << missing.err.toStdString();
  QFile empty(path("empty.csv"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  const ProgramRun nothing = twinsift({QStringLiteral("--batch"), path("empty.csv"), QStringLiteral("--quiet")}, path("work"));
  EXPECT_EQ(nothing.exitCode, 1) << nothing.err.toStdString();
}

}  // namespace
