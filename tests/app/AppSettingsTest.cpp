#include <gtest/gtest.h>

#include <chrono>

#include "TestSupport.h"
#include "app/AppSettings.h"
#include "app/IniFile.h"
#include "app/LayoutText.h"
#include "app/SingleInstanceLock.h"

namespace kx {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

struct LayoutCase {
  const char* text;
  bool complete;
  std::vector<int> values;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ParseLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ParseLayoutTest, ReadsAllOrRemembersThePrefix) {
  LayoutNumbers n = ParseLayout(GetParam().text, 4);
  EXPECT_EQ(n.complete, GetParam().complete);
  EXPECT_EQ(n.values, GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseLayoutTest,
                         ::testing::Values(LayoutCase{"1,2,3,4", true, {1, 2, 3, 4}},
                                           LayoutCase{"-1, 2 ,3,4", true, {-1, 2, 3, 4}},
                                           LayoutCase{"1,2,3", false, {1, 2, 3, 0}},
                                           LayoutCase{"1,x,3,4", false, {1, 0, 0, 0}},
                                           LayoutCase{"", false, {0, 0, 0, 0}},
                                           LayoutCase{"1,2,3,99999999999", false, {1, 2, 3, 0}}));

class AppSettingsTest : public ::testing::Test {
protected:
  TempDir dir;
  std::string path = dir.File("RERurudAzuzad.ini");
};

TEST_F(AppSettingsTest, AppliesSevenNumbersWithSectionDefaults) {
  WriteFileBytes(path, "[COMMON]\nMainForm=10,20,800,600,0,-5,90\n");
  AppSettings settings(path);
  settings.Read();
  auto layout = settings.ApplyGeometry();
  ASSERT_TRUE(layout);
  EXPECT_EQ(*layout, (MainLayout{10, 20, 800, 600, {200, 70, 90}}));
}

TEST_F(AppSettingsTest, IncompleteLayoutIsNotAppliedAndReplacedAtTheEnd) {
  WriteFileBytes(path, "[COMMON]\nMainForm=10,20,800,600,1,2\n");
  AppSettings settings(path);
  settings.Read();
  EXPECT_FALSE(settings.ApplyGeometry());
  settings.WriteAtEnd(MainLayout{10, 20, 800, 600, {1, 2, 0}}, "");
  EXPECT_EQ(IniFile::Load(path).Read("COMMON", "MainForm"), "10,20,800,600,1,2,0");
}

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
  WriteFileBytes(path, "[COMMON]\nStationForm=changed behind our back\n");
  settings.StoreGeometrySetting("StationForm", "1,2,3,4,5,6,7,8,9,10");
  EXPECT_EQ(IniFile::Load(path).Read("COMMON", "StationForm"), "changed behind our back");
  settings.StoreGeometrySetting("FileEditForm", "5,6,7,8");
  EXPECT_EQ(settings.FileEditFormText(), "5,6,7,8");
  EXPECT_EQ(IniFile::Load(path).Read("COMMON", "FileEditForm"), "5,6,7,8");
}

TEST(SingleInstanceLock, SecondHolderGivesUpAfterItsWait) {
  TempDir dir;
  const std::string path = dir.File("lock");
  SingleInstanceLock first(500, path);
  ASSERT_TRUE(first.Held());
  const auto start = std::chrono::steady_clock::now();
  SingleInstanceLock second(500, path);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(second.Held());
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

} // namespace
} // namespace kx
