#pragma once

// The export worker: writes the device files of a project into a destination
// folder and copies every announcement to its numbered place, on a thread of
// its own.
//
// Start-up contract (the consumer's thread does all of this):
//   1. construct it (it is created suspended);
//   2. set Document, TotalBytes (the scan's TotalSize), DestDir, and bind
//      View, Synchronize and OnTerminate;
//   3. Start(): takes a private deep copy of the document (or the shared
//      Snapshot, when one is set) and starts the thread.
// While it runs, every progress report is handed to Synchronize, which must
// run it in the consumer's thread and return once it has run (the worker
// waits). When the body has returned, the worker's thread calls OnTerminate,
// which should hand control to the consumer's thread without waiting for it;
// ResultCode() is final by then. The consumer owns the object: destroying it
// waits for the thread, so never destroy it from inside OnTerminate when
// OnTerminate runs on the worker's thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>

#include <pugixml.hpp>

#include "export/BlockBuffer.h"
#include "export/ExportFileSystem.h"
#include "export/ExportProgress.h"
#include "export/FileRecord.h"

namespace kx {

class TExportThread {
public:
  explicit TExportThread(ExportFileSystem& files = SystemFileSystem());
  ~TExportThread();
  TExportThread(const TExportThread&) = delete;
  TExportThread& operator=(const TExportThread&) = delete;

  // --- Set before Start ---
  const pugi::xml_document* Document = nullptr; // not owned; copied by Start
  std::uint64_t TotalBytes = 0;                  // denominator of the progress; may be 0
  std::string DestDir;                           // the destination folder
  ProgressView* View = nullptr;                  // written by ReportProgress; may be null
  ProgressClock* Clock = &ProgramProgressClock();
  std::function<std::uint32_t()> Tick = TickCount;
  // A snapshot several workers read at once, used instead of a copy of
  // Document. The worker only ever reads it.
  std::shared_ptr<const pugi::xml_document> Snapshot;
  // Runs the given call in the consumer's thread and waits for it. Unset: the
  // call runs at once in the worker's thread.
  std::function<void(const std::function<void()>&)> Synchronize;
  // Called on the worker's thread after the body has returned.
  std::function<void()> OnTerminate;

  // Takes the document's copy and starts the thread. Runs once.
  void Start();
  // Waits until the thread has ended (after OnTerminate).
  void WaitFor();

  // The thread body; public so that a test can run it in its own thread.
  // Takes the document's copy itself when Start has not.
  void Execute();

  // Shows the worker's progress; runs in the consumer's thread while the
  // worker waits in Synchronize.
  void ReportProgress();

  int ResultCode() const { return resultCode_.load(); }
  std::uint32_t StartTick() const { return startTick_; }
  std::uint64_t DoneBytes() const { return doneBytes_; }
  const std::string& CurrentOperation() const { return currentOperation_; }

  // The copies of the current route (emptied at every route and at the end).
  CopyList SharedCopies;
  CopyList StationCopies;

private:
  void TakeSnapshot();
  void Run();
  void GuardSources();
  const std::string& ReadPath(const std::string& source) const;
  std::unique_ptr<ByteSink> Create(const std::string& name);
  void OneRoute(std::size_t position, pugi::xml_node route);
  void WriteDirection(std::size_t position, pugi::xml_node route, bool forward);
  void AddAnnouncement(pugi::xml_node file, bool shared, bool forward);
  void NewCopy(const std::string& source, bool shared, std::uint16_t flagWord,
               std::uint16_t delay, CopyList* list);
  void AddSourceSize(const std::string& source);
  void WriteBlock(ByteSink& sink);
  void CloseFile(std::unique_ptr<ByteSink>& file);
  void Finish(int code);
  void Report();
  void SetOperation(std::string text) { currentOperation_ = std::move(text); }

  // The status lines' texts in the session's language, looked up once per
  // export: a line is shown for every file copied.
  struct StatusTexts {
    std::string creatingList;
    std::string creatingRoute;
    std::string copying;
    std::string done;
    std::string failed;
  };

  ExportFileSystem& files_;
  std::shared_ptr<const pugi::xml_document> snapshot_;
  bool haveSnapshot_ = false;
  std::thread thread_;

  std::uint32_t startTick_ = 0;
  std::uint64_t doneBytes_ = 0;
  std::atomic<int> resultCode_{0};
  std::string currentOperation_;
  StatusTexts status_;

  // Per-run state.
  std::string dest_;
  std::string folder_;
  std::string routeName_; // Windows-1251
  std::uint32_t fileCounter_ = 0;
  std::unique_ptr<ByteSink> listFile_;
  std::unique_ptr<ByteSink> directionFile_;
  BlockBuffer buffer_;
  std::unique_ptr<ExportDestination> destination_;
  // Sources that this export would overwrite or replace, read from a stash instead.
  std::map<std::string, std::string> stashed_;
  // The size of each source as first read, for the progress of its later uses.
  std::unordered_map<std::string, std::uint64_t> sourceSizes_;
  // What the clean-up after the export leaves: everything written, and the
  // device names the project reads its announcements from (lower case).
  std::set<std::string> keep_;
};

} // namespace kx
