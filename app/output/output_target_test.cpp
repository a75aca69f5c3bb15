#include "output/output_target.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "output/replacing_file.h"
#include "support/without_superuser.h"

namespace twinsift::output {
namespace {

class OutputTargetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString path(const QString& name) const { return dir_.filePath(name); }
  void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QStringList entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
  QTemporaryDir dir_;
};

TEST_F(OutputTargetTest, SameFileHoweverThePathIsSpelt) {
  write(path("list.csv"), "x");
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
  ASSERT_TRUE(QFile::link(path("list.csv"), path("link.csv")));
  ASSERT_TRUE(QFile::link(dir_.path(), path("sub/up")));  // a link to a folder
  ASSERT_EQ(::link(QFile::encodeName(path("list.csv")).constData(), QFile::encodeName(path("hard.csv")).constData()), 0);
  write(path("other.csv"), "x");
  const struct {
    QString a, b;
    bool same;
  } cases[] = {
      {path("list.csv"), path("list.csv"), true},
      {path("list.csv"), path("sub/../list.csv"), true},
      {path("list.csv"), path("link.csv"), true},                 // a symbolic link
      {path("list.csv"), path("hard.csv"), true},                 // a hard link
      {path("list.csv"), path("sub/up/list.csv"), true},          // through a linked folder
      {path("new.csv"), path("sub/up/new.csv"), true},            // not there yet
      {path("new.csv"), path("sub/../new.csv"), true},
      {path("list.csv"), path("other.csv"), false},
      {path("new.csv"), path("sub/new.csv"), false},
      {path("list.csv"), QString(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a.toStdString() << " / " << c.b.toStdString();
    EXPECT_EQ(SameFile(c.b, c.a), c.same) << c.b.toStdString() << " / " << c.a.toStdString();
  }
  // A link to a file not made yet names that file.
  ASSERT_TRUE(QFile::link(path("later.csv"), path("dangling.csv")));
  EXPECT_TRUE(SameFile(path("dangling.csv"), path("later.csv")));
}

TEST_F(OutputTargetTest, APathMustNameAFileInAFolderThatTakesNewFiles) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
  EXPECT_EQ(OutputPathProblem(path("sub/out.csv")), QString());
  EXPECT_EQ(OutputPathProblem(QString()), QStringLiteral("No file was named."));
  EXPECT_EQ(OutputPathProblem(path("sub")), QStringLiteral("It is a folder, not a file."));
  EXPECT_EQ(OutputPathProblem(path("none/out.csv")),
            QStringLiteral("Its folder %1 does not exist.").arg(QDir::toNativeSeparators(path("none"))));
  write(path("file"), "x");
  EXPECT_EQ(OutputPathProblem(path("file/out.csv")), QStringLiteral("%1 is not a folder.").arg(path("file")));
  // The probe leaves nothing behind.
  EXPECT_EQ(entries(), QStringList{QStringLiteral("file")});

  // A folder this user cannot create files in.
  // (The group's bits too: the superuser's group stays the process's.)
  const auto readAndPass = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                           QFileDevice::ReadOther | QFileDevice::ExeOther;
  QFile::setPermissions(path("sub"), readAndPass);
  QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | readAndPass);
  QString problem;
  {
    test_support::WithoutSuperuserRights user;
    if (!user.ok()) GTEST_SKIP() << "the superuser writes anywhere, and cannot act as another user here";
    problem = OutputPathProblem(path("sub/out.csv"));
  }
  QFile::setPermissions(path("sub"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_TRUE(problem.startsWith(QStringLiteral("No file can be created in its folder"))) << problem.toStdString();
  EXPECT_TRUE(problem.contains(QStringLiteral("ermission denied"))) << problem.toStdString();
}

TEST_F(OutputTargetTest, AWriterReplacesItsTargetOnlyWhenComplete) {
  write(path("out.csv"), "old");
  {
    ReplacingWriter w(path("out.csv"));
    w.Write("new ");
    w.Write(QByteArray(3 << 20, 'x'));  // past the writer's buffer
    EXPECT_EQ(read(path("out.csv")), QByteArray("old"));
  }  // dropped without Commit: the old file stays, the temporary goes
  EXPECT_EQ(read(path("out.csv")), QByteArray("old"));
  EXPECT_EQ(entries(), QStringList{QStringLiteral("out.csv")});

  ReplacingWriter w(path("out.csv"));
  w.Write("new");
  w.Commit();
  EXPECT_EQ(read(path("out.csv")), QByteArray("new"));
  EXPECT_EQ(entries(), QStringList{QStringLiteral("out.csv")});
}

TEST_F(OutputTargetTest, AWriterWritesThroughALink) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("real")));
  write(path("real/out.csv"), "old");
  ASSERT_TRUE(QFile::link(path("real/out.csv"), path("out.csv")));
  ReplacingWriter w(path("out.csv"));
  w.Write("new");
  w.Commit();
  EXPECT_TRUE(QFileInfo(path("out.csv")).isSymLink());
  EXPECT_EQ(read(path("real/out.csv")), QByteArray("new"));
}

// A disk that fills up while the output is written: the process may write
// no more than `limit` bytes to a file (the system then refuses with "File
// too large", as a full disk refuses with "No space left on device").
// Runs `write` in a child process; returns the OutputError's text it saw,
// or "<none>".
template <typename Write>
std::string underFileSizeLimit(rlim_t limit, Write&& write) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "<pipe>";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    std::string what = "<none>";
    try {
      write();
    } catch (const OutputError& e) {
      what = e.reason().toStdString();
    }
    (void)!::write(pipeFds[1], what.data(), what.size());
    _exit(0);
  }
  close(pipeFds[1]);
  std::string seen;
  char buf[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) seen.append(buf, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return seen;
}

TEST_F(OutputTargetTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  write(path("out.csv"), "the previous output");
  const QString target = path("out.csv");
  const std::string failure = underFileSizeLimit(64 * 1024, [&] {
    ReplacingWriter w(target);
    for (int i = 0; i < 100; ++i) w.Write(QByteArray(16 * 1024, 'x'));
    w.Commit();
  });
  EXPECT_EQ(failure, QStringLiteral("%1 could not be written: %2").arg(target, QString::fromLocal8Bit(strerror(EFBIG))).toStdString());
  EXPECT_EQ(read(target), QByteArray("the previous output"));
  EXPECT_EQ(entries(), QStringList{QStringLiteral("out.csv")});  // no temporary file left
  // The bytes buffered at Commit fail there alike.
  const std::string atCommit = underFileSizeLimit(1024, [&] {
    ReplacingWriter w(target);
    w.Write(QByteArray(4096, 'x'));
    w.Commit();
  });
  EXPECT_NE(atCommit.find("could not be written"), std::string::npos) << atCommit;
  EXPECT_EQ(read(target), QByteArray("the previous output"));
}

}  // namespace
}  // namespace twinsift::output
