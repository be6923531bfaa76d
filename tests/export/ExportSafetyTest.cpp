// An export on the real file system never harms what it does not own: a
// source it is about to replace, files behind links in the destination,
// another disk mounted at the destination's path, files other than route
// files. It still removes the route files of earlier exports.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "ExportRun.h"
#include "export/DeviceDecoder.h"
#include "export/ExportResult.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
namespace xml = test::xml;

// Missing parent folders are created first, so tests can place files at any depth.
void Put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  test::WriteFileBytes(path.string(), bytes);
}

std::string Read(const fs::path& path) {
  return test::ReadFileBytes(path.string());
}

// Every entry below `folder`, links listed as such and never entered.
std::set<std::string> Tree(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Paths are relative to folder, so expected sets are written without the temporary root.
    std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink())
      name += " -> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_directory())
      name += "/";
    names.insert(name);
  }
  return names;
}

// Stations announcing the given files in turn, in one route's forward direction.
std::string OneRoute(const std::vector<std::string>& announcements) {
  std::string stations;
  for (const std::string& name : announcements)
    stations += xml::Station("S", {xml::File(name)});
  // Every station is named S and the route has number 1 and no reverse stations, so copies are
  // numbered afile000, afile001 and so on in announcement order.
  return "<Route><Name>R</Name><NumRoute>1</NumRoute><StationsForward>" + stations +
         "</StationsForward></Route>";
}

// Stash copies go to a temporary folder of the test's own, so that it can
// see them gone.
class export_Safety : public ::testing::Test {
protected:
  test::TempDir dir;
  fs::path dest = dir.path() / "D";
  fs::path sources = dir.path() / "src";
  fs::path temp = dir.path() / "tmp";
  std::string savedTemp;

  // TMPDIR is pointed at the test's own folder and, in TearDown, restored or unset again when it
  // had no value before.
  void SetUp() override {
    fs::create_directories(dest);
    fs::create_directories(temp);
    if (const char* value = std::getenv("TMPDIR"))
      savedTemp = value;
    ::setenv("TMPDIR", temp.c_str(), 1);
  }
  void TearDown() override {
    if (savedTemp.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", savedTemp.c_str(), 1);
  }

  int Export(const std::string& routes) {
    pugi::xml_document document = test::ProjectFromXml("<Project>" + routes + "</Project>");
    // Byte total 0 and a trailing slash on the destination; only the result code comes back.
    return test::RunExport(SystemFileSystem(), document, 0, dest.string() + "/").code;
  }
};

TEST_F(export_Safety, SourceStoredUnderANameTheExportWritesIsReadBeforeItIsReplaced) {
  const fs::path inside = dest / "rt000fl/afile001.mp3";
  // Each case names, in its own way, the file the second copy overwrites, rt000fl/afile001.mp3.
  const struct {
    const char* how;
    std::function<std::string()> name; // prepares the source and names it
  } cases[] = {
      {"its own path", [&] { return inside.string(); }},
      {"a roundabout path", [&] { return (dest / "rt000fl/../rt000fl/./afile001.mp3").string(); }},
      {"a link from outside",
       [&] {
         fs::create_symlink(inside, sources / "link.mp3");
         return (sources / "link.mp3").string();
       }},
      {"a hard link from outside",
       [&] {
         fs::create_hard_link(inside, sources / "hard.mp3");
         return (sources / "hard.mp3").string();
       }},
      {"a link inside the destination",
       [&] {
         fs::remove(inside);
         Put(sources / "first.mp3", "first");
         fs::create_symlink(sources / "first.mp3", inside);
         return inside.string();
       }},
  };
  // Destination and sources are rebuilt for each case so one case's links cannot carry into the
  // next.
  for (const auto& c : cases) {
    fs::remove_all(dest);
    fs::remove_all(sources);
    Put(inside, "first");
    Put(sources / "other.mp3", "other");
    const std::string name = c.name();
    const std::string other = (sources / "other.mp3").string();

    // Announcing name, other, name makes copy 1 overwrite the source of copies 0 and 2; copy 2
    // still reading "first" shows those bytes were kept before the replacement.
    ASSERT_EQ(Export(OneRoute({name, other, name})), kExportOk) << c.how;
    EXPECT_EQ(Read(dest / "rt000fl/afile000.mp3"), "first") << c.how;
    EXPECT_EQ(Read(dest / "rt000fl/afile001.mp3"), "other") << c.how;
    EXPECT_EQ(Read(dest / "rt000fl/afile002.mp3"), "first") << c.how;
    // The user's own file outside the disk keeps its sound.
    for (const char* own : {"hard.mp3", "first.mp3"}) {
      // A hard link shares afile001's bytes, and first.mp3 is the last case's link target; either
      // would read "other" had the copy written through the old file.
      if (fs::exists(sources / own)) {
        EXPECT_EQ(Read(sources / own), "first") << c.how << ": " << own;
      }
    }
    EXPECT_TRUE(fs::is_empty(temp)) << c.how << ": the stash stays behind";
  }
}

TEST_F(export_Safety, LinksInTheDestinationAreReplacedNeverFollowed) {
  // Each link below sits at a name the export writes: the list, a direction file, a route folder,
  // and a copy inside a real route folder.
  Put(dir.path() / "notes.txt", "notes");
  fs::create_directories(dir.path() / "outside");
  Put(sources / "a.mp3", "sound");
  fs::create_symlink("../notes.txt", dest / "rtlist.kxrt");
  fs::create_symlink("../notes.txt", dest / "rt000r.kxrt");
  fs::create_symlink("../outside", dest / "rt000fl");
  fs::create_directories(dest / "rt001fl");
  fs::create_symlink("../../notes.txt", dest / "rt001fl/afile000.mp3");

  const std::string a = (sources / "a.mp3").string();
  ASSERT_EQ(Export(OneRoute({a}) + OneRoute({a})), kExportOk);
  // The link targets are unchanged and Tree shows no arrow, so every link was replaced by a real
  // file or folder.
  EXPECT_EQ(Read(dir.path() / "notes.txt"), "notes");
  EXPECT_TRUE(fs::is_empty(dir.path() / "outside"));
  EXPECT_EQ(Tree(dest), (std::set<std::string>{"rtlist.kxrt", "rt000f.kxrt", "rt000r.kxrt",
                                               "rt000fl/", "rt000fl/afile000.mp3", "rt001f.kxrt",
                                               "rt001r.kxrt", "rt001fl/", "rt001fl/afile000.mp3"}));
  // The list decodes to two routes, one per OneRoute.
  EXPECT_EQ(DecodeRouteList(Read(dest / "rtlist.kxrt")).size(), 2u);
  EXPECT_EQ(Read(dest / "rt001fl/afile000.mp3"), "sound");
}

// Runs an export whose progress reports call `atSecondRoute` once, when the
// second route begins.
int ExportWithHook(const std::string& routes, const std::string& dest,
                   const std::function<void()>& atSecondRoute) {
  // The worker runs on the calling thread, so the hook acts between two steps of the export with
  // nothing else in flight.
  pugi::xml_document document = test::ProjectFromXml("<Project>" + routes + "</Project>");
  ProgressClock clock;
  TExportThread worker(SystemFileSystem());
  worker.Document = &document;
  worker.DestDir = dest;
  worker.Clock = &clock;
  int routesBegun = 0;
  worker.Synchronize = [&](const std::function<void()>& report) {
    // rfind at position 0 tests for the prefix; the second match is the report that starts route
    // 1, before any of its files exist.
    if (worker.CurrentOperation().rfind(kStatusCreatingRoute, 0) == 0 && ++routesBegun == 2)
      atSecondRoute();
    // The hook runs before the report is passed on.
    report();
  };
  worker.Execute();
  return worker.ResultCode();
}

TEST_F(export_Safety, DestinationPathReplacedMidExportDoesNotRedirectIt) {
  Put(sources / "a.mp3", "sound");
  const std::string a = (sources / "a.mp3").string();
  const fs::path moved = dir.path() / "moved";
  const int code = ExportWithHook(OneRoute({a}) + OneRoute({a}), dest.string(), [&] {
    // The destination moves away and an empty folder takes its name; the export has to keep
    // writing into the folder it began with.
    fs::rename(dest, moved);
    fs::create_directory(dest);
  });
  EXPECT_EQ(code, kExportOk);
  EXPECT_TRUE(fs::is_empty(dest));
  // Route 1, written after the swap, and the finished list both land in the moved folder.
  EXPECT_EQ(Read(moved / "rt001fl/afile000.mp3"), "sound");
  EXPECT_TRUE(fs::exists(moved / "rt001r.kxrt"));
  EXPECT_EQ(DecodeRouteList(Read(moved / "rtlist.kxrt")).size(), 2u);
}

TEST_F(export_Safety, LazyUnmountMidExportKeepsWritingToTheChosenDisk) {
  Put(sources / "a.mp3", "sound");
  const std::string a = (sources / "a.mp3").string();
  // The mount is made in a child process so the namespace change never touches the test process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A private mount namespace: the disk exists for this process only.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dest.c_str(), "tmpfs", 0, "size=4m") != 0)
      ::_exit(77);
    int disk = -1;
    const int code = ExportWithHook(OneRoute({a}) + OneRoute({a}), dest.string(), [&] {
      // This descriptor keeps the detached tmpfs reachable after MNT_DETACH, so the child can
      // still inspect what the export wrote there.
      disk = ::open(dest.c_str(), O_RDONLY | O_DIRECTORY);
      ::umount2(dest.c_str(), MNT_DETACH);
    });
    struct stat st {};
    int faults = 0;
    // Each fault sets its own bit so the parent's message can tell them apart.
    if (code != kExportOk)
      faults |= 1;
    if (!fs::is_empty(dest))
      faults |= 2; // the bare mount point received files
    // Route 1's copy has to exist on the detached disk with the five bytes of "sound".
    if (disk < 0 || ::fstatat(disk, "rt001fl/afile000.mp3", &st, 0) != 0 || st.st_size != 5)
      faults |= 4;
    ::_exit(faults);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77)
    GTEST_SKIP() << "no private mount namespace here; the moved-path test covers the same fault";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: result code, 2: bare mount point written, 4: copy missing";
}

TEST_F(export_Safety, EarlierRouteFilesGoEverythingElseStays) {
  Put(sources / "a.mp3", "a");
  Put(sources / "b.mp3", "b");
  const std::string a = (sources / "a.mp3").string(), b = (sources / "b.mp3").string();
  // Four earlier routes leave rt000 to rt003 files behind.
  ASSERT_EQ(Export(OneRoute({a, b}) + OneRoute({a, b}) + OneRoute({a}) + OneRoute({a})), kExportOk);
  // None of these is the export's own output: a foreign file at the top, one inside a route
  // folder, a stray copy name, an upper-case direction name, and route-style links to things
  // outside.
  Put(dest / "notes.txt", "mine");
  Put(dest / "rt002fl/foreign.txt", "mine");
  Put(dest / "rt000fl/afile009.mp3", "old");
  Put(dest / "RT008R.KXRT", "old");
  Put(dir.path() / "keep.txt", "keep");
  fs::create_symlink("../keep.txt", dest / "rt005f.kxrt");
  Put(dir.path() / "outside/afile000.mp3", "keep");
  fs::create_symlink("../outside", dest / "rt007fl");
  // The new project reads one announcement from an earlier route's copy.
  const std::string kept = (dest / "rt003fl/afile000.mp3").string();

  ASSERT_EQ(Export(OneRoute({kept})), kExportOk);
  // The earlier route files go, including RT008R.KXRT, afile009.mp3 and both links; rt002fl stays
  // because foreign.txt is still in it, and rt003fl/afile000.mp3 stays as the file the new route
  // copied from.
  EXPECT_EQ(Tree(dest),
            (std::set<std::string>{"notes.txt", "rtlist.kxrt", "rt000f.kxrt", "rt000r.kxrt",
                                   "rt000fl/", "rt000fl/afile000.mp3", "rt002fl/",
                                   "rt002fl/foreign.txt", "rt003fl/", "rt003fl/afile000.mp3"}));
  EXPECT_EQ(Read(dest / "rt000fl/afile000.mp3"), "a");
  // Removing the links left their targets untouched.
  EXPECT_EQ(Read(dir.path() / "keep.txt"), "keep");
  EXPECT_EQ(Read(dir.path() / "outside/afile000.mp3"), "keep");
}

} // namespace
} // namespace kx
