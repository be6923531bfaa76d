// What an export leaves behind when the destination or the project fails it
// at any point.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "ExportRun.h"
#include "MemoryFileSystem.h"
#include "export/DeviceDecoder.h"
#include "export/ExportResult.h"
#include "export/ProjectScan.h"

namespace kx {
namespace {

using test::FileOp;
using test::MemoryFileSystem;
namespace xml = test::xml;

// Two routes with shared, reused and repeated announcements.
pugi::xml_document TwoRoutes() {
  // Route 7 has forward stations A (a, b) and B (none), reverse station C (b, c) and the shared
  // file s; route 12а uses a in both directions.
  return test::ProjectFromXml(xml::Project(
      {xml::Route("Центр", "7",
                  {xml::Station("A", {xml::File("/s/a.mp3"), xml::File("/s/b.mp3")}),
                   xml::Station("B")},
                  {xml::Station("C", {xml::File("/s/b.mp3"), xml::File("/s/c.mp3")})},
                  {xml::File("/s/s.mp3")}),
       xml::Route("Вокзал", "12а", {xml::Station("D", {xml::File("/s/a.mp3")})},
                  {xml::Station("E", {xml::File("/s/a.mp3")})})}));
}

// Each source has its own fill byte and size (40, 30, 20, 10), so a misplaced or cut copy is
// visible in the comparison.
void AddSources(MemoryFileSystem& files) {
  files.Sources = {{"/s/a.mp3", std::string(40, 'a')},
                   {"/s/b.mp3", std::string(30, 'b')},
                   {"/s/c.mp3", std::string(20, 'c')},
                   {"/s/s.mp3", std::string(10, 's')}};
}

// Everything on the failed destination is what a complete export writes, or
// the beginning of it: nothing else, nothing altered.
void ExpectPrefixOf(const MemoryFileSystem& failed, const MemoryFileSystem& complete,
                    const std::string& where) {
  // Only files are compared; each one must also exist in the complete export.
  for (const auto& [name, bytes] : failed.Files) {
    ASSERT_TRUE(complete.Has(name)) << where << ": " << name;
    // compare returns 0 only when the complete file starts with exactly these bytes, so a failed
    // file longer than the complete one also fails.
    EXPECT_EQ(complete.File(name).compare(0, bytes.size(), bytes), 0) << where << ": " << name;
  }
}

// Creates that succeeded minus closes; 0 means every file the export opened was closed, even on
// failure.
int ClosesOwed(const MemoryFileSystem& files) {
  int created = 0, closed = 0;
  for (const std::string& line : files.Log) {
    if (line.rfind("create ", 0) == 0 && line.find("FAILED") == std::string::npos)
      ++created;
    if (line.rfind("close ", 0) == 0)
      ++closed;
  }
  return created - closed;
}

// A clean export counts the calls of each operation; then the export is rerun once for every
// single call, with only that call failing.
TEST(export_Faults, EveryFailingOperationGivesItsCodeAndKeepsWhatWasWritten) {
  MemoryFileSystem complete;
  AddSources(complete);
  pugi::xml_document document = TwoRoutes();
  ASSERT_EQ(test::RunExport(complete, document).code, kExportOk);

  const std::pair<FileOp, int> table[] = {
      {FileOp::Create, kExportCreateFailed}, // route list or direction file
      {FileOp::Folder, kExportCreateFailed}, // route folder
      {FileOp::Copy, kExportCreateFailed},   // announcement copy
      {FileOp::Write, kExportWriteFailed},   // a block cut short
      {FileOp::Size, kExportWriteFailed},    // source cannot be opened for its size
      {FileOp::Close, kExportWriteFailed},   // the system reports a lost write on close
      {FileOp::Sync, kExportWriteFailed},    // the data never reached the medium
      {FileOp::List, kExportWriteFailed},    // earlier route files cannot be looked for
  };
  for (const auto& [op, code] : table) {
    // Every call index seen in the clean run is made to fail once.
    for (int call = 0; call < complete.CallsOf(op); ++call) {
      const std::string where = "op " + std::to_string(static_cast<int>(op)) + " call " +
                                std::to_string(call);
      MemoryFileSystem files;
      AddSources(files);
      files.FailAt(op, call);
      const test::ExportRun run = test::RunExport(files, document);
      EXPECT_EQ(run.code, code) << where;
      EXPECT_EQ(run.finalOperation, kStatusFailed) << where;
      EXPECT_EQ(ClosesOwed(files), 0) << where;
      ExpectPrefixOf(files, complete, where);
    }
  }
}

// Tries every capacity from zero bytes up to exactly what the complete export uses.
TEST(export_Faults, DiskFillingUpAtAnyByteNeverEndsInSuccess) {
  MemoryFileSystem complete;
  AddSources(complete);
  pugi::xml_document document = TwoRoutes();
  ASSERT_EQ(test::RunExport(complete, document).code, kExportOk);
  const std::size_t needed = complete.UsedBytes();

  for (std::size_t capacity = 0; capacity <= needed; ++capacity) {
    MemoryFileSystem files;
    AddSources(files);
    files.Capacity = capacity;
    const test::ExportRun run = test::RunExport(files, document);
    const std::string where = "capacity " + std::to_string(capacity);
    // Only the exact full size succeeds; every smaller capacity must fail.
    if (capacity == needed) {
      EXPECT_EQ(run.code, kExportOk) << where;
      continue;
    }
    // A copy that does not fit fails as a copy, a block that does not fit as a write.
    std::string shortOp;
    // Closes and syncs are skipped, since they can follow the operation that ran out of room; the
    // last other operation logged is the one that fell short.
    for (const std::string& line : files.Log)
      if (line.rfind("close ", 0) != 0 && line.rfind("sync ", 0) != 0)
        shortOp = line.substr(0, line.find(' '));
    EXPECT_EQ(run.code, shortOp == "copy" ? kExportCreateFailed : kExportWriteFailed) << where;
    EXPECT_TRUE(shortOp == "copy" || shortOp == "write") << where;
    ExpectPrefixOf(files, complete, where);
  }
}

// The third route's forward file has an empty name; the same project with a real name gives the
// reference export.
TEST(export_Faults, EmptyFileNameInTheThirdRouteStopsThereAndKeepsTheFirstTwo) {
  auto project = [](const std::string& thirdFile) {
    return test::ProjectFromXml(xml::Project(
        {xml::Route("Первый", "1", {xml::Station("A", {xml::File("/s/a.mp3")})},
                    {xml::Station("B", {xml::File("/s/a.mp3")})}),
         xml::Route("Второй", "2", {xml::Station("C", {xml::File("/s/a.mp3")})}),
         xml::Route("Третий", "3", {xml::Station("D", {xml::File(thirdFile)})},
                    {xml::Station("E", {xml::File("/s/a.mp3")})})}));
  };
  pugi::xml_document broken = project("");
  pugi::xml_document sound = project("/s/a.mp3");
  MemoryFileSystem failed, complete;
  failed.Sources = complete.Sources = {{"/s/a.mp3", "sound"}};

  // The scan refuses the export and reports the not-found file with its empty path.
  const ScanResult scan = ScanProject(broken, failed);
  EXPECT_FALSE(scan.ExportAllowed);
  EXPECT_EQ(scan.Errors, std::vector<std::string>{"Не найден файл: "});

  // The export itself still runs and fails at the empty name.
  const test::ExportRun run = test::RunExport(failed, broken);
  ASSERT_EQ(test::RunExport(complete, sound).code, kExportOk);
  EXPECT_EQ(run.code, kExportCreateFailed);
  EXPECT_STREQ(ExportErrorMessage(run.code), "Не удалось создать файл в каталоге назначения.");

  // The first two routes' files are byte for byte those of the complete export.
  for (const char* name : {"/dest/rt000f.kxrt", "/dest/rt000r.kxrt", "/dest/rt001f.kxrt",
                           "/dest/rt001r.kxrt", "/dest/rt000fl/afile000.mp3",
                           "/dest/rt001fl/afile000.mp3"})
    EXPECT_EQ(failed.File(name), complete.File(name)) << name;
  // The route list already has three records, so the third route is listed before its files are
  // written.
  EXPECT_EQ(DecodeRouteList(failed.File("/dest/rtlist.kxrt")).size(), 3u);
  EXPECT_TRUE(failed.Folders.count("/dest/rt002fl"));
  // The forward file holds the route header only: 1 + 6 + 1 + 1 + 2 + 1 + 2 bytes.
  EXPECT_EQ(failed.File("/dest/rt002f.kxrt"), complete.File("/dest/rt002f.kxrt").substr(0, 14));
  EXPECT_FALSE(failed.Has("/dest/rt002r.kxrt"));
  EXPECT_FALSE(failed.Has("/dest/rt002fl/afile000.mp3"));
}

// Folder call 1 is the second route's folder; that route gets no list record and no direction
// file.
TEST(export_Faults, FailedFolderLeavesTheRouteOutOfTheList) {
  MemoryFileSystem files;
  AddSources(files);
  files.FailAt(FileOp::Folder, 1);
  EXPECT_EQ(test::RunExport(files, TwoRoutes()).code, kExportCreateFailed);
  EXPECT_EQ(DecodeRouteList(files.File("/dest/rtlist.kxrt")).size(), 1u);
  EXPECT_FALSE(files.Has("/dest/rt001f.kxrt"));
}

// c.mp3 is present in name only: it cannot be read.
TEST(export_Faults, SourceThatCannotBeOpenedForItsSizeGivesCode2) {
  MemoryFileSystem files;
  AddSources(files);
  files.Sources.erase("/s/c.mp3");
  files.Unreadable.insert("/s/c.mp3");
  pugi::xml_document document = TwoRoutes();
  const ScanResult scan = ScanProject(document, files);
  EXPECT_TRUE(scan.ExportAllowed); // the scan only warns about it
  // The copy of c is attempted before its size is read, so the failure is a creation failure.
  EXPECT_EQ(test::RunExport(files, document).code, kExportCreateFailed); // its copy fails first

  MemoryFileSystem readable;
  AddSources(readable);
  // Sizes are read once per source: s, a, b, then c (a reused copy of b reads none).
  readable.FailAt(FileOp::Size, 3);
  // Once the copy has succeeded, a failed size read ends the export with the write code.
  EXPECT_EQ(test::RunExport(readable, document).code, kExportWriteFailed);
  EXPECT_NE(std::find(readable.Log.begin(), readable.Log.end(), "size /s/c.mp3 FAILED"),
            readable.Log.end());
}

// Route number 12345 does not fit the four-column field, so the second route is refused after the
// first one is fully written.
TEST(export_Faults, RouteTheFormatCannotHoldIsRefusedBeforeAnythingOfItIsWritten) {
  MemoryFileSystem files;
  files.Sources = {{"/s/a.mp3", "a"}};
  pugi::xml_document document = test::ProjectFromXml(
      xml::Project({xml::Route("A", "1", {xml::Station("S", {xml::File("/s/a.mp3")})}),
                    xml::Route("B", "12345", {xml::Station("S", {xml::File("/s/a.mp3")})})}));
  const test::ExportRun run = test::RunExport(files, document);
  EXPECT_EQ(run.code, kExportProjectError);
  EXPECT_EQ(run.finalOperation, kStatusFailed);
  EXPECT_TRUE(files.Has("/dest/rt000r.kxrt"));
  EXPECT_EQ(DecodeRouteList(files.File("/dest/rtlist.kxrt")).size(), 1u);
  EXPECT_FALSE(files.Folders.count("/dest/rt001fl"));
}

// 1001 routes without stations; names have room for positions 000 to 999 only, so 1000 routes are
// listed and the last one is refused.
TEST(export_Faults, ThousandAndFirstRouteIsRefused) {
  MemoryFileSystem files;
  std::string routes;
  for (int i = 0; i < 1001; ++i)
    routes += "<Route><Name>R</Name></Route>";
  pugi::xml_document document = test::ProjectFromXml("<Project>" + routes + "</Project>");
  EXPECT_EQ(test::RunExport(files, document).code, kExportProjectError);
  const auto records = DecodeRouteList(files.File("/dest/rtlist.kxrt"));
  ASSERT_EQ(records.size(), 1000u);
  EXPECT_EQ(records.back().ListName, "rt999D.kxrt");
  EXPECT_FALSE(files.Folders.count("/dest/rt1000fl"));
}

// The station's second source is the very path the first copy will be written to, so its old bytes
// must be moved aside before that copy overwrites them.
TEST(export_Faults, SourceUnderADeviceNameIsStashedBeforeAnythingIsWritten) {
  pugi::xml_document document = test::ProjectFromXml(xml::Project({xml::Route(
      "A", "1",
      {xml::Station("S", {xml::File("/s/a.mp3"), xml::File("/dest/rt000fl/afile000.mp3")})})}));
  for (bool stashFails : {false, true}) {
    MemoryFileSystem files;
    files.Sources = {{"/s/a.mp3", "new"}};
    files.Folders.insert("/dest/rt000fl");
    files.Files["/dest/rt000fl/afile000.mp3"] = "old";
    // Copy call 0 is the copy that moves the old file aside.
    if (stashFails)
      files.FailAt(FileOp::Copy, 0);
    const int code = test::RunExport(files, document).code;
    if (stashFails) {
      EXPECT_EQ(code, kExportCreateFailed);
      // When moving it aside fails, nothing is written, not even the route list, and the old file
      // keeps its bytes.
      EXPECT_FALSE(files.Has("/dest/rtlist.kxrt"));
      EXPECT_EQ(files.File("/dest/rt000fl/afile000.mp3"), "old");
    } else {
      EXPECT_EQ(code, kExportOk);
      EXPECT_EQ(files.File("/dest/rt000fl/afile000.mp3"), "new");
      // The moved-aside old bytes become the station's second copy.
      EXPECT_EQ(files.File("/dest/rt000fl/afile001.mp3"), "old");
      EXPECT_FALSE(files.Folders.count("/scratch")); // the stash is gone with the run
    }
  }
}

// A file system whose copy breaks in a way nobody planned for.
class ThrowingFiles : public MemoryFileSystem {
public:
  // Throws instead of returning false, so the export meets an exception it does not expect.
  bool CopyFile(const std::string&, const std::string&) override {
    throw std::runtime_error("unexpected");
  }
};

// An unexpected exception ends the export with kExportProjectError and a failed final status, and
// every file it opened is still closed.
TEST(export_Faults, UnexpectedFailureEndsWithCode3AndClosedFiles) {
  ThrowingFiles files;
  AddSources(files);
  const test::ExportRun run = test::RunExport(files, TwoRoutes());
  EXPECT_EQ(run.code, kExportProjectError);
  EXPECT_EQ(run.finalOperation, kStatusFailed);
  EXPECT_EQ(ClosesOwed(files), 0);
}

TEST(export_Faults, ReadOnlyDestinationGivesCode1) {
  test::TempDir folder;
  // The temporary folder is made read-only for the export; write permission is given back
  // afterwards so the folder can be removed.
  std::string dest = folder.path().string();
  ::chmod(dest.c_str(), 0555);
  if (::geteuid() == 0)
    dest = "/proc"; // permissions do not stop root; nothing can be created there either
  pugi::xml_document document = test::ProjectFromXml(xml::Project({xml::Route("A", "1")}));
  EXPECT_EQ(test::RunExport(SystemFileSystem(), document, 0, dest).code, kExportCreateFailed);
  ::chmod(folder.path().c_str(), 0755);
}

} // namespace
} // namespace kx
