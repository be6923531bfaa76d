/*
 * Tests the settings layer: WindowLayout reading a fixed count of comma-separated integers,
 * AppSettings reading and writing keys of the [COMMON] section, the single-instance lock file, and
 * the per-user folder it lives in. Each fixture works inside its own TempDir, and ScopedEnv points
 * environment variables elsewhere for one test and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "app/AppPaths.h"
#include "app/AppSettings.h"
#include "app/IniFile.h"
#include "app/SingleInstanceLock.h"
#include "app/WindowLayout.h"

namespace kx {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// One reading: `text` is read after `before`, `complete` is what Read and Complete must report,
// and `numbers` the four values expected afterwards, zero where nothing was ever read.
struct LayoutCase {
  const char* before; // read first, as an earlier showing of the window did
  const char* text;
  bool complete;
  std::vector<int> numbers;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class WindowLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WindowLayoutTest, ReadsAllOrRemembersWhatWasRead) {
  WindowLayout layout(4);
  // Reading `before` first shows that a partial `text` keeps the numbers after its break; the
  // result of this first read is not checked.
  layout.Read(GetParam().before);
  EXPECT_EQ(layout.Read(GetParam().text), GetParam().complete);
  EXPECT_EQ(layout.Complete(), GetParam().complete);
  EXPECT_EQ(layout.Numbers(), GetParam().numbers);
  // Unchanged numbers hand nothing back; a whole text reads back as it was written.
  EXPECT_EQ(layout.ChangedText(GetParam().numbers), std::nullopt);
  const std::string written = WindowLayout::Format(GetParam().numbers);
  WindowLayout again(4);
  EXPECT_TRUE(again.Read(written));
  EXPECT_EQ(again.Numbers(), GetParam().numbers);
}

// Extra fields after the fourth are ignored and spaces around a number are allowed; a read stops
// where the text stops being integers separated by commas, or at a number out of the accepted
// range, and keeps only what came before, so "1;2;3;4" takes 1 and stops at ';'.
INSTANTIATE_TEST_SUITE_P(
    Texts, WindowLayoutTest,
    ::testing::Values(LayoutCase{"", "1,2,3,4", true, {1, 2, 3, 4}},
                      LayoutCase{"", "-1, 2 ,3,4", true, {-1, 2, 3, 4}},
                      LayoutCase{"", "1,2,3,4,5,junk", true, {1, 2, 3, 4}},
                      LayoutCase{"", "1,2,3", false, {1, 2, 3, 0}},
                      LayoutCase{"", "1,x,3,4", false, {1, 0, 0, 0}},
                      LayoutCase{"", "1;2;3;4", false, {1, 0, 0, 0}},
                      LayoutCase{"", "", false, {0, 0, 0, 0}},
                      LayoutCase{"", "1,2,3,99999999999", false, {1, 2, 3, 0}},
                      // A text that breaks off replaces only the numbers before the break.
                      LayoutCase{"9,8,7,6", "5,4", false, {5, 4, 7, 6}},
                      LayoutCase{"9,8,7,6", "", false, {9, 8, 7, 6}}));

// WidthOr treats 0 and -5 as never set and gives the default, while 90 is taken as it is;
// ChangedText gives nothing for equal numbers and the formatted text for any change.
TEST(WindowLayout, WidthsNeverSetAndChangesHandedBack) {
  WindowLayout layout(7);
  ASSERT_TRUE(layout.Read("10,20,800,600,0,-5,90"));
  EXPECT_EQ(layout.WidthOr(4, 200), 200);
  EXPECT_EQ(layout.WidthOr(5, 70), 70);
  EXPECT_EQ(layout.WidthOr(6, 70), 90);
  EXPECT_EQ(layout.ChangedText({10, 20, 800, 600, 0, -5, 90}), std::nullopt);
  EXPECT_EQ(layout.ChangedText({10, 20, 800, 601, 200, 70, 90}), "10,20,800,601,200,70,90");
  EXPECT_EQ(WindowLayout::Format({}), "");
  EXPECT_EQ(WindowLayout::Format({-1, 0, 5}), "-1,0,5");
}

class AppSettingsTest : public ::testing::Test {
protected:
  TempDir dir;
  std::string path = dir.File("RERurudAzuzad.ini");
};

// The seven numbers become position, size and three widths; 0 and -5 give way to the defaults 200
// and 70, while 90 stays.
TEST_F(AppSettingsTest, AppliesSevenNumbersWithSectionDefaults) {
  WriteFileBytes(path, "[COMMON]\nMainForm=10,20,800,600,0,-5,90\n");
  AppSettings settings(path);
  settings.Read();
  auto layout = settings.ApplyGeometry();
  ASSERT_TRUE(layout);
  EXPECT_EQ(*layout, (MainLayout{10, 20, 800, 600, {200, 70, 90}}));
}

// Six numbers leave the layout incomplete, so nothing is applied, and at the end the seven handed
// in replace the short text.
TEST_F(AppSettingsTest, IncompleteLayoutIsNotAppliedAndReplacedAtTheEnd) {
  WriteFileBytes(path, "[COMMON]\nMainForm=10,20,800,600,1,2\n");
  AppSettings settings(path);
  settings.Read();
  EXPECT_FALSE(settings.ApplyGeometry());
  settings.WriteAtEnd(MainLayout{10, 20, 800, 600, {1, 2, 0}}, "");
  EXPECT_EQ(IniFile::Load(path).Read("COMMON", "MainForm"), "10,20,800,600,1,2,0");
}

// When the layout and the last project equal what was read, the file stays byte for byte as it
// was.
TEST_F(AppSettingsTest, UnchangedRunWritesNothing) {
  const std::string text = "[COMMON]\nMainForm=1,2,3,4,5,6,7\nLastProject=\n";
  WriteFileBytes(path, text);
  AppSettings settings(path);
  settings.Read();
  settings.WriteAtEnd(MainLayout{1, 2, 3, 4, {5, 6, 7}}, "");
  EXPECT_EQ(ReadFileBytes(path), text);
}

TEST_F(AppSettingsTest, NoFileAtAllGetsLayoutAndProjectAtTheEnd) {
  AppSettings settings(path);
  settings.Read();
  EXPECT_FALSE(settings.ApplyGeometry());
  EXPECT_EQ(settings.LastProject(), "");
  settings.WriteAtEnd(MainLayout{0, 0, 864, 622, {100, 300, 90}}, "/p/a.kxrtp");
  EXPECT_EQ(ReadFileBytes(path), "[COMMON]\nMainForm=0,0,864,622,100,300,90\nLastProject=/p/a.kxrtp\n");
}

TEST_F(AppSettingsTest, HandedLayoutsAreWrittenOnlyWhenChanged) {
  WriteFileBytes(path, "[COMMON]\nStationForm=1,2,3,4,5,6,7,8,9,10\n");
  AppSettings settings(path);
  settings.Read();
  EXPECT_EQ(settings.StationFormText(), "1,2,3,4,5,6,7,8,9,10");
  // The file changes after Read: storing the text that was read leaves it alone, showing the
  // comparison is made against the text read, not the file.
  WriteFileBytes(path, "[COMMON]\nStationForm=changed behind our back\n");
  settings.StoreGeometrySetting(HandedLayout::StationForm, "1,2,3,4,5,6,7,8,9,10");
  EXPECT_EQ(IniFile::Load(path).Read("COMMON", "StationForm"), "changed behind our back");
  settings.StoreGeometrySetting(HandedLayout::FileEditForm, "5,6,7,8");
  EXPECT_EQ(settings.FileEditFormText(), "5,6,7,8");
  EXPECT_EQ(IniFile::Load(path).Read("COMMON", "FileEditForm"), "5,6,7,8");
}

// The maps' keys sit beside the layouts, which keep their numbers; a missing
// tile template means the default server, an empty one no tiles.
TEST_F(AppSettingsTest, MapKeysAreTheirOwn) {
  // With no settings file MapTiles is nullopt, distinct from the empty string of a key that is
  // present but empty.
  AppSettings none(path);
  none.Read();
  EXPECT_EQ(none.MapTiles(), std::nullopt);

  WriteFileBytes(path, "[COMMON]\nMapTiles=\nStationFormMap=240\n");
  AppSettings settings(path);
  settings.Read();
  EXPECT_EQ(settings.MapTiles(), std::optional<std::string>(""));
  EXPECT_EQ(settings.Handed(HandedLayout::StationFormMap), "240");
  settings.StoreGeometrySetting(HandedLayout::MainFormMap, "0,420");
  settings.StoreGeometrySetting(HandedLayout::StationFormMap, "300");
  const IniFile ini = IniFile::Load(path);
  EXPECT_EQ(ini.Read("COMMON", "MainFormMap"), "0,420");
  EXPECT_EQ(ini.Read("COMMON", "StationFormMap"), "300");
  EXPECT_EQ(ini.Read("COMMON", "StationForm"), "");

  WriteFileBytes(path, "[COMMON]\nMapTiles=http://127.0.0.1:1/{z}/{x}/{y}.png\n");
  settings.Read();
  EXPECT_EQ(settings.MapTiles(), std::optional<std::string>("http://127.0.0.1:1/{z}/{x}/{y}.png"));
}

// A second lock on a held path waits its 500 ms before reporting Busy; the bounds leave room for
// timer slack.
TEST(SingleInstanceLock, SecondHolderGivesUpAfterItsWait) {
  TempDir dir;
  const std::string path = dir.File("lock");
  SingleInstanceLock first(500, path);
  ASSERT_TRUE(first.Held());
  const auto start = std::chrono::steady_clock::now();
  SingleInstanceLock second(500, path);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(second.Busy());
  EXPECT_GE(waited, std::chrono::milliseconds(450));
  EXPECT_LT(waited, std::chrono::milliseconds(3000));
}

TEST(SingleInstanceLock, IsFreedWithItsHolder) {
  TempDir dir;
  const std::string path = dir.File("lock");
  { SingleInstanceLock first(0, path); ASSERT_TRUE(first.Held()); }
  SingleInstanceLock again(0, path);
  EXPECT_TRUE(again.Held());
}

// A folder in the file's place can be neither read nor written; every call must go on without
// throwing and leave the folder there.
TEST_F(AppSettingsTest, UnreadableFileReadsEmptyAndWritesAreDropped) {
  std::filesystem::create_directory(path);
  AppSettings settings(path);
  EXPECT_NO_THROW(settings.Read());
  EXPECT_EQ(settings.LastProject(), "");
  EXPECT_FALSE(settings.ApplyGeometry());
  EXPECT_NO_THROW(settings.StoreGeometrySetting(HandedLayout::StationForm, "1,2,3,4,5,6,7,8,9,10"));
  EXPECT_NO_THROW(settings.WriteAtEnd(MainLayout{1, 2, 3, 4, {5, 6, 7}}, "/p/a.kxrtp"));
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(SingleInstanceLock, IsPrivateAndNeverFollowsALink) {
  TempDir dir;
  const std::string path = dir.File("lock");
  {
    SingleInstanceLock lock(0, path);
    ASSERT_TRUE(lock.Held());
  }
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));

  // A link planted in the lock's place is neither followed nor replaced.
  const std::string target = dir.File("elsewhere");
  // A link in the lock's place leaves the lock not held, its target uncreated and the link itself
  // in place.
  std::filesystem::create_symlink(target, dir.File("planted"));
  SingleInstanceLock planted(0, dir.File("planted"));
  EXPECT_FALSE(planted.Held());
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("planted")));
}

// None of these paths can be opened as a lock: empty, a link, a folder, a FIFO, and one under
// missing folders. Each must report Unavailable well within the 500 ms a busy lock would wait,
// rather than Busy.
TEST(SingleInstanceLock, OneThatCannotBeOpenedIsNoSignOfAnotherCopy) {
  TempDir dir;
  std::filesystem::create_symlink(dir.File("elsewhere"), dir.File("planted"));
  ::mkfifo(dir.File("pipe").c_str(), 0600);
  for (const std::string& path : {std::string(), dir.File("planted"), dir.path().string(),
                                  dir.File("pipe"), dir.File("no/such/folder/lock")}) {
    const auto start = std::chrono::steady_clock::now();
    SingleInstanceLock lock(500, path);
    EXPECT_EQ(lock.Result(), SingleInstanceLock::State::Unavailable) << path;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400)) << path;
  }
}

// Sets or clears an environment variable for one test.
class ScopedEnv {
public:
  // The old value, if any, is kept for the destructor to put back; a null value unsets the
  // variable instead.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(InstanceFolder, IsTheUsersOwn) {
  TempDir dir;
  ScopedEnv temp("TMPDIR", dir.path().c_str());
  ScopedEnv own("KX_LOCK_DIR", nullptr);
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  // With neither KX_LOCK_DIR nor XDG_RUNTIME_DIR set, the folder is kxroute- followed by the
  // effective user id under TMPDIR, made with mode 0700.
  const std::string fallback = dir.File("kxroute-" + std::to_string(::geteuid()));
  EXPECT_EQ(InstanceFolder(), fallback);
  EXPECT_EQ(std::filesystem::status(fallback).permissions(), std::filesystem::perms(0700));
  EXPECT_EQ(SingleInstanceLock::DefaultPath(), fallback + "/RERurudAzuzadBaseMutex");

  // The session's runtime folder when it is a private one.
  const std::string session = dir.File("run");
  std::filesystem::create_directory(session);
  std::filesystem::permissions(session, std::filesystem::perms(0700));
  {
    ScopedEnv set("XDG_RUNTIME_DIR", session.c_str());
    EXPECT_EQ(InstanceFolder(), session);
    // Once the runtime folder is open to others it is no longer taken, and the fallback is used.
    std::filesystem::permissions(session, std::filesystem::perms(0755));
    EXPECT_EQ(InstanceFolder(), fallback);
  }

  // A folder someone else made in our place is not used.
  std::filesystem::remove(fallback);
  std::filesystem::create_directory(fallback);
  std::filesystem::permissions(fallback, std::filesystem::perms(0700));
  if (::chown(fallback.c_str(), 65534, 65534) != 0)
    GTEST_SKIP() << "cannot give a folder to another user without root";
  // A folder owned by another user gives no instance folder at all, and the default lock then
  // reports Unavailable.
  EXPECT_EQ(InstanceFolder(), "");
  EXPECT_EQ(SingleInstanceLock(0).Result(), SingleInstanceLock::State::Unavailable);
}

} // namespace
} // namespace kx
