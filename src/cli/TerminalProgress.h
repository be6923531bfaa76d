#pragma once

// The progress of an export on one terminal line, redrawn in place. With
// several disks the line follows the disk furthest behind, the one everybody
// waits for, and names it.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "export/ExportProgress.h"

namespace kx::cli {

class TerminalProgress {
public:
  explicit TerminalProgress(const std::vector<std::string>& destinations);
  ~TerminalProgress();

  // The view of one disk; its calls may come from any thread.
  ProgressView* View(std::size_t disk);
  // The disk's line is final: the line follows the others from now on.
  void DiskDone(std::size_t disk);
  // Ends the line, so that what follows starts on a line of its own.
  void Finish();

private:
  class DiskView;
  void Draw();

  std::mutex lock_;
  std::vector<std::unique_ptr<DiskView>> disks_;
  bool drawn_ = false;
};

} // namespace kx::cli
