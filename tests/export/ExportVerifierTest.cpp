// Reading an exported disk back: a real export into a temporary folder, then
// the disk damaged the ways a failing stick damages it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExportRun.h"
#include "TestSupport.h"
#include "export/DeviceFormat.h"
#include "export/ExportResult.h"
#include "export/ExportVerifier.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// A route with a shared file, two stations and a reverse direction that
// reuses one copy and makes one of its own; one source is larger than the
// verifier's read block, so offsets past the first block are exercised.
struct ExportedDisk {
  // Declared before dest because members are initialised in declaration order, and dest is built
  // from folder.
  test::TempDir folder;
  std::string dest = folder.File("disk");
  // Paths of the four source MP3s, set in the constructor; the damage cases find each one's copy
  // on the disk by these paths.
  std::string big, small, other, shared;
  pugi::xml_document project;

  // Writes the sources, builds the project and runs a real export, so every test starts from a
  // disk that matches its project.
  ExportedDisk() {
    fs::create_directory(folder.File("src"));
    big = folder.File("src/big.mp3");
    small = folder.File("src/small.mp3");
    other = folder.File("src/other.mp3");
    shared = folder.File("src/shared.mp3");
    // At 3,000,000 bytes, big is the source read in several blocks, which lets the cases below
    // flip its byte 2,500,001 and cut it to 1,048,576.
    test::WriteMp3(big, 3'000'000);
    test::WriteMp3(small, 5'000);
    test::WriteMp3(other, 7'000);
    test::WriteMp3(shared, 9'000);
    using namespace test::xml;
    project = test::ProjectFromXml(Project({Route(
        "Центр", "7",
        {Station("Вокзал", {File(big)}), Station("Рынок", {File(small), File(other)})},
        {Station("Рынок", {File(small)}), Station("Вокзал", {File(shared)})}, {File(shared)})}));
    fs::create_directory(dest);
    const test::ExportRun run = test::RunExport(SystemFileSystem(), project, 0, dest);
    // Not fatal: a failed export is recorded, and the checks on the disk's content then fail as
    // well.
    EXPECT_EQ(run.code, kExportOk);
  }

  // Names from the image are relative to the destination, possibly with a subfolder, and are
  // joined to it with '/'.
  std::string OnDisk(const std::string& name) const { return dest + "/" + name; }
};

// The name of the copy of `source` in the image.
std::string CopyOf(const ExportImage& image, const std::string& source) {
  // Copies pairs each name on the disk with the source it came from. The first pair whose source
  // matches is returned, so for shared, which is copied twice, only the copy met first in Copies
  // is found.
  for (const auto& [name, from] : image.Copies)
    if (from == source)
      return name;
  // Not fatal: the caller goes on with an empty name, and its own expected line then fails to
  // match.
  ADD_FAILURE() << "no copy of " << source;
  return {};
}

// ImageOfExport works out the export from the project alone. It is compared with the disk file by
// file, and then the verifier must pass on the untouched disk, counting every file and every byte.
TEST(ExportVerifier, TheImageIsExactlyWhatTheExportWrote) {
  const ExportedDisk disk;
  const ExportImage image = ImageOfExport(disk.project);
  ASSERT_EQ(image.Code, kExportOk);
  // The list, a file per direction, and the copies: shared and 3 stations'
  // forward; the reverse reuses the shared copy and small's, and copies the
  // shared file again as a station's.
  EXPECT_EQ(image.Written.size(), 3u);
  EXPECT_EQ(image.Copies.size(), 5u);
  // Counting the regular files on the disk and comparing that with 3 + 5 shows that the image
  // names every file the export left, with nothing extra.
  std::size_t onDisk = 0;
  for (const auto& entry : fs::recursive_directory_iterator(disk.dest))
    onDisk += entry.is_regular_file();
  EXPECT_EQ(onDisk, image.Written.size() + image.Copies.size());
  // Device files are compared with the bytes the image holds, and copies with their source files
  // as they are now.
  for (const auto& [name, bytes] : image.Written)
    EXPECT_EQ(test::ReadFileBytes(disk.OnDisk(name)), bytes) << name;
  for (const auto& [name, source] : image.Copies)
    EXPECT_EQ(test::ReadFileBytes(disk.OnDisk(name)), test::ReadFileBytes(source)) << name;

  const VerifyResult result = VerifyExport(disk.project, disk.dest);
  // Differences is printed on failure so that a failing run shows the lines the verifier produced.
  EXPECT_TRUE(result.Matches()) << ::testing::PrintToString(result.Differences);
  // One file checked per image entry, 8 here. BytesChecked must equal the summed size of every
  // regular file, so each file is read whole.
  EXPECT_EQ(result.FilesChecked, image.Written.size() + image.Copies.size());
  std::uint64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(disk.dest))
    if (entry.is_regular_file())
      total += entry.file_size();
  EXPECT_EQ(result.BytesChecked, total);
}

// XOR with 0x01 toggles the lowest bit, so the byte always changes while the file keeps its size;
// the verifier can only report a content difference at exactly this offset.
void FlipByte(const std::string& path, std::size_t offset) {
  std::string bytes = test::ReadFileBytes(path);
  // A fatal assertion here returns only from this helper; the case goes on, and its expected line
  // then fails to match.
  ASSERT_LT(offset, bytes.size()) << path;
  bytes[offset] = static_cast<char>(bytes[offset] ^ 0x01);
  test::WriteFileBytes(path, bytes);
}

// resize_file keeps the first size bytes, so the verifier sees a shorter file with correct content
// rather than a changed byte.
void Truncate(const std::string& path, std::uintmax_t size) { fs::resize_file(path, size); }

// Each case damages a fresh export in one way and expects exactly one line, naming the file and,
// for a content difference, the offset of the first wrong byte.
TEST(ExportVerifier, EachDamageNamesTheFileAndWhere) {
  const std::string list = kRouteListFileName;
  const std::string forward = DirectionFileName(0, 'f');
  struct Case {
    std::string what;
    // Damages the disk; gives the line the check must print.
    std::function<std::string(const ExportedDisk&, const ExportImage&)> damage;
  };
  const std::vector<Case> cases = {
      {"a flipped byte in a device file",
       [&](const ExportedDisk& d, const ExportImage&) {
         // Offset 37 lies in the device file's first block, so the first wrong byte reported is
         // 37.
         FlipByte(d.OnDisk(forward), 37);
         return "Файл на диске отличается от записанного: " + forward + ", первый неверный байт 37";
       }},
      {"the last byte of the route list",
       [&](const ExportedDisk& d, const ExportImage& image) {
         // The last byte, at size minus one, shows that the comparison runs to the very end of the
         // file.
         const std::size_t last = image.Written.at(list).size() - 1;
         FlipByte(d.OnDisk(list), last);
         return "Файл на диске отличается от записанного: " + list + ", первый неверный байт " +
                std::to_string(last);
       }},
      {"a flipped byte in an MP3 copy",
       [&](const ExportedDisk& d, const ExportImage& image) {
         const std::string copy = CopyOf(image, d.other);
         // Byte 6,123 lies inside other's 7,000 bytes.
         FlipByte(d.OnDisk(copy), 6'123);
         return "Файл на диске отличается от записанного: " + copy + ", первый неверный байт 6123";
       }},
      {"a flipped byte past the first megabyte",
       [&](const ExportedDisk& d, const ExportImage& image) {
         const std::string copy = CopyOf(image, d.big);
         // Byte 2,500,001 lies past the first 1,048,576 bytes of the 3,000,000-byte copy, so the
         // reported offset must count the bytes of the blocks already read.
         FlipByte(d.OnDisk(copy), 2'500'001);
         return "Файл на диске отличается от записанного: " + copy +
                ", первый неверный байт 2500001";
       }},
      {"a truncated copy",
       [&](const ExportedDisk& d, const ExportImage& image) {
         const std::string copy = CopyOf(image, d.big);
         // Cut to 1,048,576 of 3,000,000 bytes. The bytes that remain are correct, so the file is
         // reported by its length, not by a wrong byte.
         Truncate(d.OnDisk(copy), 1'048'576);
         return "Файл на диске короче записанного: " + copy + ", 1048576 байт вместо 3000000";
       }},
      {"a copy cut to nothing",
       [&](const ExportedDisk& d, const ExportImage& image) {
         const std::string copy = CopyOf(image, d.small);
         // Size 0: the file still exists, so it is reported as short, not as missing.
         Truncate(d.OnDisk(copy), 0);
         return "Файл на диске короче записанного: " + copy + ", 0 байт вместо 5000";
       }},
      {"a truncated device file",
       [&](const ExportedDisk& d, const ExportImage& image) {
         // The expected length comes from the image, so the line holds whatever size the device
         // file has.
         Truncate(d.OnDisk(forward), 10);
         return "Файл на диске короче записанного: " + forward + ", 10 байт вместо " +
                std::to_string(image.Written.at(forward).size());
       }},
      {"a deleted copy",
       [&](const ExportedDisk& d, const ExportImage& image) {
         const std::string copy = CopyOf(image, d.other);
         // Removing the copy must give only the missing-file line for it, with no further line for
         // the same name.
         fs::remove(d.OnDisk(copy));
         return "Нет файла на диске: " + copy;
       }},
      {"a deleted device file",
       [&](const ExportedDisk& d, const ExportImage&) {
         // The route list is a written file, not a copy; a missing file is reported for either
         // kind.
         fs::remove(d.OnDisk(list));
         return "Нет файла на диске: " + list;
       }},
      {"a copy with bytes after its end",
       [&](const ExportedDisk& d, const ExportImage& image) {
         const std::string copy = CopyOf(image, d.shared);
         // The source's 9,000 bytes plus two more, so the line says 9002 instead of 9000. Only the
         // one copy that CopyOf returns is changed.
         test::WriteFileBytes(d.OnDisk(copy), test::ReadFileBytes(d.shared) + "xx");
         return "Файл на диске длиннее записанного: " + copy + ", 9002 байт вместо 9000";
       }},
      {"a folder where a copy should be",
       [&](const ExportedDisk& d, const ExportImage& image) {
         const std::string copy = CopyOf(image, d.small);
         fs::remove(d.OnDisk(copy));
         // A folder with the copy's name exists but cannot be read as a file, which gives the
         // unreadable line rather than the missing one.
         fs::create_directory(d.OnDisk(copy));
         return "Не удалось прочитать файл на диске: " + copy;
       }},
  };
  // Each case gets its own ExportedDisk, so its damage is the only one on that disk and exactly
  // one line is expected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ExportedDisk disk;
    const ExportImage image = ImageOfExport(disk.project);
    // The image comes from the project and not from the disk, so the names and lengths in the
    // expected line are those the export wrote, even after the damage.
    const std::string line = c.damage(disk, image);
    const VerifyResult result = VerifyExport(disk.project, disk.dest);
    EXPECT_EQ(result.Differences, std::vector<std::string>{line});
  }
}

// Every damaged file is listed, not just the first one found.
TEST(ExportVerifier, ListsEveryDamagedFile) {
  // Three damages of three kinds: a missing copy, a copy changed at byte 0, and the route list
  // changed at byte 0. The verifier must carry on after each of them and report 3 lines.
  const ExportedDisk disk;
  const ExportImage image = ImageOfExport(disk.project);
  fs::remove(disk.OnDisk(CopyOf(image, disk.small)));
  FlipByte(disk.OnDisk(CopyOf(image, disk.big)), 0);
  FlipByte(disk.OnDisk(kRouteListFileName), 0);
  EXPECT_EQ(VerifyExport(disk.project, disk.dest).Differences.size(), 3u);
}

// A source changed after the export: the copy no longer matches it, and the
// check says so rather than trusting the disk.
TEST(ExportVerifier, ComparesCopiesWithTheSourcesAsTheyAreNow) {
  const ExportedDisk disk;
  const ExportImage image = ImageOfExport(disk.project);
  // Only the source changes, and the disk stays as written. Because copies are compared with the
  // sources as read now, other's copy differs at byte 100.
  FlipByte(disk.other, 100);
  EXPECT_EQ(VerifyExport(disk.project, disk.dest).Differences,
            std::vector<std::string>{"Файл на диске отличается от записанного: " +
                                     CopyOf(image, disk.other) + ", первый неверный байт 100"});
}

TEST(ExportVerifier, SaysWhyTheCheckCouldNotBeMade) {
  {
    SCOPED_TRACE("a source gone since the export");
    const ExportedDisk disk;
    // With the source gone, the copy cannot be compared, and the line names the source path rather
    // than the copy.
    fs::remove(disk.other);
    EXPECT_EQ(VerifyExport(disk.project, disk.dest).Differences,
              std::vector<std::string>{"Не удалось прочитать исходный файл: " + disk.other});
  }
  {
    SCOPED_TRACE("a project the format cannot hold");
    const ExportedDisk disk;
    // A route name of 300 characters makes the repeated export fail. The verifier reports that
    // reason and compares no file.
    const pugi::xml_document tooLong = test::ProjectFromXml(test::xml::Project(
        {test::xml::Route(std::string(300, 'x'), "1", {test::xml::Station("S")})}));
    EXPECT_EQ(VerifyExport(tooLong, disk.dest).Differences,
              std::vector<std::string>{"Не удалось повторить экспорт проекта для проверки: "
                                       "Ошибка в файле проекта."});
  }
  {
    SCOPED_TRACE("no destination folder");
    const ExportedDisk disk;
    // A path under the temporary folder that was never created.
    const std::string gone = disk.folder.File("nowhere");
    EXPECT_EQ(VerifyExport(disk.project, gone).Differences,
              std::vector<std::string>{"Не удалось открыть каталог назначения: " + gone});
  }
  {
    SCOPED_TRACE("an empty disk: every file is missing");
    const ExportedDisk disk;
    const test::TempDir empty;
    // An empty destination: every file the image lists is missing, so there is one line per file
    // checked, and FilesChecked still counts each of them.
    const VerifyResult result = VerifyExport(disk.project, empty.path().string());
    EXPECT_EQ(result.Differences.size(), result.FilesChecked);
    for (const std::string& line : result.Differences)
      EXPECT_EQ(line.rfind("Нет файла на диске: ", 0), 0u) << line;
  }
}

} // namespace
} // namespace kx
