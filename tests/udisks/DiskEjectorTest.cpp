// Safe removal against a fake UDisks2 on a private session bus: which calls
// reach the service, in which order and on which objects, and what the
// caller is told.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QDBusConnection>

#include "PrivateBus.h"
#include "TestSupport.h"
#include "i18n/EnglishSession.h"
#include "i18n/Language.h"
#include "udisks/DiskEjector.h"

namespace kx {
namespace {

using test::ChildProcess;
using test::PrivateBus;
using test::TempDir;
using Calls = std::vector<std::string>;

// A named connection, so TearDown can remove exactly this one from Qt's registry of named
// connections.
const QString kConnection = QStringLiteral("kx-eject-test");
const std::string kMount = "/media/kx/STICK";

// Expected log lines in the fake's format: interface.method, object path and, when the call has
// arguments, its signature. GetManagedObjects takes none, so it has no signature.
const std::string kGet =
    "org.freedesktop.DBus.ObjectManager.GetManagedObjects /org/freedesktop/UDisks2";
const std::string kUnmount = "org.freedesktop.UDisks2.Filesystem.Unmount "
                             "/org/freedesktop/UDisks2/block_devices/sdx1 a{sv}";
const std::string kPowerOff =
    "org.freedesktop.UDisks2.Drive.PowerOff /org/freedesktop/UDisks2/drives/Fake_Stick a{sv}";

// The wizard ejects from a worker thread: so do the tests.
EjectResult EjectOnWorker(const DiskEjector& ejector, const std::string& mountPoint) {
  EjectResult result;
  // The lambda captures result by reference; joining before the return keeps that reference valid.
  std::thread worker([&] { result = ejector.Eject(mountPoint); });
  worker.join();
  return result;
}

long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

class BusTest : public ::testing::Test {
protected:
  void SetUp() override {
    // An empty address means the private dbus-daemon did not come up, and every test here needs
    // it.
    ASSERT_FALSE(bus_.Address().isEmpty()) << "dbus-daemon did not start: " << bus_.Errors();
    connection_ = QDBusConnection::connectToBus(bus_.Address(), kConnection);
    ASSERT_TRUE(connection_->isConnected());
  }
  void TearDown() override {
    // The fake process goes first, then the connection. Removing the named connection lets the
    // next test connect afresh under kConnection instead of getting back the old one.
    fake_.reset();
    connection_.reset();
    QDBusConnection::disconnectFromBus(kConnection);
  }

  // Starts the fake service with these options and waits until it owns its name.
  void StartFake(QStringList options) {
    // Every start shares the mount point and the log path; the case's own options come first.
    options << QStringLiteral("--mount-point") << QString::fromStdString(kMount)
            << QStringLiteral("--log") << QString::fromStdString(Log());
    fake_.emplace(QStringLiteral(KX_FAKE_UDISKS), options, bus_.Environment());
    ASSERT_TRUE(
        PrivateBus::WaitForService(*connection_, QStringLiteral("org.freedesktop.UDisks2"), *fake_))
        << "the fake service did not start: " << fake_->Errors();
  }

  std::string Log() const { return dir_.File("calls.log"); }
  // Every call the fake received so far, in order; forgets them.
  Calls TakeCalls() {
    Calls calls;
    std::istringstream lines(test::ReadFileBytes(Log()));
    for (std::string line; std::getline(lines, line);)
      calls.push_back(line);
    // Truncating the log after reading it means each check sees only the calls made since the
    // previous TakeCalls.
    std::filesystem::resize_file(Log(), 0);
    return calls;
  }

  // Each ejector talks over the test's connection to the private bus.
  DiskEjector Ejector() const { return DiskEjector(*connection_); }

  TempDir dir_;
  PrivateBus bus_;
  // Optional so that they are created only in SetUp and StartFake, and TearDown can end them
  // before bus_ and dir_ are destroyed.
  std::optional<QDBusConnection> connection_;
  std::optional<ChildProcess> fake_;
};

// Mount points match as whole paths once slashes are normalized. Trailing or doubled slashes still
// match, but a prefix, a subfolder or the parent do not. kMount + "2" matches because the second
// stick is mounted there. "/" is mounted, but its block's Drive is "/", which names no drive.
TEST_F(BusTest, FindsTheMountPointHoweverItIsWritten) {
  StartFake({});
  const DiskEjector ejector = Ejector();
  EXPECT_TRUE(ejector.Available());
  const struct {
    std::string path;
    bool ejectable;
  } cases[] = {
      {kMount, true},
      {kMount + "/", true},
      {"/media//kx/STICK//", true},
      {kMount + "2", true},      // the second stick
      {"/media/kx/STIC", false}, // a prefix of it
      {kMount + "/sub", false},  // a folder on it
      {"/media/kx", false},      // the folder above
      {"/", false},              // mounted, but on no drive
      {"media/kx/STICK", false}, // relative
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mount point \"" + c.path + "\"");
    EXPECT_EQ(ejector.CanEject(c.path), c.ejectable);
    // Every CanEject makes exactly one lookup and calls nothing else.
    EXPECT_EQ(TakeCalls(), Calls{kGet});
  }
}

// status is the outcome, calls are the log lines expected after Eject's own lookup, and detail is
// text that the message must contain.
struct EjectCase {
  const char* name;
  QStringList fakeOptions;
  std::string mountPoint;
  EjectStatus status;
  Calls calls;        // after the lookup
  std::string detail; // the service's own message, passed on
};

// A failure names the case rather than dumping its bytes.
void PrintTo(const EjectCase& c, std::ostream* out) {
  *out << c.name;
}

class EjectTest : public BusTest, public ::testing::WithParamInterface<EjectCase> {};

TEST_P(EjectTest, CallsTheServiceInOrderAndSaysWhatHappened) {
  const EjectCase& c = GetParam();
  StartFake(c.fakeOptions);
  const DiskEjector ejector = Ejector();
  // CanEject should be true whenever the lookup finds a drive, even if the eject then fails with
  // Busy or PowerOffFailed.
  const bool found = c.status != EjectStatus::NotFound && c.status != EjectStatus::BadReply;
  EXPECT_EQ(ejector.CanEject(c.mountPoint), found);
  // Drops the lookup CanEject made, so the expected calls start with Eject's own lookup.
  TakeCalls();

  const EjectResult result = EjectOnWorker(ejector, c.mountPoint);
  EXPECT_EQ(result.Status, c.status) << result.Message;
  Calls expected{kGet};
  expected.insert(expected.end(), c.calls.begin(), c.calls.end());
  EXPECT_EQ(TakeCalls(), expected);
  // The message names the mount point exactly as given, including the trailing slash in the
  // Ejected case.
  EXPECT_NE(result.Message.find(c.mountPoint), std::string::npos) << result.Message;
  EXPECT_NE(result.Message.find(c.detail), std::string::npos) << result.Message;
  EXPECT_EQ(result.Ok(), c.status == EjectStatus::Ejected || c.status == EjectStatus::Unmounted);
  // The fake must survive every case; otherwise a crash would show up only as missing log lines.
  EXPECT_TRUE(fake_->Running()) << fake_->Errors();
}

// Busy stops after the failed Unmount. DriveCannotPowerOff stops after Unmount too, yet counts as
// Ok with status Unmounted. PowerOffRefused does call PowerOff, and the call fails.
const EjectCase kEjectCases[] = {
    {"Ejected", {}, kMount + "/", EjectStatus::Ejected, {kUnmount, kPowerOff}, "извлечён"},
    {"Busy", {QStringLiteral("--busy")}, kMount, EjectStatus::Busy, {kUnmount}, "target is busy"},
    {"DriveCannotPowerOff",
     {QStringLiteral("--cannot-power-off")},
     kMount,
     EjectStatus::Unmounted,
     {kUnmount},
     "его можно вынуть"},
    {"PowerOffRefused",
     {QStringLiteral("--refuse-power-off")},
     kMount,
     EjectStatus::PowerOffFailed,
     {kUnmount, kPowerOff},
     "Error powering off drive"},
    {"UnknownMountPoint", {}, "/media/kx/OTHER", EjectStatus::NotFound, {}, "не подключён"},
    {"MountedOnNoDrive", {}, "/", EjectStatus::NotFound, {}, "не подключён"},
    {"DriveNotListed",
     {QStringLiteral("--shape"), QStringLiteral("drive-missing")},
     kMount,
     EjectStatus::NotFound,
     {},
     "не подключён"},
};

INSTANTIATE_TEST_SUITE_P(Outcomes, EjectTest, ::testing::ValuesIn(kEjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Replies of the wrong shape: the lookup refuses them and nothing is called.
EjectCase BadShape(const char* name, const char* shape) {
  // Every broken shape is caught during the lookup: status BadReply, no further calls, and
  // CanEject false.
  return {name,   {QStringLiteral("--shape"), QString::fromLatin1(shape)},
          kMount, EjectStatus::BadReply,
          {},     "неверного вида"};
}

INSTANTIATE_TEST_SUITE_P(BadReplies, EjectTest,
                         ::testing::Values(BadShape("ObjectsAsString", "objects-as-string"),
                                           BadShape("MountPointsAsStrings",
                                                    "mount-points-as-strings"),
                                           BadShape("NoDriveProperty", "no-drive-property"),
                                           BadShape("DriveAsString", "drive-as-string"),
                                           BadShape("NoCanPowerOff", "no-can-power-off")),
                         [](const auto& info) { return std::string(info.param.name); });

// No fake is started, so nobody owns the UDisks2 name on the private bus; each call must fail
// within a second rather than wait out a call timeout.
TEST_F(BusTest, WithoutTheServiceEverythingAnswersAtOnce) {
  const DiskEjector ejector = Ejector();
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ejector.Available());
  EXPECT_LT(MillisecondsSince(start), 1000);

  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ejector.CanEject(kMount));
  const EjectResult result = EjectOnWorker(ejector, kMount);
  EXPECT_LT(MillisecondsSince(start), 1000);
  EXPECT_EQ(result.Status, EjectStatus::NoService);
  EXPECT_NE(result.Message.find("UDisks2"), std::string::npos) << result.Message;
  EXPECT_NE(result.Message.find(kMount), std::string::npos) << result.Message;
}

TEST(NoBus, WithoutABusEverythingAnswersAtOnce) {
  TempDir dir;
  const QString name = QStringLiteral("kx-no-bus");
  {
    // The address names a socket file that is never created in the temporary folder, so this
    // connection cannot reach any bus.
    const DiskEjector ejector(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + QString::fromStdString(dir.File("no-bus")), name));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ejector.Available());
    EXPECT_FALSE(ejector.CanEject(kMount));
    EXPECT_EQ(EjectOnWorker(ejector, kMount).Status, EjectStatus::NoService);
    EXPECT_LT(MillisecondsSince(start), 1000);
  }
  // The named connection is removed only after the ejector's scope has ended.
  QDBusConnection::disconnectFromBus(name);
}

// Messages follow the session's language, the service's own text kept.
TEST_F(BusTest, MessagesInEnglish) {
  StartFake({QStringLiteral("--busy")});
  ASSERT_TRUE(TranslateCore(UiLanguage::English));
  const EjectResult result = EjectOnWorker(Ejector(), kMount);
  // The language is set back right after the eject, before the expectations, so later tests run in
  // Russian again.
  TranslateCore(UiLanguage::Russian);
  EXPECT_EQ(result.Status, EjectStatus::Busy);
  // The wording follows the session language, while the service's own English error text is passed
  // through.
  EXPECT_FALSE(test::HasCyrillic(result.Message)) << result.Message;
  EXPECT_NE(result.Message.find("target is busy"), std::string::npos) << result.Message;
}

} // namespace
} // namespace kx
