#include "export/FleetExport.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "export/ExportResult.h"
#include "export/ExportThread.h"
#include "export/ExportVerifier.h"
#include "text/Translation.h"

namespace kx {

struct FleetExport::Impl {
  explicit Impl(ExportFileSystem& files) : files(files) {}

  void Report(const std::function<void()>& call);
  void ShowOperation(ProgressView* view, const std::string& text);
  void FinishDisk(std::size_t i);
  void DiskDone(std::size_t i);

  struct Disk {
    explicit Disk(ExportFileSystem& files) : worker(files) {}
    TExportThread worker;
    ProgressClock clock;
    ProgressView* view = nullptr;
    DiskOutcome outcome;
  };

  // Taken from the public fields at Start, so that nothing a worker reads
  // can change under it.
  std::function<void(const std::function<void()>&)> synchronize;
  std::function<void(std::size_t)> onDiskDone;
  std::function<void()> onAllDone;
  bool verify = true;

  std::vector<std::unique_ptr<Disk>> disks;
  std::shared_ptr<const pugi::xml_document> snapshot;
  // What every disk must hold, made once by the first disk to need it.
  std::once_flag imageOnce;
  std::optional<ExportImage> image;
  // Without a consumer's thread the reports run on the workers' threads,
  // one at a time, since they may share a view or a clock.
  std::mutex reportLock;
  std::atomic<std::size_t> remaining{0};
  bool started = false;
  ExportFileSystem& files;
};

FleetExport::FleetExport(ExportFileSystem& files)
    : impl_(std::make_unique<Impl>(files)), files_(files) {}

FleetExport::~FleetExport() {
  WaitFor();
}

void FleetExport::Start() {
  Impl& impl = *impl_;
  if (impl.started)
    throw std::logic_error("fleet export started twice");
  impl.started = true;
  impl.synchronize = Synchronize;
  impl.onDiskDone = OnDiskDone;
  impl.onAllDone = OnAllDone;
  impl.verify = Verify;

  auto snapshot = std::make_shared<pugi::xml_document>();
  if (Document)
    snapshot->reset(*Document);
  impl.snapshot = std::move(snapshot);

  const std::size_t count = Destinations.size();
  impl.remaining = count;
  for (std::size_t i = 0; i < count; ++i) {
    auto disk = std::make_unique<Impl::Disk>(files_);
    disk->outcome.Dest = Destinations[i];
    disk->view = i < Views.size() ? Views[i] : nullptr;
    impl.disks.push_back(std::move(disk));
  }
  if (count == 0 && impl.onAllDone)
    impl.onAllDone();

  const auto report = [&impl](const std::function<void()>& call) { impl.Report(call); };
  for (std::size_t i = 0; i < count; ++i) {
    Impl::Disk& disk = *impl.disks[i];
    TExportThread& worker = disk.worker;
    worker.Snapshot = impl.snapshot;
    worker.TotalBytes = TotalBytes;
    worker.DestDir = Destinations[i];
    worker.View = disk.view;
    worker.Clock = Clock ? Clock : &disk.clock;
    worker.Synchronize = report;
    worker.OnTerminate = [&impl, i] { impl.FinishDisk(i); };
    try {
      worker.Start();
    } catch (...) {
      // No thread for this disk: it fails alone, the others go on. Its end
      // is told from here, the consumer's thread, as no other exists.
      disk.outcome.Code = kExportProjectError;
      impl.DiskDone(i);
    }
  }
}

void FleetExport::Impl::Report(const std::function<void()>& call) {
  if (synchronize) {
    synchronize(call);
  } else {
    const std::lock_guard<std::mutex> lock(reportLock);
    call();
  }
}

void FleetExport::Impl::FinishDisk(std::size_t i) {
  Disk& disk = *disks[i];
  DiskOutcome& outcome = disk.outcome;
  outcome.Code = disk.worker.ResultCode();
  if (outcome.Code == kExportOk && verify) {
    try {
      ShowOperation(disk.view, Tr(kStatusVerifying));
      std::call_once(imageOnce, [this] { image = ImageOfExport(*snapshot, files); });
      VerifyResult result = VerifyExport(*image, outcome.Dest);
      outcome.Verified = result.Matches();
      if (!outcome.Verified) {
        outcome.Code = kExportVerifyFailed;
        outcome.Differences = std::move(result.Differences);
      }
    } catch (...) {
      // A check that could not be finished proves nothing.
      outcome.Code = kExportProjectError;
      outcome.Verified = false;
    }
    try {
      ShowOperation(disk.view, Tr(outcome.Verified ? kStatusVerified : kStatusVerifyFailed));
    } catch (...) {
      // The outcome stands whatever the page shows.
    }
  }
  // Every disk ends here, whatever happened, so that the last one always
  // reports the end of all.
  DiskDone(i);
}

void FleetExport::Impl::ShowOperation(ProgressView* view, const std::string& text) {
  if (view)
    Report([view, &text] { view->SetCurrentOperation(text); });
}

void FleetExport::Impl::DiskDone(std::size_t i) {
  if (onDiskDone) {
    try {
      onDiskDone(i);
    } catch (...) {
      // Nothing on this thread could report it; the outcome stands.
    }
  }
  if (remaining.fetch_sub(1) == 1 && onAllDone) {
    try {
      onAllDone();
    } catch (...) {
    }
  }
}

void FleetExport::WaitFor() {
  for (const auto& disk : impl_->disks)
    disk->worker.WaitFor();
}

bool FleetExport::Running() const {
  return impl_->remaining.load() > 0;
}

const DiskOutcome& FleetExport::Outcome(std::size_t disk) const {
  return impl_->disks.at(disk)->outcome;
}

int FleetExport::WorstCode() const {
  int worst = kExportOk;
  for (const auto& disk : impl_->disks)
    worst = std::max(worst, disk->outcome.Code);
  return worst;
}

} // namespace kx
