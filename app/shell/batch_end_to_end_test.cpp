// The batch mode end to end: the built program on the bundled UK sample.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <csignal>
#include <sys/mount.h>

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

ProgramRun twinsift(const QStringList& args, const QString& workFolder, const QString& settingsFolder = QString()) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TWINSIFT_WORKDIR"), workFolder);
  if (!settingsFolder.isEmpty()) env.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(TWINSIFT_BIN_DIR "/twinsift"), args);
  if (!p.waitForFinished(600'000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class BatchEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QString path(const QString& name) const { return dir_.filePath(name); }
  // The files in `folder`, hidden ones included.
  static QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }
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

// The level given on the command line is in force from the import on, as a
// level chosen in the window is: the import generates and saves each record
// under the level's settings, so that the matching run restores them all
// and generates none (the company level's settings make other records than
// the person level's, which the settings start with).
TEST_F(BatchEndToEnd, TheLevelGivenGovernsTheImportToo) {
  const QString input = QStringLiteral(TWINSIFT_SOURCE_DIR "/samples/uk_sample.csv");
  for (const char* level : {"company", "person"}) {
    const ProgramRun r = twinsift({QStringLiteral("--batch"), input, QStringLiteral("--level"), QLatin1String(level),
                                   QStringLiteral("--unique"), path(QStringLiteral("unique-%1.csv").arg(QLatin1String(level)))},
                                  path("work"), path("settings"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral(" 0 records generated, "))) << level << "\n" << r.err.toStdString();
  }
}

// A house known by its name beside a numbered house of its street and
// postcode: at the household level's settings they pair (and the run says
// what would keep them apart); with --no-one-empty-premise they do not.
TEST_F(BatchEndToEnd, AHouseNameBesideANumberedHouseIsKeptApartWithNoOneEmptyPremise) {
  // A notes column makes the file long enough to be taken for a list.
  const QString notes = QStringLiteral(",customer since the spring sale; prefers letters to calls\n");
  QString csv = QStringLiteral("Name,Address 1,Address 2,Town,Postcode,Notes\n");
  for (int i = 1; i <= 56; ++i)
    csv += QStringLiteral("Person Number%1,%2 Park Road,,Leeds,LS%3 %4AB").arg(i).arg(i + 1).arg(i).arg(1 + i % 9) + notes;
  csv += QStringLiteral("John Smith,Rose Cottage,High Street,Bath,BA1 1AA") + notes;  // line 58
  csv += QStringLiteral("Jane Brown,12 High Street,,Bath,BA1 1AA") + notes;           // line 59
  csv += QStringLiteral("Ann Clark,The Old Mill,Mill Road,York,YO1 7AA") + notes;
  csv += QStringLiteral("Tom Green,Ivy House,Church Lane,Ely,CB7 4AA") + notes;
  QFile f(path("names.csv"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(csv.toUtf8());
  f.close();

  const auto run = [&](const QStringList& more) {
    const ProgramRun r = twinsift(QStringList{QStringLiteral("--batch"), path("names.csv"), QStringLiteral("--level"),
                                              QStringLiteral("household"), QStringLiteral("--pairs"), path("pairs.csv"),
                                              QStringLiteral("--quiet")} + more,
                                  path("work"), path("settings"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    bool paired = false;
    for (const QString& line : lines(path("pairs.csv"))) paired = paired || line.startsWith(QStringLiteral("0000000058,0000000059,"));
    return std::make_pair(paired, r.err);
  };
  const auto [pairedByDefault, saidByDefault] = run({});
  EXPECT_TRUE(pairedByDefault);
  EXPECT_TRUE(saidByDefault.contains(QStringLiteral("advice: ")) && saidByDefault.contains(QStringLiteral("--no-one-empty-premise yes")))
      << saidByDefault.toStdString();
  const auto [pairedApart, saidApart] = run({QStringLiteral("--no-one-empty-premise"), QStringLiteral("yes")});
  EXPECT_FALSE(pairedApart);
  EXPECT_FALSE(saidApart.contains(QStringLiteral("advice: "))) << saidApart.toStdString();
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

  // A line past the lines the recognition reads with a quote not closed: the
  // import stops there, and the input could not be imported.
  QFile bad(path("quote.csv"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("Name,Address 1,Address 2,Town,Postcode\n");
  for (int i = 0; i < 300; ++i) bad.write(QStringLiteral("John Smith %1,%1 High Street,,Anytown,AB1 2CD\n").arg(i).toUtf8());
  bad.write("Mary Jones,\"1 Low Road,,Othertown,ZZ9 9ZZ\n");
  bad.close();
  const ProgramRun unclosed = twinsift({QStringLiteral("--batch"), path("quote.csv"), QStringLiteral("--quiet")}, path("work"));
  EXPECT_EQ(unclosed.exitCode, 1) << unclosed.err.toStdString();
  EXPECT_TRUE(unclosed.err.contains(QStringLiteral("Line 302 opens a quote"))) << unclosed.err.toStdString();
}

TEST_F(BatchEndToEnd, OutputsAreCheckedBeforeAnythingIsImported) {
  const QString input = path("list.csv");
  ASSERT_TRUE(QFile::copy(QStringLiteral(TWINSIFT_SOURCE_DIR "/samples/uk_sample.csv"), input));
  const QByteArray source = bytesOf(input);
  ASSERT_TRUE(QFile::link(input, path("link.csv")));
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
  const QString unique = path("unique.csv");
  const struct {
    QStringList options;
    QString said;
  } cases[] = {
      // The input, also through a link or another spelling of its path.
      {{"--pairs", input}, "--pairs " + input + ": it is the input file, which is never written."},
      {{"--work", path("link.csv")}, "--work " + path("link.csv") + ": it is the input file"},
      {{"--unique", path("sub/../list.csv")}, ": it is the input file"},
      // Two outputs on one file.
      {{"--unique", unique, "--pairs", path("./unique.csv")}, "--pairs " + path("./unique.csv") + ": --unique writes the same file"},
      // A folder that is not there, a folder as the file.
      {{"--unique", unique, "--summary-report", path("none/summary.pdf")},
       "--summary-report " + path("none/summary.pdf") + ": its folder " + path("none") + " does not exist."},
      {{"--unique", unique, "--work", path("sub")}, "--work " + path("sub") + ": it is a folder, not a file."},
  };
  for (const auto& c : cases) {
    const ProgramRun r = twinsift(QStringList{"--batch", input, "--quiet"} + c.options, path("work"));
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QStringLiteral("twinsift: --")), 1) << r.err.toStdString();  // said once
    EXPECT_EQ(bytesOf(input), source);
    EXPECT_FALSE(QFileInfo::exists(unique));  // nothing was written
    EXPECT_FALSE(QFileInfo::exists(path("work/TWTEMP.db")));  // nor imported
  }
  // A folder as the input is named as one, once.
  const ProgramRun folder = twinsift({"--batch", path("sub"), "--quiet"}, path("work"));
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_TRUE(folder.err.contains(QStringLiteral("It is a folder, not a file."))) << folder.err.toStdString();
  EXPECT_FALSE(folder.err.contains(QStringLiteral("does not exist"))) << folder.err.toStdString();
  EXPECT_EQ(folder.err.count(QStringLiteral("Twinsift cannot open a folder.")), 1) << folder.err.toStdString();
}

// A disk that fills up: a small file system of its own (mounting one needs
// the superuser's rights, which CI has).
TEST_F(BatchEndToEnd, AFullDiskIsAFailureAndLeavesNoFileUnderTheOutputsName) {
  const QString small = path("small");
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("small")));
  if (mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "no file system can be mounted here: " << strerror(errno);
  const QString input = QStringLiteral(TWINSIFT_SOURCE_DIR "/samples/uk_sample.csv");
  const QString pairs = small + QStringLiteral("/pairs.csv");
  const QString work = small + QStringLiteral("/work.csv");  // the work table is far larger than the disk
  const ProgramRun r = twinsift({"--batch", input, "--quiet", "--pairs", pairs, "--work", work}, path("work"));
  EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(work + QStringLiteral(" could not be written: No space left on device"))) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QStringLiteral("work table written"))) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(work));
  EXPECT_EQ(filesIn(small), QStringList{QStringLiteral("pairs.csv")});  // the one that fitted; no temporary file
  EXPECT_TRUE(bytesOf(pairs).startsWith("Ref1,Ref2,MatchScore"));
  umount(QFile::encodeName(small).constData());
}

// A run killed outright (SIGKILL) at any step leaves no partial file under
// an output's name, and the next run in the same work folder succeeds with
// the same outputs as a run never interrupted.
TEST_F(BatchEndToEnd, ARunKilledAtAnyStepLosesNothing) {
  const QString input = path("list.csv");
  QProcess make;
  make.start(QStringLiteral(TWINSIFT_BIN_DIR "/make_records"),
             {"--sources", QStringLiteral(TWINSIFT_SOURCE_DIR "/data/sources"), "--records", "20000", "--seed", "7", "--out", input});
  ASSERT_TRUE(make.waitForFinished(120'000));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
  const QStringList names = {"unique.csv", "deleted.csv", "pairs.csv", "work.csv"};
  const auto outputsIn = [&](const QString& folder) {
    QStringList args = {"--batch", input};
    const char* const options[] = {"--unique", "--deleted", "--pairs", "--work"};
    for (int i = 0; i < names.size(); ++i) args << QLatin1String(options[i]) << folder + QLatin1Char('/') + names[i];
    return args;
  };
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("clean")));
  ASSERT_EQ(twinsift(outputsIn(path("clean")) << "--quiet", path("clean-work")).exitCode, 0);
  std::map<QString, QByteArray> expected;
  for (const QString& n : names) expected[n] = bytesOf(path("clean/" + n));

  // Killed when the step's first line is said: the import, the matching,
  // the outputs.
  for (const char* step : {"column 1", "records imported", "deletion:"}) {
    const QString out = path(QStringLiteral("out-%1").arg(QString::fromLatin1(step).left(4)));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QFileInfo(out).fileName()));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TWINSIFT_WORKDIR"), path("work"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TWINSIFT_BIN_DIR "/twinsift"), outputsIn(out));
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (!said.contains(step) && p.state() != QProcess::NotRunning && clock.elapsed() < 300'000) {
      p.waitForReadyRead(50);
      said += p.readAllStandardError();
    }
    ASSERT_TRUE(said.contains(step)) << step << ": " << said.toStdString();
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    p.waitForFinished();
    for (const QString& n : names) {
      const QString file = out + QLatin1Char('/') + n;
      if (QFileInfo::exists(file)) {
        EXPECT_EQ(bytesOf(file), expected[n]) << step << " " << n.toStdString();
      }
    }
    // Only finished outputs stand under their names; a hidden temporary file may stay.
    for (const QString& f : filesIn(out)) EXPECT_TRUE(names.contains(f) || f.startsWith(QLatin1Char('.'))) << f.toStdString();

    const ProgramRun again = twinsift(outputsIn(out) << "--quiet", path("work"));
    ASSERT_EQ(again.exitCode, 0) << step << ": " << again.err.toStdString();
    for (const QString& n : names) EXPECT_EQ(bytesOf(out + QLatin1Char('/') + n), expected[n]) << step << " " << n.toStdString();
  }
}

}  // namespace
