#pragma once

// The running copy's end of the hand-over: a second copy of the editor
// connects to a per-user local socket, sends its file (HandOverMessage) and
// ends; the running copy comes to the front and opens the file.

#include <QObject>
#include <QString>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace kx {

// The socket's name: a full path in the user's instance folder, beside the lock.
QString InstanceServerName(const std::string& instanceFolder);

class InstanceServer : public QObject {
  Q_OBJECT

public:
  // How long a connection may take to send its message.
  static constexpr int kReadTimeoutMs = 5000;

  explicit InstanceServer(QObject* parent = nullptr);

  // Listens at `name`. Call only while holding the single-instance lock: a
  // socket found there was left by a copy that was killed, and is removed.
  bool Listen(const QString& name);

signals:
  // A second copy's request; an empty path asks only to come to the front.
  void HandOver(const std::string& path);

private:
  void Accept();
  void ReadFrom(QLocalSocket* socket);

  QLocalServer* server_;
};

// The second copy's end: hands `path` (absolute, or empty) to the running copy.
// Retries while the running copy may still be starting; true once it took it.
bool SendHandOver(const QString& name, const std::string& path, int timeoutMs);

} // namespace kx
