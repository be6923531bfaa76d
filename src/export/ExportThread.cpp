#include "export/ExportThread.h"

#include <stdexcept>

#include "export/DeviceFormat.h"
#include "export/DeviceLimits.h"
#include "export/DeviceNames.h"
#include "export/ExportResult.h"
#include "export/StaleRouteFiles.h"
#include "project/Elements.h"
#include "project/ProjectDocument.h"
#include "text/Codepage.h"

namespace kx {

namespace {

// Stops the run with a result code; caught in Execute.
struct ExportFailure {
  int code;
};

[[noreturn]] void Fail(int code) { throw ExportFailure{code}; }

// The file name after the last folder separator, for the status line.
std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

TExportThread::TExportThread(ExportFileSystem& files) : files_(files) {}

TExportThread::~TExportThread() { WaitFor(); }

void TExportThread::TakeSnapshot() {
  // The consumer may edit or replace its document while we write; we
  // export the project as it was when the export started.
  if (Snapshot) {
    snapshot_ = Snapshot;
  } else {
    auto copy = std::make_shared<pugi::xml_document>();
    if (Document)
      copy->reset(*Document);
    snapshot_ = std::move(copy);
  }
  haveSnapshot_ = true;
}

void TExportThread::Start() {
  if (thread_.joinable() || haveSnapshot_)
    throw std::logic_error("export worker started twice");
  TakeSnapshot();
  thread_ = std::thread([this] {
    Execute();
    if (OnTerminate) {
      try {
        OnTerminate();
      } catch (...) {
        // Nothing on this thread could report it; the result code stands.
      }
    }
  });
}

void TExportThread::WaitFor() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
    thread_.join();
}

void TExportThread::Execute() {
  if (!haveSnapshot_)
    TakeSnapshot();
  status_ = {Tr(kStatusCreatingList), Tr(kStatusCreatingRoute), Tr(kStatusCopying),
             Tr(kStatusDone), Tr(kStatusFailed)};
  try {
    Run();
  } catch (const ExportFailure& failure) {
    Finish(failure.code);
  } catch (...) {
    // Anything unforeseen still ends the export as a failure, never as a success.
    Finish(kExportProjectError);
  }
  snapshot_.reset();
  Snapshot.reset();
}

void TExportThread::Finish(int code) {
  resultCode_ = code;
  SetOperation(status_.failed);
  try {
    Report();
  } catch (...) {
  }
  for (std::unique_ptr<ByteSink>* file : {&directionFile_, &listFile_}) {
    if (*file)
      (*file)->Close();
    file->reset();
  }
  ClearCopies(SharedCopies);
  ClearCopies(StationCopies);
  // What was written stays; make it durable as far as the medium allows.
  if (destination_)
    destination_->Sync();
  destination_.reset();
}

void TExportThread::Report() {
  if (Synchronize)
    Synchronize([this] { ReportProgress(); });
  else
    ReportProgress();
}

void TExportThread::ReportProgress() {
  ProgressState state{startTick_, doneBytes_, TotalBytes, currentOperation_};
  ProgressUpdate update = ComputeProgress(state, Tick ? Tick() : TickCount(), *Clock);
  if (View)
    ShowProgress(update, *View);
}

void TExportThread::Run() {
  startTick_ = Tick ? Tick() : TickCount();
  dest_ = DestDir;
  if (!dest_.empty() && dest_.back() != '/')
    dest_ += '/';
  doneBytes_ = 0;
  SetOperation(status_.creatingList);
  Report();
  ClearCopies(SharedCopies);
  ClearCopies(StationCopies);
  stashed_.clear();
  sourceSizes_.clear();
  keep_.clear();

  // One open folder for the whole run: whatever happens to its path
  // meanwhile, everything lands on the disk that was chosen.
  destination_ = files_.OpenDestination(dest_);
  if (!destination_)
    Fail(kExportCreateFailed);
  GuardSources();
  listFile_ = Create(kRouteListFileName);
  if (!listFile_)
    Fail(kExportCreateFailed);
  buffer_.Clear();
  buffer_.PutBytes(kRouteListHeader);
  WriteBlock(*listFile_);

  std::size_t position = 0;
  for (pugi::xml_node route : Elements(snapshot_->document_element()))
    OneRoute(position++, route);

  CloseFile(listFile_);
  ClearCopies(SharedCopies);
  ClearCopies(StationCopies);
  // The wizard promises that route files already on the disk are removed.
  if (!RemoveStaleRouteFiles(*destination_, keep_))
    Fail(kExportWriteFailed);
  // The user pulls the stick as soon as we say we are done.
  if (!destination_->Sync())
    Fail(kExportWriteFailed);
  destination_.reset();
  SetOperation(status_.done);
  Report();
}

void TExportThread::GuardSources() {
  // A source among the files this export writes would be overwritten before
  // a later announcement reads it: each such file is read from a copy taken
  // before anything is written.
  pugi::xml_node root = snapshot_->document_element();
  std::set<std::string> checked;
  auto guard = [&](pugi::xml_node files) {
    for (pugi::xml_node file : Elements(files)) {
      const std::string source(ChildText(file, tag::FileName));
      if (source.empty() || !checked.insert(source).second)
        continue;
      std::optional<std::string> entry = destination_->DeviceEntryOf(source);
      if (!entry)
        continue;
      keep_.insert(*entry);
      std::optional<std::string> copy = destination_->Stash(source);
      if (!copy)
        Fail(kExportCreateFailed);
      stashed_.emplace(source, *copy);
    }
  };
  for (pugi::xml_node route : Elements(root)) {
    guard(FindChild(FindChild(route, tag::SharedFiles), tag::Files));
    for (const char* direction : {tag::StationsForward, tag::StationsReverse})
      for (pugi::xml_node station : Elements(FindChild(route, direction)))
        guard(FindChild(station, tag::Files));
  }
}

const std::string& TExportThread::ReadPath(const std::string& source) const {
  auto it = stashed_.find(source);
  return it == stashed_.end() ? source : it->second;
}

std::unique_ptr<ByteSink> TExportThread::Create(const std::string& name) {
  keep_.insert(AsciiLower(name));
  return destination_->CreateFile(name);
}

void TExportThread::OneRoute(std::size_t position, pugi::xml_node route) {
  ClearCopies(SharedCopies);
  ClearCopies(StationCopies);
  // A route the format cannot hold is refused before anything of it is written.
  if (position >= kMaxRoutes || !RouteLimitProblems(route, position).empty())
    Fail(kExportProjectError);

  std::string_view nameText = ChildText(route, tag::Name);
  routeName_ = Utf8ToCp1251(nameText);
  const std::string numberField = *RouteNumberField(Utf8ToCp1251(ChildText(route, tag::NumRoute)));
  SetOperation(status_.creatingRoute + Cp1251ToUtf8(numberField) + std::string(nameText));
  Report();

  const std::string listName = RouteListName(position);
  folder_ = RouteFolderName(position);
  keep_.insert(AsciiLower(folder_));
  if (!destination_->MakeFolder(folder_))
    Fail(kExportCreateFailed);

  buffer_.Clear();
  PutRouteListRecord(buffer_, numberField + routeName_, listName);
  WriteBlock(*listFile_);

  fileCounter_ = 0;
  WriteDirection(position, route, true);
  WriteDirection(position, route, false);
}

void TExportThread::WriteDirection(std::size_t position, pugi::xml_node route, bool forward) {
  directionFile_ = Create(DirectionFileName(position, forward ? 'f' : 'r'));
  if (!directionFile_)
    Fail(kExportCreateFailed);

  pugi::xml_node shared = FindChild(FindChild(route, tag::SharedFiles), tag::Files);
  pugi::xml_node stations = FindChild(route, forward ? tag::StationsForward : tag::StationsReverse);

  buffer_.Clear();
  const std::size_t lengthAt = BeginRouteHeader(buffer_, routeName_, ReadRouteType(route),
                                                ReadRouteControl(route), ElementCount(shared));
  for (pugi::xml_node file : Elements(shared))
    AddAnnouncement(file, true, forward);
  EndSharedBlock(buffer_, lengthAt);
  PutStationCount(buffer_, ElementCount(stations));
  WriteBlock(*directionFile_);

  for (pugi::xml_node station : Elements(stations)) {
    pugi::xml_node files = FindChild(station, tag::Files);
    buffer_.Clear();
    const std::size_t start =
        BeginStationRecord(buffer_, Utf8ToCp1251(ChildText(station, tag::Name)),
                           ReadStationFlags(station), ReadStationZone(station), ElementCount(files));
    for (pugi::xml_node file : Elements(files))
      AddAnnouncement(file, false, forward);
    EndStationRecord(buffer_, start);
    WriteBlock(*directionFile_);
  }

  CloseFile(directionFile_);
  Report();
}

void TExportThread::AddAnnouncement(pugi::xml_node file, bool shared, bool forward) {
  const AnnouncementFlags flags = ReadAnnouncementFlags(file);
  const std::uint16_t flagWord = shared ? PackSharedFlags(flags) : PackStationFileFlags(flags);
  const std::uint16_t delay = ReadDelay(file);
  const std::string source(ChildText(file, tag::FileName));

  if (!forward) {
    const std::string found = FindCopy(shared ? SharedCopies : StationCopies, source);
    if (!found.empty()) {
      PutFileRecord(buffer_, flagWord, delay, found);
      // A shared file was counted with the forward file; a station's counts each time.
      if (!shared)
        AddSourceSize(source);
      Report();
      return;
    }
  }

  // Reverse shared copies are not offered for reuse.
  NewCopy(source, shared, flagWord, delay,
          shared ? (forward ? &SharedCopies : nullptr) : &StationCopies);
}

void TExportThread::NewCopy(const std::string& source, bool shared, std::uint16_t flagWord,
                            std::uint16_t delay, CopyList* list) {
  const std::string copyName = CopyFileName(shared, fileCounter_++);
  const std::string devicePath = folder_ + '\\' + copyName;
  PutFileRecord(buffer_, flagWord, delay, devicePath);
  if (list)
    list->push_back({source, devicePath});
  // On disk the device path's folder is a real folder.
  const std::string target = folder_ + '/' + copyName;
  keep_.insert(AsciiLower(target));
  SetOperation(status_.copying + BaseName(source));
  Report();
  if (source.empty() || !destination_->CopyFile(ReadPath(source), target))
    Fail(kExportCreateFailed);
  AddSourceSize(source);
  Report();
}

void TExportThread::AddSourceSize(const std::string& source) {
  auto known = sourceSizes_.find(source);
  if (known == sourceSizes_.end()) {
    std::optional<std::uint64_t> size = files_.ReadableFileSize(ReadPath(source));
    if (!size)
      Fail(kExportWriteFailed);
    known = sourceSizes_.emplace(source, *size).first;
  }
  doneBytes_ += known->second;
}

void TExportThread::WriteBlock(ByteSink& sink) {
  if (sink.Write(buffer_.Data(), buffer_.Size()) != buffer_.Size())
    Fail(kExportWriteFailed);
}

void TExportThread::CloseFile(std::unique_ptr<ByteSink>& file) {
  const bool closed = file->Close();
  file.reset();
  if (!closed)
    Fail(kExportWriteFailed);
}

} // namespace kx
