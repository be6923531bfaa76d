// One export to several disks at once: every disk equal to what a single
// export writes, a failing or slow disk holding no other back, and the read
// back after the export catching a disk that did not keep what it was given.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExportRun.h"
#include "MemoryFileSystem.h"
#include "TestSupport.h"
#include "export/ExportResult.h"
#include "export/FleetExport.h"
#include "export/ProjectScan.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
namespace xml = test::xml;

// Two routes with a shared file, a copy reused in the reverse direction and a
// file announced in both routes; the reference is a single export of it.
struct FleetProject {
  // Holds the sources and the reference export, and removes them with the fixture.
  test::TempDir folder;
  // In the order a, b, c, s, which the references taken below rely on.
  std::vector<std::string> sources;
  pugi::xml_document project;
  // Total byte count from ScanProject, passed both to the reference export and to every fleet.
  std::uint64_t total = 0;
  // Each relative name, including those in subfolders, mapped to the bytes the single export
  // wrote; every disk of a fleet must equal it.
  std::map<std::string, std::string> single;

  FleetProject() {
    fs::create_directory(folder.File("src"));
    for (const auto& [name, size] : std::vector<std::pair<std::string, std::size_t>>{
             {"a.mp3", 200'000}, {"b.mp3", 30'000}, {"c.mp3", 8'000}, {"s.mp3", 5'000}}) {
      sources.push_back(folder.File("src/" + name));
      test::WriteMp3(sources.back(), size);
    }
    const std::string &a = sources[0], &b = sources[1], &c = sources[2], &s = sources[3];
    project = test::ProjectFromXml(xml::Project(
        {xml::Route("Центр", "7",
                    {xml::Station("Вокзал", {xml::File(a)}),
                     xml::Station("Рынок", {xml::File(b), xml::File(c)})},
                    {xml::Station("Рынок", {xml::File(b)}), xml::Station("Вокзал", {xml::File(s)})},
                    {xml::File(s)}),
         xml::Route("Вокзал", "12", {xml::Station("Парк", {xml::File(c)})},
                    {xml::Station("Сад", {xml::File(a)})})}));
    total = ScanProject(project).TotalSize;
    const std::string dest = folder.File("single");
    fs::create_directory(dest);
    // The reference is made with the same RunExport used elsewhere; a failure is recorded, and
    // every comparison with single then fails too.
    EXPECT_EQ(test::RunExport(SystemFileSystem(), project, total, dest).code, kExportOk);
    single = test::FilesBelow(dest);
  }
};

// What one disk's progress page shows.
class RecordingView : public ProgressView {
public:
  // Keeps only the latest percent; the tests check that it ends at 100.
  void SetProgressPosition(int percent) override { position = percent; }
  // A repeat of the line just shown is dropped, so Last(n) gives the last n distinct steps however
  // often a step is announced again.
  void SetCurrentOperation(const std::string& text) override {
    if (operations.empty() || operations.back() != text)
      operations.push_back(text);
  }
  void SetTimeElapsed(const std::string&) override {}
  void SetTimeRemained(const std::string&) override {}

  int position = 0;
  std::vector<std::string> operations;

  // The last `n` lines shown.
  std::vector<std::string> Last(std::size_t n) const {
    // min keeps n within the list: asking for 3 lines when 2 were shown returns both, and an empty
    // list returns none.
    return {operations.end() - static_cast<std::ptrdiff_t>(std::min(n, operations.size())),
            operations.end()};
  }
};

// The order of the fleet's calls, and a way to wait for some of them.
struct DoneCalls {
  // Both callbacks take this lock, because WaitForDisks reads disksDone on the test's thread while
  // they run.
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> log;
  std::size_t disksDone = 0;

  void Bind(FleetExport& fleet) {
    // Captures fleet by reference, so the fleet must outlive any call. The code logged is the one
    // Outcome gives for that disk when the callback runs.
    fleet.OnDiskDone = [this, &fleet](std::size_t disk) {
      const std::lock_guard<std::mutex> hold(lock);
      log.push_back("disk " + std::to_string(disk) + " code " +
                    std::to_string(fleet.Outcome(disk).Code));
      ++disksDone;
      // Notifying after the count rises wakes WaitForDisks, which then checks its predicate again.
      changed.notify_all();
    };
    // Not counted and not notified: no caller waits for this call through DoneCalls.
    fleet.OnAllDone = [this] {
      const std::lock_guard<std::mutex> hold(lock);
      log.push_back("all");
    };
  }
  bool WaitForDisks(std::size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    // Gives up after 30 seconds and returns false, so a disk that never finishes fails the test
    // instead of hanging it.
    return changed.wait_for(hold, std::chrono::seconds(30), [&] { return disksDone >= count; });
  }
};

// The system's files, but chosen destinations are opened in a way of the test's own.
class DiskRouter : public ForwardingFileSystem {
public:
  std::map<std::string, std::function<std::unique_ptr<ExportDestination>(const std::string&)>> Open;

  // The key drops one trailing slash: "/x/disk/" and "/x/disk" both find the entry for "/x/disk",
  // while "/" stays as it is. Chosen folders get the key; all others go on to inner_ unchanged.
  std::unique_ptr<ExportDestination> OpenDestination(const std::string& folder) override {
    const std::string key =
        folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    const auto special = Open.find(key);
    return special == Open.end() ? inner_.OpenDestination(folder) : special->second(key);
  }
};

// The fleet keeps the addresses of these views and callbacks, so a FleetRun must outlive its
// fleet's run.
struct FleetRun {
  std::vector<RecordingView> views;
  DoneCalls calls;
};

// Gives the fleet the document, the total, the destinations and one view per destination, index
// for index, and binds the callbacks; Start must be called after this.
void Prepare(FleetExport& fleet, FleetRun& run, const pugi::xml_document& document,
             std::uint64_t total, const std::vector<std::string>& destinations,
             bool verify = true) {
  fleet.Document = &document;
  fleet.TotalBytes = total;
  fleet.Destinations = destinations;
  fleet.Verify = verify;
  // Resized once, before any address is taken; growing views later would leave the fleet pointing
  // into freed storage.
  run.views.resize(destinations.size());
  for (RecordingView& view : run.views)
    fleet.Views.push_back(&view);
  run.calls.Bind(fleet);
}

TEST(FleetExport, EveryDiskHoldsExactlyWhatASingleExportWrites) {
  const FleetProject p;
  std::vector<std::unique_ptr<test::DiskFolder>> disks;
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) {
    disks.push_back(std::make_unique<test::DiskFolder>(p.folder.File("disk" + std::to_string(i))));
    paths.push_back(disks.back()->path());
  }
  pugi::xml_document document;
  // A copy the test owns, so that it can be emptied right after Start.
  document.reset(p.project);

  FleetExport fleet;
  FleetRun run;
  Prepare(fleet, run, document, p.total, paths);
  fleet.Start();
  // The disks get the project as it was at the start.
  document.reset();
  fleet.WaitFor();

  EXPECT_FALSE(fleet.Running());
  EXPECT_EQ(fleet.WorstCode(), kExportOk);
  for (std::size_t i = 0; i < disks.size(); ++i) {
    // A DiskFolder is either a mounted tmpfs or a plain folder, and the trace tells which one this
    // run used.
    SCOPED_TRACE(paths[i] + (disks[i]->mounted() ? " (tmpfs)" : " (folder)"));
    EXPECT_EQ(test::FilesBelow(paths[i]), p.single);
    const DiskOutcome& outcome = fleet.Outcome(i);
    EXPECT_EQ(outcome.Dest, paths[i]);
    EXPECT_EQ(outcome.Code, kExportOk);
    EXPECT_TRUE(outcome.Verified);
    EXPECT_EQ(outcome.Differences, std::vector<std::string>{});
    EXPECT_EQ(run.views[i].position, 100);
    EXPECT_EQ(run.views[i].Last(3),
              (std::vector<std::string>{"Экспорт завершен", "Проверка записанного",
                                        "Экспорт завершен, записанное проверено"}));
  }
  ASSERT_EQ(run.calls.log.size(), 4u);
  EXPECT_EQ(run.calls.log.back(), "all");
  // The disks may finish in any order, so only their entries are sorted, and "all", which must be
  // last, stays in place.
  std::sort(run.calls.log.begin(), run.calls.log.end() - 1);
  EXPECT_EQ(run.calls.log,
            (std::vector<std::string>{"disk 0 code 0", "disk 1 code 0", "disk 2 code 0", "all"}));
}

TEST(FleetExport, AFailingOrSlowDiskHoldsNoOtherBack) {
  const FleetProject p;
  const test::DiskFolder good(p.folder.File("good"));
  // Read-only and 1 MiB when it can be mounted; mounted() tells whether it was.
  const test::DiskFolder readOnly(p.folder.File("readonly"), MS_RDONLY, "size=1m");
  // Room for the device files and the shared copy, not for the first station's.
  const test::DiskFolder full(p.folder.File("full"), 0, "size=64k");
  const test::DiskFolder slow(p.folder.File("slow"));

  std::string readOnlyPath = readOnly.path();
  // With no mount, chmod 0555 removes write permission. As root that does not stop writing, so
  // /proc is used instead.
  if (!readOnly.mounted()) {
    ::chmod(readOnlyPath.c_str(), 0555);
    if (::geteuid() == 0)
      readOnlyPath = "/proc"; // permissions do not stop root; nothing can be created there either
  }
  // Read on a fleet thread by the slow disk's opener; it is set once the fleet exists, before
  // Start.
  FleetExport* started = nullptr;
  FleetRun run;
  DiskRouter files;
  test::MemoryFileSystem memory;
  // With no tmpfs, the full disk is a MemoryFileSystem with a 64 KiB capacity. It is given every
  // source's bytes and the folder, and it is reached through files.Open.
  if (!full.mounted()) {
    // No mounting here: the full disk is one in memory of the same size.
    for (const std::string& source : p.sources)
      memory.Sources[source] = test::ReadFileBytes(source);
    memory.Folders.insert(full.path());
    memory.Capacity = 64 * 1024;
    files.Open[full.path()] = [&](const std::string& folder) {
      return memory.OpenDestination(folder);
    };
  }
  // The slow disk, the first one, starts only once every other disk is done.
  bool waited = false;
  // Runs when the fleet opens the slow disk and holds that disk back until 3 disks have called
  // OnDiskDone. waited is true only if that happened within 30 s while the fleet was still
  // running, which shows the others did not wait for this disk.
  files.Open[slow.path()] = [&](const std::string& folder) {
    waited = run.calls.WaitForDisks(3) && started->Running();
    // The real folder is then opened, so this disk's export completes normally.
    return SystemFileSystem().OpenDestination(folder);
  };

  FleetExport fleet(files);
  started = &fleet;
  // Disk 0 is slow, 1 read-only, 2 full and 3 good; the indices used below follow this order.
  Prepare(fleet, run, p.project, p.total, {slow.path(), readOnlyPath, full.path(), good.path()});
  fleet.Start();
  fleet.WaitFor();

  EXPECT_TRUE(waited);
  EXPECT_EQ(fleet.Outcome(1).Code, kExportCreateFailed);
  // A copy that does not fit fails as a copy.
  EXPECT_EQ(fleet.Outcome(2).Code, kExportCreateFailed);
  // Neither failed disk is verified, and each one's page ends on the failure step.
  for (std::size_t failed : {1u, 2u}) {
    EXPECT_FALSE(fleet.Outcome(failed).Verified);
    EXPECT_EQ(run.views[failed].Last(1), std::vector<std::string>{"Экспорт завершен с ошибкой"});
  }
  for (std::size_t complete : {0u, 3u}) {
    EXPECT_EQ(fleet.Outcome(complete).Code, kExportOk);
    EXPECT_TRUE(fleet.Outcome(complete).Verified);
    EXPECT_EQ(test::FilesBelow(fleet.Outcome(complete).Dest), p.single);
  }
  EXPECT_EQ(fleet.WorstCode(), kExportCreateFailed);
  // Five entries: the three other disks in any order, then disk 0, then "all".
  ASSERT_EQ(run.calls.log.size(), 5u);
  EXPECT_EQ(run.calls.log[3], "disk 0 code 0");
  EXPECT_EQ(run.calls.log[4], "all");
}

// A destination whose medium keeps some bytes other than those it was given:
// one byte of a device file and one of a copy come back flipped.
class LosingDestination : public ExportDestination {
public:
  LosingDestination(std::string folder, std::unique_ptr<ExportDestination> inner)
      : folder_(std::move(folder)), inner_(std::move(inner)) {}

  // Only the file named kDamagedFile is wrapped; every other file passes through as it is.
  std::unique_ptr<ByteSink> CreateFile(const std::string& name) override {
    std::unique_ptr<ByteSink> sink = inner_->CreateFile(name);
    // !sink is tested first, so a failed create is returned as it is, without wrapping.
    if (!sink || name != kDamagedFile)
      return sink;
    return std::make_unique<FlippingSink>(std::move(sink));
  }
  // The copy is damaged on the disk only after the inner copy succeeds; a failed copy is reported
  // as failed, with nothing flipped.
  bool CopyFile(const std::string& source, const std::string& name) override {
    if (!inner_->CopyFile(source, name))
      return false;
    if (name == kDamagedCopy)
      FlipOnDisk(folder_ + "/" + name, kCopyOffset);
    return true;
  }
  // The remaining operations are passed to inner_ unchanged.
  bool MakeFolder(const std::string& name) override { return inner_->MakeFolder(name); }
  std::optional<std::vector<FolderEntry>> List(const std::string& folder) override {
    return inner_->List(folder);
  }
  bool Remove(const std::string& name, bool folder) override {
    return inner_->Remove(name, folder);
  }
  std::optional<std::string> DeviceEntryOf(const std::string& source) override {
    return inner_->DeviceEntryOf(source);
  }
  std::optional<std::string> Stash(const std::string& source) override {
    return inner_->Stash(source);
  }
  bool Sync() override { return inner_->Sync(); }

  static constexpr const char* kDamagedFile = "rt000f.kxrt";
  // An offset within the whole file, not within one Write call.
  static constexpr std::size_t kFileOffset = 37;
  static constexpr const char* kDamagedCopy = "rt000fl/afile001.mp3";
  static constexpr std::size_t kCopyOffset = 4321;

private:
  // at_ counts the bytes passed before each Write, so offset 37 is found whatever block size the
  // writer uses. For example, with writes of 32 and 32 bytes, the second starts at at_ = 32 and
  // flips block[5].
  class FlippingSink : public ByteSink {
  public:
    explicit FlippingSink(std::unique_ptr<ByteSink> inner) : inner_(std::move(inner)) {}
    std::size_t Write(const char* data, std::size_t size) override {
      // Copied because data is const; the caller's buffer is left untouched.
      std::string block(data, size);
      if (kFileOffset >= at_ && kFileOffset < at_ + size)
        block[kFileOffset - at_] = static_cast<char>(block[kFileOffset - at_] ^ 0x10);
      at_ += size;
      // Returns what the inner sink reports, so a short write still looks short to the caller.
      return inner_->Write(block.data(), block.size());
    }
    bool Close() override { return inner_->Close(); }

  private:
    std::unique_ptr<ByteSink> inner_;
    std::size_t at_ = 0;
  };

  // Reads one byte at offset with pread, XORs it with 0x40 and writes it back in place with
  // pwrite, so the size stays the same. A failure at any step is recorded as a test failure.
  static void FlipOnDisk(const std::string& path, std::size_t offset) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    char byte = 0;
    const auto at = static_cast<off_t>(offset);
    if (fd < 0 || ::pread(fd, &byte, 1, at) != 1)
      ADD_FAILURE() << "cannot damage " << path;
    byte = static_cast<char>(byte ^ 0x40);
    if (fd >= 0 && ::pwrite(fd, &byte, 1, at) != 1)
      ADD_FAILURE() << "cannot damage " << path;
    // Only a descriptor that was opened is closed.
    if (fd >= 0)
      ::close(fd);
  }

  std::string folder_;
  std::unique_ptr<ExportDestination> inner_;
};

TEST(FleetExport, ReadingBackTurnsADiskThatLostWritesIntoAFailure) {
  const FleetProject p;
  // The reference copy must be longer than 4,321 bytes, or the flip would land outside it.
  ASSERT_GT(p.single.at(LosingDestination::kDamagedCopy).size(), LosingDestination::kCopyOffset);
  // Runs with Verify on and off: the disk is damaged either way, and only the verified run may
  // report it.
  for (const bool verify : {true, false}) {
    SCOPED_TRACE(verify ? "verified" : "not verified");
    const test::DiskFolder good(p.folder.File("good"));
    const test::DiskFolder losing(p.folder.File("losing"));
    DiskRouter files;
    // Wraps the real destination of the losing folder so that its writes come back changed.
    files.Open[losing.path()] = [](const std::string& folder) {
      return std::make_unique<LosingDestination>(folder,
                                                 SystemFileSystem().OpenDestination(folder));
    };
    FleetExport fleet(files);
    FleetRun run;
    Prepare(fleet, run, p.project, p.total, {good.path(), losing.path()}, verify);
    fleet.Start();
    fleet.WaitFor();

    EXPECT_EQ(fleet.Outcome(0).Code, kExportOk);
    EXPECT_EQ(fleet.Outcome(0).Verified, verify);
    EXPECT_EQ(test::FilesBelow(good.path()), p.single);
    // The damage is on the disk either way; only reading back finds it.
    EXPECT_NE(test::FilesBelow(losing.path()), p.single);
    const DiskOutcome& lost = fleet.Outcome(1);
    EXPECT_FALSE(lost.Verified);
    // Not verified: the code stays ok, and the page ends on the plain finish line.
    if (!verify) {
      EXPECT_EQ(lost.Code, kExportOk);
      EXPECT_EQ(run.views[1].Last(1), std::vector<std::string>{"Экспорт завершен"});
      continue;
    }
    EXPECT_EQ(lost.Code, kExportVerifyFailed);
    EXPECT_EQ(fleet.WorstCode(), kExportVerifyFailed);
    // Both differences are expected, the device file first, at the very offsets LosingDestination
    // changed.
    EXPECT_EQ(lost.Differences,
              (std::vector<std::string>{
                  "Файл на диске отличается от записанного: rt000f.kxrt, первый неверный байт 37",
                  "Файл на диске отличается от записанного: rt000fl/afile001.mp3, первый "
                  "неверный байт 4321"}));
    EXPECT_EQ(run.views[1].Last(2), (std::vector<std::string>{"Проверка записанного",
                                                              "Проверка записанного не пройдена"}));
  }
}

} // namespace
} // namespace kx
