// One copy of the desktop program per user at a time.
//
// The first copy holds a lock file in the work folder and listens on a
// local socket named after it; a second copy finds the lock held, asks the
// first (through the socket) to bring its window forward, and ends. A lock
// left by a copy that crashed is taken over (QLockFile notices the dead
// owner).
// User-interface thread only.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace twinsift::shell {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // `folder`: where the lock lives (the per-user work folder).
  explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this copy is the only one (it keeps the lock until it ends);
  // false when another copy runs, which is then asked to come forward.
  bool acquire();

 signals:
  // Another copy asked this one to show its window.
  void raiseRequested();

 private:
  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace twinsift::shell
