// kxroute export --eject against a fake UDisks2 standing in for the system
// bus: only disks written well are let go, and a refusal fails the run.

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <QDBusConnection>

#include "PrivateBus.h"
#include "TestSupport.h"

namespace kx {
namespace {

using test::ChildProcess;
using test::PrivateBus;
using test::TempDir;

// Named so that TearDown can remove this connection by name with disconnectFromBus. Each test then
// opens a fresh connection to its own daemon instead of getting back the one left open by the
// previous test.
const QString kConnection = QStringLiteral("kx-tool-eject-test");

// Each test gets a temp dir, its own dbus-daemon, a one-station project naming one mp3, and an
// empty "stick" folder that the fake reports as mounted.
class ToolEject : public ::testing::Test {
protected:
  void SetUp() override {
    // An empty address means the daemon printed no line within PrivateBus's wait; its stderr is
    // attached to say why.
    ASSERT_FALSE(bus_.Address().isEmpty()) << "dbus-daemon did not start: " << bus_.Errors();
    connection_ = QDBusConnection::connectToBus(bus_.Address(), kConnection);
    ASSERT_TRUE(connection_->isConnected());
    test::WriteMp3(dir_.File("a.mp3"), 6000);
    project_ = dir_.Write("project.kxrtp",
                          "<Project Version=\"KXRouteProjectFile 1.0\"><Route><Name>R</Name>"
                          "<NumRoute>1</NumRoute><StationsForward><Station><Name>S</Name><Files>"
                          "<File><FileName>" +
                              dir_.File("a.mp3") +
                              "</FileName></File></Files></Station></StationsForward></Route>"
                              "</Project>");
    // The export writes into this folder. The first test puts a plain file at Stick() + "2"
    // instead, so that its second destination cannot be written.
    std::filesystem::create_directory(Stick());
  }
  void TearDown() override {
    // The fake is killed and the local connection object dropped before disconnectFromBus removes
    // the named connection, so the next test's connectToBus makes a new one.
    fake_.reset();
    connection_.reset();
    QDBusConnection::disconnectFromBus(kConnection);
  }

  std::string Stick() const { return dir_.File("stick"); }
  std::string Log() const { return dir_.File("calls.log"); }

  // The fake, with the stick mounted at Stick().
  void StartFake(QStringList options) {
    // Caller options come first. For example, {"--busy"} becomes --busy --mount-point <dir>/stick
    // --log <dir>/calls.log.
    options << QStringLiteral("--mount-point") << QString::fromStdString(Stick())
            << QStringLiteral("--log") << QString::fromStdString(Log());
    // Environment() sets DBUS_SESSION_BUS_ADDRESS, so the fake registers on the private daemon.
    // Export() later points the tool at that same daemon as its system bus.
    fake_.emplace(QStringLiteral(KX_FAKE_UDISKS), options, bus_.Environment());
    // Fails once the fake exits or has not claimed the name within ten seconds; the fake's stderr
    // goes with the failure.
    ASSERT_TRUE(
        PrivateBus::WaitForService(*connection_, QStringLiteral("org.freedesktop.UDisks2"), *fake_))
        << fake_->Errors();
  }
  // The tool with the private bus as its system bus.
  test::ToolRun Export(const std::string& destinations) {
    // Runs through a shell, so the address and project path are quoted here, while `destinations`
    // must arrive already quoted. LC_ALL gives the tool a UTF-8 locale for the Cyrillic output the
    // tests search.
    return test::RunCommand(
        "DBUS_SYSTEM_BUS_ADDRESS=" + test::ShellQuoted(bus_.Address().toStdString()) +
        " LC_ALL=C.UTF-8 " + std::string(KX_ROUTE_TOOL) + " export " + test::ShellQuoted(project_) +
        " " + destinations + " --eject");
  }
  // The methods the fake was asked to run, without the lookups.
  std::string Actions() {
    std::string actions;
    // Each log line begins with the method name, and everything from its first space on is
    // dropped. GetManagedObjects lines are skipped, so the result is one action per line, in call
    // order.
    std::istringstream lines(test::ReadFileBytes(Log()));
    for (std::string line; std::getline(lines, line);)
      if (line.find("GetManagedObjects") == std::string::npos)
        actions += line.substr(0, line.find(' ')) + "\n";
    return actions;
  }

  TempDir dir_;
  PrivateBus bus_;
  std::optional<QDBusConnection> connection_;
  std::optional<ChildProcess> fake_;
  std::string project_;
};

TEST_F(ToolEject, LetsGoOfTheDisksWrittenWellOnly) {
  StartFake({});
  // The fake's second stick, where nothing can be written: it is never ejected.
  test::WriteFileBytes(Stick() + "2", "a file where a folder must be");
  const test::ToolRun run =
      Export(test::ShellQuoted(Stick()) + " " + test::ShellQuoted(Stick() + "2"));
  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Stick()) / "rtlist.kxrt"));
  // Exactly one Unmount and one PowerOff: the failed second destination gets no call at all.
  EXPECT_EQ(Actions(), "org.freedesktop.UDisks2.Filesystem.Unmount\n"
                       "org.freedesktop.UDisks2.Drive.PowerOff\n");
  EXPECT_NE(run.Out.find(Stick() + ": Экспорт завершен, записанное проверено\n"), std::string::npos)
      << run.Out;
}

TEST_F(ToolEject, AOneDiskRunSucceedsOnlyWhenTheDiskIsLetGo) {
  StartFake({});
  test::ToolRun run = Export(test::ShellQuoted(Stick()));
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;

  // The fake is restarted with --busy and a fresh log, so Actions() shows only the second run's
  // calls.
  fake_.reset();
  std::filesystem::remove(Log());
  StartFake({QStringLiteral("--busy")});
  run = Export(test::ShellQuoted(Stick()));
  EXPECT_EQ(run.Status, 1);
  // With --busy the unmount is refused and its message reaches stdout. No power-off follows, and a
  // one-disk run whose disk is not let go exits 1.
  EXPECT_EQ(Actions(), "org.freedesktop.UDisks2.Filesystem.Unmount\n"); // no power-off
  EXPECT_NE(run.Out.find("target is busy"), std::string::npos) << run.Out;
}

} // namespace
} // namespace kx
