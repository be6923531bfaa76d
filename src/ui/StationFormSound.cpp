// The route editor's sound: lengths and marks in the announcement lists, the
// play button of the lists (and Space), and the station's timeline on page
// "Объявления". Everything plays through one player, which stops when the
// window is hidden.
#include "ui/StationForm.h"

#include <QBoxLayout>
#include <QTabWidget>

#include "ui/AnnouncementSounds.h"
#include "ui/AnnouncementsPane.h"
#include "ui/AudioPlayer.h"
#include "ui/RouteListModels.h"
#include "ui/TimelineStrip.h"

namespace kx {

void TStationForm::BuildSound() {
  sounds_ = new AnnouncementSounds(this);
  filesPane_->Model()->SetSounds(sounds_);
  player_ = NewAudioPlayer(this);
  timeline_ = new TimelineStrip(PageControl_->widget(2));
  PageControl_->widget(2)->layout()->addWidget(timeline_);

  connect(filesPane_, &AnnouncementsPane::PlayToggled, this, &TStationForm::PlayFileToggled);
  connect(timeline_, &TimelineStrip::PlayRequested, this, &TStationForm::PlayStation);
  connect(timeline_, &TimelineStrip::StopRequested, player_, &AudioPlayer::Stop);
  connect(player_, &AudioPlayer::Started, this, &TStationForm::PlayerChanged);
  connect(player_, &AudioPlayer::Stopped, this, &TStationForm::PlayerChanged);
  connect(sounds_, &AnnouncementSounds::Judged, timeline_, &TimelineStrip::Refresh);
  // Any change of the shown list is a change of the timeline; so is one of
  // the shared list, which is shown on its own page.
  AnnouncementListModel* model = filesPane_->Model();
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model, signal, this, &TStationForm::UpdateTimeline);
  connect(model, &QAbstractItemModel::rowsMoved, this, &TStationForm::UpdateTimeline);
  connect(model, &QAbstractItemModel::modelReset, this, &TStationForm::UpdateTimeline);
  // An edited row, or lengths coming in: a station's list is short.
  connect(model, &QAbstractItemModel::dataChanged, this, [this] { UpdateTimeline(); });
}

void TStationForm::SoundShow() {
  sounds_->Clear(); // the files may have changed since the last showing
  const bool available = player_->Available();
  filesPane_->SetPlayAvailable(available, player_->UnavailableText());
  timeline_->SetPlayEnabled(available, available ? QString() : player_->UnavailableText());
}

void TStationForm::UpdateTimeline() {
  if (!timeline_)
    return;
  const int station = CurrentRow();
  std::vector<TSingleFile> files;
  if (station >= 0 && station < stations_.Count()) {
    if (const FileList* list = lists_.Files(FileListRef::OfStation(stations_.Shown, station)))
      files = *list;
  }
  std::vector<TSingleFile> shared;
  if (const FileList* list = lists_.Files(FileListRef::SharedList()))
    shared = *list;
  timeline_->SetStation(std::move(files), std::move(shared),
                        [this](const std::string& path) -> std::optional<double> {
                          const Mp3Facts* facts = sounds_->Find(path);
                          if (!facts || facts->verdict == Mp3Facts::Verdict::NotMpeg)
                            return std::nullopt;
                          return facts->seconds;
                        });
}

void TStationForm::PlayFileToggled() {
  if (player_->Playing()) {
    player_->Stop();
    return;
  }
  const int row = filesPane_->SelectedRow();
  if (row < 0 || row >= files_.Count())
    return;
  timelinePlaying_ = false;
  player_->Play({PlayCue{files_.Files()[static_cast<std::size_t>(row)].FileName, 0.0}});
}

void TStationForm::PlayStation(PlayProgram program) {
  timelinePlaying_ = true;
  player_->Play(std::move(program));
}

void TStationForm::PlayerChanged() {
  const bool playing = player_->Playing();
  filesPane_->SetPlaying(playing && !timelinePlaying_);
  timeline_->SetPlaying(playing && timelinePlaying_);
}

void TStationForm::hideEvent(QHideEvent* event) {
  player_->Stop();
  QDialog::hideEvent(event);
}

} // namespace kx
