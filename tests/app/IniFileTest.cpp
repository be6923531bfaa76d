#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "app/IniFile.h"

namespace kx {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

TEST(IniFile, WritingOneKeyKeepsEverythingElse) {
  TempDir dir;
  const std::string path = dir.File("s.ini");
  WriteFileBytes(path, "; made by hand\r\n[Other]\r\nMainForm=keep\r\n\r\n[common]\r\n"
                       "mainform=1,2\r\nLastProject=/a.kxrtp\r\n\r\n[Tail]\r\nx=y\r\n");
  ASSERT_TRUE(IniFile::WriteValue(path, "COMMON", "MainForm", "3,4"));
  ASSERT_TRUE(IniFile::WriteValue(path, "COMMON", "StationForm", "5"));
  EXPECT_EQ(ReadFileBytes(path), "; made by hand\n[Other]\nMainForm=keep\n\n[common]\nMainForm=3,4\n"
                                 "LastProject=/a.kxrtp\nStationForm=5\n\n[Tail]\nx=y\n");
  IniFile ini = IniFile::Load(path);
  EXPECT_EQ(ini.Read("COMMON", "MAINFORM"), "3,4");
  EXPECT_EQ(ini.Read("Other", "MainForm"), "keep");
  EXPECT_EQ(ini.Read("COMMON", "Missing", "dflt"), "dflt");
}

TEST(IniFile, MissingFileReadsEmptyAndIsCreatedOnWrite) {
  TempDir dir;
  const std::string path = dir.File("none.ini");
  EXPECT_EQ(IniFile::Load(path).Read("COMMON", "LastProject"), "");
  ASSERT_TRUE(IniFile::WriteValue(path, "COMMON", "LastProject", "/дом/проект.kxrtp"));
  EXPECT_EQ(ReadFileBytes(path), "[COMMON]\nLastProject=/дом/проект.kxrtp\n");
  // A folder that cannot be written is not reported as written.
  EXPECT_FALSE(IniFile::WriteValue(dir.File("no/such/folder.ini"), "COMMON", "k", "v"));
}

TEST(IniFile, OldSingleByteFileIsReadAsWindows1251) {
  IniFile ini = IniFile::Parse("[COMMON]\nLastProject=C:\\\xCF\xF0\xEE\xE5\xEA\xF2.kxrtp\n");
  EXPECT_EQ(ini.Read("COMMON", "LastProject"), "C:\\Проект.kxrtp");
}

// A file that begins with the UTF-8 byte order mark keeps it; dropped, a
// second mark behind it would fall away at the next reading and turn the
// line after it into the section, where an older value would win.
TEST(IniFile, ByteOrderMarkIsKeptAndAWriteReadsBack) {
  IniFile one = IniFile::Parse("\xEF\xBB\xBF[COMMON]\nMainForm=1\n");
  one.Write("COMMON", "MainForm", "2");
  EXPECT_EQ(one.Text(), "\xEF\xBB\xBF[COMMON]\nMainForm=2\n");

  IniFile two = IniFile::Parse("\xEF\xBB\xBF\xEF\xBB\xBF[COMMON]\nLastProject=/old\n");
  two.Write("COMMON", "LastProject", "/new");
  EXPECT_EQ(IniFile::Parse(two.Text()).Read("COMMON", "LastProject"), "/new");
}

TEST(IniFile, LineBreaksCannotSplitAValue) {
  IniFile ini;
  ini.Write("COMMON", "LastProject", "/a\n[Evil]\nk=v");
  EXPECT_EQ(ini.Text(), "[COMMON]\nLastProject=/a\n");
}

TEST(IniFile, UnreadableFileReadsAsEmpty) {
  TempDir dir;
  // A folder in the settings file's place cannot be read (nor written).
  const std::string path = dir.File("RERurudAzuzad.ini");
  std::filesystem::create_directory(path);
  EXPECT_EQ(IniFile::Load(path).Text(), "");
  EXPECT_FALSE(IniFile::WriteValue(path, "COMMON", "MainForm", "1"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "RERurudAzuzad.ini"));

  // A file too large to be ours reads as empty, and a write never replaces
  // it with the one key.
  const std::string large = dir.File("large.ini");
  const std::string text = "[COMMON]\nLastProject=/a\n" + std::string(kMaxSettingsBytes, ';');
  WriteFileBytes(large, text);
  EXPECT_EQ(IniFile::Load(large).Read("COMMON", "LastProject"), "");
  EXPECT_FALSE(IniFile::WriteValue(large, "COMMON", "MainForm", "1"));
  EXPECT_EQ(ReadFileBytes(large), text);
}

TEST(IniFile, EachValueIsDecodedOnItsOwn) {
  // One value left by an old single-byte version beside values we wrote in UTF-8.
  IniFile ini = IniFile::Parse("[COMMON]\nLastProject=/дом/проект.kxrtp\n"
                               "LastChpFile=C:\\\xCF\xF0\xEE\xE5\xEA\xF2.chp\nMainForm=1,2\n");
  EXPECT_EQ(ini.Read("COMMON", "LastProject"), "/дом/проект.kxrtp");
  EXPECT_EQ(ini.Read("COMMON", "LastChpFile"), "C:\\Проект.chp");
  EXPECT_EQ(ini.Read("COMMON", "MainForm"), "1,2");
}

} // namespace
} // namespace kx
