#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>

#include "TestSupport.h"
#include "app/SingleInstanceLock.h"
#include "ui/QtText.h"

namespace kx {
namespace {

using test::TempDir;

// Whether some process holds the program's lock.
bool LockTaken() { return !SingleInstanceLock(0).Held(); }

TEST(Startup, SecondCopyEndsSilentlyWhileTheFirstRuns) {
  ASSERT_FALSE(LockTaken()) << "another copy of the editor is running";
  TempDir dir;
  const std::filesystem::path program = dir.path() / "kxroute-editor";
  std::filesystem::copy_file(KX_EDITOR_BINARY, program);

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(PathToQ(program.string()), {});
  ASSERT_TRUE(first.waitForStarted(5000));
  QElapsedTimer waited;
  waited.start();
  while (!LockTaken() && waited.elapsed() < 10000)
    QThread::msleep(20);
  ASSERT_TRUE(LockTaken());

  QProcess second;
  second.setProcessEnvironment(env);
  QElapsedTimer timer;
  timer.start();
  second.start(PathToQ(program.string()), {});
  ASSERT_TRUE(second.waitForFinished(5000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_GE(timer.elapsed(), 450);
  EXPECT_TRUE(second.readAllStandardError().isEmpty());

  first.kill();
  first.waitForFinished(5000);
  // The kernel frees the lock with its holder, however it ended.
  EXPECT_FALSE(LockTaken());
}

} // namespace
} // namespace kx
