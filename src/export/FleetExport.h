#pragma once

// One export to several disks at once: a fleet's sticks written in one pass.
// Every disk gets a worker of its own with its own files, all reading one
// private snapshot of the project, so that a slow or failing stick holds no
// other back. After a disk's export, when asked, the disk is read back past
// the page cache and compared with what the export wrote; a difference turns
// that disk's result into a failure.
//
// Contract (the consumer's thread does all of this):
//   1. construct it;
//   2. set Document, TotalBytes, Destinations, Verify, Views (one per
//      destination, or empty), Synchronize, OnDiskDone and OnAllDone;
//   3. Start(): takes the snapshot and starts one worker per destination.
// Reports and callbacks follow TExportThread's rules: Synchronize runs a call
// in the consumer's thread and waits for it; OnDiskDone(i) and OnAllDone run
// on a worker's thread and should only hand control over, without waiting.
// Destroying the object waits for every worker.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "export/ExportFileSystem.h"
#include "export/ExportProgress.h"
#include "export/ExportResult.h"

namespace kx {

// The result of one disk.
struct DiskOutcome {
  std::string Dest;
  // The worker's code (kExportOk … kExportProjectError), or kExportVerifyFailed
  // when the export ended well but the disk does not read back as written.
  int Code = kExportOk;
  bool Verified = false;                // read back and found equal
  std::vector<std::string> Differences; // the check's lines, in the session's language
};

class FleetExport {
public:
  explicit FleetExport(ExportFileSystem& files = SystemFileSystem());
  ~FleetExport();
  FleetExport(const FleetExport&) = delete;
  FleetExport& operator=(const FleetExport&) = delete;

  // --- Set before Start ---
  const pugi::xml_document* Document = nullptr; // not owned; copied by Start
  std::uint64_t TotalBytes = 0;                  // the scan's TotalSize
  std::vector<std::string> Destinations;         // one folder per disk
  bool Verify = true;                            // read every disk back after its export
  std::vector<ProgressView*> Views;              // per destination; empty or null: no reports
  ProgressClock* Clock = nullptr;                // null: one clock of its own per disk
  std::function<void(const std::function<void()>&)> Synchronize;
  std::function<void(std::size_t disk)> OnDiskDone; // the disk's outcome is final
  std::function<void()> OnAllDone;                  // after the last OnDiskDone

  void Start();
  void WaitFor();
  bool Running() const;

  std::size_t DiskCount() const { return Destinations.size(); }
  // Final once OnDiskDone(disk) has been called.
  const DiskOutcome& Outcome(std::size_t disk) const;
  // The highest code of all disks (kExportOk when every disk succeeded).
  int WorstCode() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  ExportFileSystem& files_;
};

} // namespace kx
