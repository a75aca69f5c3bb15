/*
 * Keeps one running copy per work folder. acquire tries a lock file there without waiting. The
 * copy that gets the lock listens on a local socket named after the folder; a copy that does not
 * get it connects to that socket, writes "raise" and returns false. Every connection the listener
 * accepts emits raiseRequested once.
 */
#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace twinsift::shell {

namespace {
// A socket name per work folder, short enough for every platform.
QString socketName(const QString& folder) {
  // The first 16 hex digits of the SHA-1 of the absolute path, so relative and absolute spellings
  // of one folder meet on one name.
  const QByteArray hash =
      QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("twinsift-") + QString::fromLatin1(hash);
}
}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
  if (lock_) return true;
  auto lock = std::make_unique<QLockFile>(QDir(folder_).filePath(QStringLiteral("twinsift.lock")));
  lock->setStaleLockTime(0);  // only a dead owner makes a lock stale
  if (!lock->tryLock(0)) {
    QLocalSocket socket;
    socket.connectToServer(socketName(folder_));
    if (socket.waitForConnected(500)) {
      socket.write("raise\n");
      socket.waitForBytesWritten(500);
    }
    return false;
  }
  lock_ = std::move(lock);
  server_ = std::make_unique<QLocalServer>();
  // Drops a socket name left by an owner that died, which would otherwise make listen fail.
  QLocalServer::removeServer(socketName(folder_));
  if (server_->listen(socketName(folder_))) {
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
      while (QLocalSocket* s = server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        emit raiseRequested();
      }
    });
  }
  return true;
}

}  // namespace twinsift::shell
