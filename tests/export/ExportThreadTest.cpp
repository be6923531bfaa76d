/*
 * Drives TExportThread against MemoryFileSystem, which logs each file operation and can fail on
 * demand, then decodes the files it produced. The tests pin the exact order of operations, how
 * copies are numbered and reused between directions, and how copied bytes add up to the scan
 * total. They also check which status lines reports carry and that a ProgressView is only touched
 * on the consumer's thread when the worker runs on its own. Others check how a later export clears
 * an earlier one's route files while leaving other files alone. One test repeats an export on the
 * real file system and compares the output byte for byte.
 */
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "ExportRun.h"
#include "MemoryFileSystem.h"
#include "export/DeviceDecoder.h"
#include "export/ExportResult.h"
#include "export/ProjectScan.h"

namespace kx {
namespace {

using test::MemoryFileSystem;
namespace xml = test::xml;

// Flattens a decoded direction into copy paths: shared records first, then each station's records
// in station order.
std::vector<std::string> Paths(const DecodedDirection& direction) {
  std::vector<std::string> paths;
  for (const DecodedFileRecord& record : direction.Shared)
    paths.push_back(record.Path);
  for (const DecodedStation& station : direction.Stations)
    for (const DecodedFileRecord& record : station.Files)
      paths.push_back(record.Path);
  return paths;
}

// Shared S1, S2; forward stations announcing A, B and A; reverse ones C and A.
std::string NumberingProject() {
  return xml::Project({xml::Route(
      "Line", "12",
      {xml::Station("F1", {xml::File("/s/a.mp3"), xml::File("/s/b.mp3")}),
       xml::Station("F2", {xml::File("/s/a.mp3")})},
      {xml::Station("R1", {xml::File("/s/c.mp3")}), xml::Station("R2", {xml::File("/s/a.mp3")})},
      {xml::File("/s/s1.mp3"), xml::File("/s/s2.mp3")})});
}

void AddNumberingSources(MemoryFileSystem& files) {
  // Sizes 10, 20, 100, 200 and 300 bytes give shared 30 once, forward 100 + 200 + 100, and reverse
  // 300 + 100, 830 in all, the TotalBytes a later test passes.
  files.Sources = {{"/s/s1.mp3", std::string(10, '1')}, {"/s/s2.mp3", std::string(20, '2')},
                   {"/s/a.mp3", std::string(100, 'a')}, {"/s/b.mp3", std::string(200, 'b')},
                   {"/s/c.mp3", std::string(300, 'c')}};
}

TEST(export_Worker, WorksThroughTheRouteInItsOrder) {
  MemoryFileSystem files;
  AddNumberingSources(files);
  pugi::xml_document document = test::ProjectFromXml(NumberingProject());
  const test::ExportRun run = test::RunExport(files, document);
  ASSERT_EQ(run.code, kExportOk);

  // The whole log is compared, so any change of order, an extra size query or an extra copy fails
  // here. Copy numbers run on through one route folder: the shared s-files take 000 and 001, and
  // announcements continue from 002.
  const std::vector<std::string> expected = {
      "create /dest/rtlist.kxrt",
      "write /dest/rtlist.kxrt",
      "folder /dest/rt000fl",
      "write /dest/rtlist.kxrt",
      "create /dest/rt000f.kxrt",
      "copy /s/s1.mp3 -> /dest/rt000fl/sfile000.mp3",
      "size /s/s1.mp3",
      "copy /s/s2.mp3 -> /dest/rt000fl/sfile001.mp3",
      "size /s/s2.mp3",
      "write /dest/rt000f.kxrt", // route header, after its shared copies
      "copy /s/a.mp3 -> /dest/rt000fl/afile002.mp3",
      "size /s/a.mp3",
      "copy /s/b.mp3 -> /dest/rt000fl/afile003.mp3",
      "size /s/b.mp3",
      "write /dest/rt000f.kxrt",
      "copy /s/a.mp3 -> /dest/rt000fl/afile004.mp3", // a second forward use is a second copy
      "write /dest/rt000f.kxrt",
      "close /dest/rt000f.kxrt",
      "create /dest/rt000r.kxrt",
      "write /dest/rt000r.kxrt", // shared records reuse the forward copies
      "copy /s/c.mp3 -> /dest/rt000fl/afile005.mp3",
      "size /s/c.mp3",
      "write /dest/rt000r.kxrt", // a.mp3 reused: its bytes count again, its size read once
      "write /dest/rt000r.kxrt",
      "close /dest/rt000r.kxrt",
      "close /dest/rtlist.kxrt",
      "list /dest/", // route files of earlier exports go
      "list /dest/rt000fl",
      "sync /dest/",
  };
  EXPECT_EQ(files.Log, expected);

  // Folder and file name are joined by a backslash in the decoded records.
  EXPECT_EQ(Paths(DecodeDirectionFile(files.File("/dest/rt000f.kxrt"))),
            (std::vector<std::string>{"rt000fl\\sfile000.mp3", "rt000fl\\sfile001.mp3",
                                      "rt000fl\\afile002.mp3", "rt000fl\\afile003.mp3",
                                      "rt000fl\\afile004.mp3"}));
  // Reverse lists the shared copies, its own copy of c at 005, then afile002, the first forward
  // copy of a.
  EXPECT_EQ(Paths(DecodeDirectionFile(files.File("/dest/rt000r.kxrt"))),
            (std::vector<std::string>{"rt000fl\\sfile000.mp3", "rt000fl\\sfile001.mp3",
                                      "rt000fl\\afile005.mp3", "rt000fl\\afile002.mp3"}));
  // The bytes counted during the copies add up to what the scan predicted, 830 here.
  EXPECT_EQ(run.doneBytes, ScanProject(document, files).TotalSize);
}

TEST(export_Worker, ReusedStationFileCountsAtEveryUseSharedFileOnce) {
  MemoryFileSystem files;
  files.Sources = {{"/s/m.mp3", std::string(1000, 'm')}, {"/s/s.mp3", std::string(500, 's')}};
  const std::string m = xml::File("/s/m.mp3");
  pugi::xml_document document = test::ProjectFromXml(xml::Project({xml::Route(
      "R", "1", {xml::Station("F1", {m}), xml::Station("F2", {m}), xml::Station("F3", {m})},
      {xml::Station("R1", {m}), xml::Station("R2", {m})}, {xml::File("/s/s.mp3")})}));
  // 5500 = 500 shared + five station uses of 1000.
  const test::ExportRun run = test::RunExport(files, document, 5500);
  ASSERT_EQ(run.code, kExportOk);

  // Only changes between consecutive reports are kept, so reports that repeat a count drop out.
  std::vector<std::uint64_t> growth;
  for (std::size_t i = 1; i < run.reports.size(); ++i)
    if (run.reports[i].doneBytes != run.reports[i - 1].doneBytes)
      growth.push_back(run.reports[i].doneBytes - run.reports[i - 1].doneBytes);
  // The shared file counts once; m counts at each of its five station uses, though the reverse
  // ones copy nothing.
  EXPECT_EQ(growth, (std::vector<std::uint64_t>{500, 1000, 1000, 1000, 1000, 1000}));
  EXPECT_EQ(run.doneBytes, ScanProject(document, files).TotalSize);

  EXPECT_EQ(files.CallsOf(test::FileOp::Copy), 4); // the shared file and three forward copies
  // Both reverse stations point at afile001, the first forward copy of m, after the shared
  // sfile000.
  EXPECT_EQ(Paths(DecodeDirectionFile(files.File("/dest/rt000r.kxrt"))),
            (std::vector<std::string>{"rt000fl\\sfile000.mp3", "rt000fl\\afile001.mp3",
                                      "rt000fl\\afile001.mp3"}));
}

TEST(export_Worker, StatusLinesNameTheRouteAndTheFileBeingCopied) {
  MemoryFileSystem files;
  // One source path uses backslashes and one forward slashes; the status lines show only the final
  // name either way.
  files.Sources = {{"C:\\Звук\\вход.mp3", "in"}, {"/home/op/Звук/выход.mp3", "out"}};
  pugi::xml_document document = test::ProjectFromXml(xml::Project(
      {xml::Route("Центр", "12", {xml::Station("A", {xml::File("C:\\Звук\\вход.mp3")})},
                  {xml::Station("B", {xml::File("/home/op/Звук/выход.mp3")})})}));
  // 5 is the two sources' bytes, "in" plus "out".
  const test::ExportRun run = test::RunExport(files, document, 5);
  ASSERT_EQ(run.code, kExportOk);
  std::vector<std::string> operations;
  for (const test::Report& report : run.reports)
    operations.push_back(report.operation);
  EXPECT_EQ(operations, (std::vector<std::string>{
                            "Создание списка маршрутов",
                            "Создание файла маршрута  12 Центр",
                            "Копирование файла вход.mp3", // before the copy
                            "Копирование файла вход.mp3", // after it
                            "Копирование файла вход.mp3", // forward file closed
                            "Копирование файла выход.mp3",
                            "Копирование файла выход.mp3",
                            "Копирование файла выход.mp3", // reverse file closed
                            "Экспорт завершен",
                        }));
}

TEST(export_Worker, EmptyProjectWritesOnlyTheListHeader) {
  MemoryFileSystem files;
  pugi::xml_document document = test::ProjectFromXml(xml::Project({}));
  const test::ExportRun run = test::RunExport(files, document);
  EXPECT_EQ(run.code, kExportOk);
  EXPECT_EQ(files.Files.size(), 1u);
  // The list file holds only its header, and no route files are made.
  EXPECT_EQ(files.File("/dest/rtlist.kxrt"), kRouteListHeader);
  ASSERT_EQ(run.reports.size(), 2u);
  EXPECT_EQ(run.reports[0].operation, kStatusCreatingList);
  EXPECT_EQ(run.reports[1].operation, kStatusDone);
}

// Records what reports show and on which thread.
class RecordingView : public ProgressView {
public:
  // calls and threads grow in step, one entry per view call.
  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
  void SetProgressPosition(int percent) override { Add("position " + std::to_string(percent)); }
  void SetCurrentOperation(const std::string& text) override { Add("operation " + text); }
  void SetTimeElapsed(const std::string& text) override { Add("elapsed " + text); }
  void SetTimeRemained(const std::string& text) override { Add("remained " + text); }

private:
  void Add(std::string call) {
    calls.push_back(std::move(call));
    threads.push_back(std::this_thread::get_id());
  }
};

TEST(export_Worker, WithoutAnnouncementBytesTheProgressPageStaysAsItWas) {
  MemoryFileSystem files;
  pugi::xml_document document =
      test::ProjectFromXml(xml::Project({xml::Route("A", "1", {xml::Station("S")})}));
  RecordingView view;
  ProgressClock clock;
  TExportThread worker(files);
  worker.Document = &document;
  worker.DestDir = "/dest";
  worker.View = &view;
  worker.Clock = &clock;
  worker.Execute();
  EXPECT_EQ(worker.ResultCode(), kExportOk);
  // With no bytes to copy and TotalBytes left at its default, no report reaches the view, yet the
  // direction files are still written.
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(files.Has("/dest/rt000r.kxrt"));
}

// The consumer's side of Synchronize and OnTerminate: calls posted from the
// worker run in the thread that runs the loop.
class ConsumerLoop {
public:
  // Blocks the caller until the loop thread has run call; done is set under the same mutex, so the
  // wait cannot miss it, and the loop's notify after each call wakes it.
  void Invoke(const std::function<void()>& call) {
    std::unique_lock lock(mutex_);
    bool done = false;
    // The queued call holds call and done by reference; Invoke does not return until the loop has
    // run it, so both outlive the call.
    queue_.push_back([&] {
      call();
      std::lock_guard inner(mutex_);
      done = true;
    });
    changed_.notify_all();
    changed_.wait(lock, [&] { return done; });
  }
  // Queues without waiting; the worker does not wait for a posted call to run.
  void Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(call));
    changed_.notify_all();
  }
  // flag is checked only between calls, so a call that sets it, like the posted OnTerminate one,
  // ends the loop right after it runs; with an empty queue and flag unset the loop sleeps until
  // something is queued.
  void RunUntil(const bool& flag) {
    while (!flag) {
      std::function<void()> call;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !queue_.empty(); });
        call = std::move(queue_.front());
        queue_.pop_front();
      }
      // The call runs with the mutex released, so an Invoke call can take it to set done.
      call();
      changed_.notify_all();
    }
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
};

TEST(export_Worker, RunsOnItsOwnThreadOnAPrivateCopyOfTheProject) {
  MemoryFileSystem files;
  AddNumberingSources(files);
  pugi::xml_document document = test::ProjectFromXml(NumberingProject());
  MemoryFileSystem reference;
  AddNumberingSources(reference);
  // The reference export runs synchronously on the unedited document, before the threaded run
  // edits it.
  ASSERT_EQ(test::RunExport(reference, document).code, kExportOk);

  ConsumerLoop loop;
  RecordingView view;
  ProgressClock clock;
  std::uint32_t tick = 5000;
  bool ended = false;
  int code = -1;
  TExportThread worker(files);
  worker.Document = &document;
  worker.TotalBytes = 830;
  worker.DestDir = "/dest/";
  worker.View = &view;
  worker.Clock = &clock;
  // Each tick is 700 ms after the last, so some reports refresh the times and others do not.
  worker.Tick = [&] { return tick += 700; };
  worker.Synchronize = [&](const std::function<void()>& call) {
    // Every report first swaps the document's first route for a stub; output equal to the
    // reference shows the worker exports the project as it was at Start.
    loop.Invoke([&] {
      // The user edits the project while the export runs.
      if (pugi::xml_node route = document.document_element().first_child()) {
        document.document_element().remove_child(route);
        document.document_element().append_child("Route").append_child("Name").text().set("X");
      }
      call();
    });
  };
  worker.OnTerminate = [&] {
    loop.Post([&] {
      code = worker.ResultCode();
      ended = true;
    });
  };
  // Start runs Execute on a new thread; this thread runs the loop until OnTerminate's posted call
  // sets ended, and WaitFor then joins the worker.
  worker.Start();
  loop.RunUntil(ended);
  worker.WaitFor();

  EXPECT_EQ(code, kExportOk);
  EXPECT_EQ(files.Files, reference.Files);
  ASSERT_FALSE(view.calls.empty());
  // Every view call came through the loop, so on this thread.
  for (std::thread::id id : view.threads)
    EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(view.calls.back(), std::string("operation ") + kStatusDone);
  EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "position 100"), view.calls.end());
}

TEST(export_Worker, SameProjectTwiceGivesIdenticalFiles) {
  test::TempDir folder;
  std::filesystem::create_directories(folder.path() / "src");
  std::string xml = NumberingProject();
  // Every /s/ prefix becomes the temporary source folder.
  for (std::size_t at; (at = xml.find("/s/")) != std::string::npos;)
    xml.replace(at, 3, (folder.path() / "src/").string());
  MemoryFileSystem names;
  AddNumberingSources(names);
  for (const auto& [name, bytes] : names.Sources)
    test::WriteFileBytes(folder.path() / ("src/" + name.substr(3)), bytes);
  pugi::xml_document document = test::ProjectFromXml(xml);

  auto exportInto = [&](const std::string& dest) {
    std::filesystem::create_directories(folder.path() / dest);
    // No trailing slash on the destination this time, and TotalBytes 830 as the scan gives.
    return test::RunExport(SystemFileSystem(), document, 830, (folder.path() / dest).string()).code;
  };
  ASSERT_EQ(exportInto("one"), kExportOk);
  ASSERT_EQ(exportInto("two"), kExportOk);
  // The third run lands over the second's files, so the comparison also covers writing over an
  // earlier export.
  ASSERT_EQ(exportInto("two"), kExportOk); // over the earlier export

  std::size_t compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path() / "one")) {
    if (!entry.is_regular_file())
      continue;
    const auto relative = entry.path().lexically_relative(folder.path() / "one");
    EXPECT_EQ(test::ReadFileBytes(entry.path()), test::ReadFileBytes(folder.path() / "two" / relative))
        << relative;
    ++compared;
  }
  // Six copies: two shared, three forward, and reverse c; reverse a reuses a forward copy.
  EXPECT_EQ(compared, 9u); // the list, two direction files, six copies
}

TEST(export_Worker, SmallerExportOverAnEarlierOneRemovesItsOtherRoutesOnly) {
  MemoryFileSystem files;
  files.Sources = {{"/s/a.mp3", "a"}, {"/s/b.mp3", "b"}};
  // Builds a project of the given number of routes, each with that many one-file stations
  // alternating a.mp3 and b.mp3.
  auto project = [](int routes, int copies) {
    std::string text;
    for (int i = 0; i < routes; ++i) {
      std::string stations;
      for (int c = 0; c < copies; ++c)
        stations += xml::Station("S", {xml::File(c % 2 ? "/s/b.mp3" : "/s/a.mp3")});
      text += "<Route><Name>R</Name><NumRoute>1</NumRoute><StationsForward>" + stations +
              "</StationsForward></Route>";
    }
    return "<Project>" + text + "</Project>";
  };
  pugi::xml_document five = test::ProjectFromXml(project(5, 3));
  ASSERT_EQ(test::RunExport(files, five).code, kExportOk);
  files.Files["/dest/notes.txt"] = "mine";
  files.Files["/dest/rt003fl/mine.mp3"] = "mine";
  pugi::xml_document two = test::ProjectFromXml(project(2, 1));
  // Two one-copy routes over five three-copy ones.
  ASSERT_EQ(test::RunExport(files, two).code, kExportOk);

  std::vector<std::string> left;
  for (const auto& [name, bytes] : files.Files)
    left.push_back(name);
  // Expected in sorted order. Routes 2 to 4 and the extra copies of routes 0 and 1 go; notes.txt
  // and rt003fl/mine.mp3 stay, with rt003fl kept as the folder holding mine.mp3.
  EXPECT_EQ(left, (std::vector<std::string>{
                      "/dest/notes.txt", "/dest/rt000f.kxrt", "/dest/rt000fl/afile000.mp3",
                      "/dest/rt000r.kxrt", "/dest/rt001f.kxrt", "/dest/rt001fl/afile000.mp3",
                      "/dest/rt001r.kxrt", "/dest/rt003fl/mine.mp3", "/dest/rtlist.kxrt"}));
  // rt002fl and rt004fl are gone as folders too, having held only route copies.
  EXPECT_EQ(files.Folders,
            (std::set<std::string>{"/dest", "/dest/rt000fl", "/dest/rt001fl", "/dest/rt003fl"}));
}

TEST(export_Worker, FailedRemovalOfAnEarlierRouteGivesCode2) {
  for (test::FileOp op : {test::FileOp::List, test::FileOp::Remove}) {
    MemoryFileSystem files;
    // An earlier direction file gives the clean-up something to list and remove.
    files.Files["/dest/rt001f.kxrt"] = "earlier";
    // The chosen operation is set to fail at index 0, so the clean-up step fails while the routes
    // themselves are written.
    files.FailAt(op, 0);
    // A route with no stations.
    pugi::xml_document document = test::ProjectFromXml(xml::Project({xml::Route("A", "1")}));
    EXPECT_EQ(test::RunExport(files, document).code, kExportWriteFailed);
    EXPECT_TRUE(files.Has("/dest/rt000r.kxrt")); // the export itself is complete
  }
}

} // namespace
} // namespace kx
