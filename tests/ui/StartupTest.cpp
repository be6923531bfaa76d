#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <filesystem>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "TestSupport.h"
#include "app/HandOverMessage.h"
#include "app/SingleInstanceLock.h"
#include "ui/InstanceServer.h"
#include "ui/QtText.h"

namespace kx {
namespace {

using test::TempDir;

// A copy of the editor in a folder of its own, with a lock folder of its own,
// so that an editor running on this machine changes nothing here.
class Startup : public ::testing::Test {
protected:
  TempDir dir;
  const std::string lockFolder = dir.File("lock");
  const std::string lockPath = lockFolder + "/" + kInstanceLockName;
  const std::filesystem::path program = dir.path() / "kxroute-editor";

  void SetUp() override {
    std::filesystem::create_directory(lockFolder);
    std::filesystem::copy_file(KX_EDITOR_BINARY, program);
  }
  void Start(QProcess& process, const QStringList& arguments = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KX_LOCK_DIR"), PathToQ(lockFolder));
    process.setProcessEnvironment(env);
    process.start(PathToQ(program.string()), arguments);
  }
  // Whether some process holds the lock of this test's editors.
  bool LockTaken() const { return !SingleInstanceLock(0, lockPath).Held(); }
};

TEST_F(Startup, SecondCopyEndsSilentlyWhileTheFirstRuns) {
  QProcess first;
  Start(first);
  ASSERT_TRUE(first.waitForStarted(5000));
  QElapsedTimer waited;
  waited.start();
  while (!LockTaken() && waited.elapsed() < 10000)
    QThread::msleep(20);
  ASSERT_TRUE(LockTaken());

  QProcess second;
  QElapsedTimer timer;
  timer.start();
  Start(second);
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_GE(timer.elapsed(), 450);
  EXPECT_EQ(second.readAllStandardError(), QByteArray());
  EXPECT_EQ(first.state(), QProcess::Running);

  first.kill();
  first.waitForFinished(5000);
  // The kernel frees the lock with its holder, however it ended.
  EXPECT_FALSE(LockTaken());
}

TEST_F(Startup, SecondCopyHandsItsFileToTheRunningOne) {
  // This test stands for the running copy: it holds the lock and listens.
  SingleInstanceLock lock(0, lockPath);
  ASSERT_TRUE(lock.Held());
  InstanceServer server;
  ASSERT_TRUE(server.Listen(InstanceServerName(lockFolder)));
  QSignalSpy handed(&server, &InstanceServer::HandOver);

  // A relative name is taken against the second copy's own working folder.
  const std::filesystem::path work = dir.path() / "работа";
  std::filesystem::create_directory(work);
  QProcess second;
  second.setWorkingDirectory(PathToQ(work.string()));
  Start(second, {QStringLiteral("проект.kxrtp")});
  ASSERT_TRUE(handed.wait(10000));
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  ASSERT_EQ(handed.size(), 1);
  EXPECT_EQ(handed[0][0].value<std::string>(), (work / "проект.kxrtp").string());

  // Without a file the running copy only comes to the front.
  QProcess third;
  Start(third);
  ASSERT_TRUE(handed.wait(10000));
  ASSERT_TRUE(third.waitForFinished(10000));
  EXPECT_EQ(handed[1][0].value<std::string>(), "");
}

TEST(InstanceServer, ListensOverASocketAKilledCopyLeft) {
  TempDir dir;
  const QString name = InstanceServerName(dir.path().string());
  // A socket file nobody listens on, as a killed copy leaves it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = PathFromQ(name);
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  ASSERT_TRUE(std::filesystem::exists(path));

  InstanceServer server;
  ASSERT_TRUE(server.Listen(name));
  QSignalSpy handed(&server, &InstanceServer::HandOver);
  // Sending blocks: it runs in a thread of its own while this one's event
  // loop serves the server.
  bool taken = false;
  QThread* client = QThread::create([&] { taken = SendHandOver(name, "/a/b.kxrtp", 5000); });
  client->start();
  ASSERT_TRUE(handed.wait(5000));
  client->wait();
  delete client;
  EXPECT_TRUE(taken);
  EXPECT_EQ(handed[0][0].value<std::string>(), "/a/b.kxrtp");
}

TEST(InstanceServer, GarbageAndFloodsAreCutOff) {
  TempDir dir;
  const QString name = InstanceServerName(dir.path().string());
  InstanceServer server;
  ASSERT_TRUE(server.Listen(name));
  QSignalSpy handed(&server, &InstanceServer::HandOver);
  const QByteArray floods[] = {
      QByteArrayLiteral("GET / HTTP/1.1\r\n\r\n"),
      QByteArray(HandOverMessage::kMagic.data(), HandOverMessage::kMagic.size()) +
          QByteArray(1 << 20, 'x'),
  };
  for (const QByteArray& bytes : floods) {
    QLocalSocket socket;
    socket.connectToServer(name);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(bytes);
    socket.flush();
    QElapsedTimer timer;
    timer.start();
    while (socket.state() != QLocalSocket::UnconnectedState && timer.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(20);
    }
    EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState) << bytes.left(20).constData();
    EXPECT_LT(timer.elapsed(), InstanceServer::kReadTimeoutMs);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(handed.size(), 0);
}

} // namespace
} // namespace kx
