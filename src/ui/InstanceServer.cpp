/*
 * Carries the single-instance hand-over over a local socket. InstanceServer accepts connections
 * and keeps each socket's partial bytes in a property on that socket. HandOverMessage::Parse then
 * decides whether the bytes are incomplete, invalid or complete, unless the read timeout aborts
 * the socket first. A complete message is answered with one accept byte, and HandOver is emitted
 * later from the event loop. SendHandOver is the sending side: it keeps connecting until its
 * deadline and returns true only when that accept byte comes back.
 */
#include "ui/InstanceServer.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include "app/HandOverMessage.h"
#include "ui/QtText.h"

namespace kx {

namespace {

constexpr char kAccepted = '\x06';
// Name of the socket property holding its bytes between readyRead calls; the buffer goes away with
// the socket.
constexpr const char* kBufferProperty = "kxReceived";

} // namespace

QString InstanceServerName(const std::string& instanceFolder) {
  return PathToQ(instanceFolder + "/kxroute-editor.socket");
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

bool InstanceServer::Listen(const QString& name) {
  QLocalServer::removeServer(name);
  return server_->listen(name);
}

void InstanceServer::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
    // A connection that never finishes its message is not kept waiting for.
    QTimer::singleShot(kReadTimeoutMs, socket, [socket] { socket->abort(); });
    // Reads at once, since bytes may already be waiting before readyRead was connected.
    ReadFrom(socket);
  }
}

void InstanceServer::ReadFrom(QLocalSocket* socket) {
  if (socket->state() != QLocalSocket::ConnectedState)
    return;
  // Bytes kept from this socket's earlier reads; empty on the first call.
  QByteArray received = socket->property(kBufferProperty).toByteArray();
  // Never more than one message's worth, whatever is sent.
  const auto room =
      HandOverMessage::kMaxMessageBytes + 1 - static_cast<std::size_t>(received.size());
  received += socket->read(static_cast<qint64>(room));
  socket->setProperty(kBufferProperty, received);
  std::string path;
  switch (HandOverMessage::Parse(
      std::string_view(received.constData(), static_cast<std::size_t>(received.size())), path)) {
  case HandOverMessage::Status::Incomplete:
    return;
  case HandOverMessage::Status::Invalid:
    socket->abort();
    return;
  case HandOverMessage::Status::Complete:
    socket->write(&kAccepted, 1);
    socket->disconnectFromServer();
    // Handled from the event loop, not inside this socket's signal: opening a
    // file may ask the user first.
    QTimer::singleShot(0, this, [this, path] { emit HandOver(path); });
    return;
  }
}

bool SendHandOver(const QString& name, const std::string& path, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  const std::string message = HandOverMessage::Encode(path);
  // Each pass uses a fresh socket, and every wait is capped by the time left on the one deadline.
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
      // The running copy may hold the lock but not listen yet.
      QThread::msleep(50);
      continue;
    }
    socket.write(message.data(), static_cast<qint64>(message.size()));
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
      return false;
    // Waits for the answer byte; if the peer closes or the deadline passes first, nothing is read
    // and the result is false.
    while (socket.bytesAvailable() < 1 &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAccepted;
  }
  return false;
}

} // namespace kx
