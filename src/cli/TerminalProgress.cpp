/*
 * Draws one progress line on standard error for every disk of an export. Each disk's DiskView
 * receives the exporter's calls and stores them under the owner's single mutex, and Draw shows the
 * unfinished disk with the lowest percent. DiskDone marks a disk finished, so the line moves on to
 * the next disk behind, and Finish ends the line after the last draw.
 */
#include "cli/TerminalProgress.h"

#include <cstdio>

#include "text/Translation.h"

namespace kx::cli {

class TerminalProgress::DiskView : public ProgressView {
public:
  DiskView(TerminalProgress& owner, std::string dest) : dest(std::move(dest)), owner_(owner) {}

  // Only stores the percent; the line is redrawn on the next text update or DiskDone.
  void SetProgressPosition(int value) override {
    const std::lock_guard<std::mutex> hold(owner_.lock_);
    percent = value;
  }
  void SetCurrentOperation(const std::string& text) override { Set(operation, text); }
  void SetTimeElapsed(const std::string& text) override { Set(elapsed, text); }
  void SetTimeRemained(const std::string& text) override { Set(remained, text); }

  const std::string dest;
  int percent = 0;
  bool done = false;
  std::string operation;
  std::string elapsed = Tr(KX_TEXT("kx::Core", "0 мин, 0 сек"));
  std::string remained = "---";

private:
  // Every text setter redraws while still holding the lock, so Draw reads all disks' fields with
  // no other thread changing them.
  void Set(std::string& field, const std::string& text) {
    const std::lock_guard<std::mutex> hold(owner_.lock_);
    field = text;
    owner_.Draw();
  }

  TerminalProgress& owner_;
};

TerminalProgress::TerminalProgress(const std::vector<std::string>& destinations) {
  for (const std::string& dest : destinations)
    disks_.push_back(std::make_unique<DiskView>(*this, dest));
}

TerminalProgress::~TerminalProgress() = default;

ProgressView* TerminalProgress::View(std::size_t disk) {
  return disks_.at(disk).get();
}

void TerminalProgress::DiskDone(std::size_t disk) {
  const std::lock_guard<std::mutex> hold(lock_);
  disks_.at(disk)->done = true;
  Draw();
}

void TerminalProgress::Finish() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (drawn_)
    std::fputc('\n', stderr);
  drawn_ = false;
}

namespace {

// At most `limit` characters of UTF-8 text, so the line never wraps.
std::string Shortened(const std::string& text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Counts only bytes that start a character, not 10xxxxxx ones. The first character past the
    // limit cuts the text before it: with limit 50, the 51st character's lead byte ends the kept
    // text and "…" is added.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > limit)
      return text.substr(0, i) + "…";
  }
  return text;
}

} // namespace

void TerminalProgress::Draw() {
  const DiskView* behind = nullptr;
  for (const auto& disk : disks_)
    if (!disk->done && (!behind || disk->percent < behind->percent))
      behind = disk.get();
  if (!behind)
    return; // the last state stays on the line
  constexpr int kWidth = 30;
  // Integer division: 37 percent gives 37*30/100 = 11 '#' and 19 '.'.
  const int filled = behind->percent * kWidth / 100;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kWidth - filled), '.');
  const std::string what =
      disks_.size() > 1 ? behind->dest + ": " + behind->operation : behind->operation;
  // \r returns to the start of the line and \033[K erases what a longer earlier line left there.
  std::fprintf(stderr, "\r\033[K[%s] %3d%%  %s / %s  %s", bar.c_str(), behind->percent,
               behind->elapsed.c_str(), behind->remained.c_str(), Shortened(what, 50).c_str());
  std::fflush(stderr);
  drawn_ = true;
}

} // namespace kx::cli
