#pragma once

#include <functional>
#include <optional>
#include <string>

#include "project/Announcements.h"
#include "project/RouteRecords.h"
#include "ui/DialogButtons.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kx {

class AudioPlayer;
class UserPrompts;

// The announcement dialog: one announcement's MP3 file and the condition on
// which it plays. One dialog serves the whole run; each use prepares it anew.
class TFileEditForm : public TCheckedDialog {
  Q_OBJECT

public:
  explicit TFileEditForm(UserPrompts& prompts, QWidget* parent = nullptr);
  ~TFileEditForm() override;

  // Where errors are shown (the route editor's hint) and where the record
  // goes on acceptance; set by the route editor before each use.
  std::function<void(QWidget* field, const QString& message)> ShowFieldError;
  std::function<void()> HideFieldError;
  // The layout kept in the settings: read at every showing, handed back after
  // every allowed close (the settings write it only when it changed).
  std::function<std::string()> GeometrySource;
  std::function<void(const std::string& text)> StoreGeometry;

  // For a new record: the shared announcements the delay may count from.
  void PrepareAdd(const FileList& shared, bool sharedMode);
  // For an existing record, changed in place on acceptance.
  void PrepareEdit(TSingleFile& record, const FileList& shared, bool sharedMode);

  // The record made or changed by the last acceptance.
  const TSingleFile& Result() const { return result_; }

  void rbPlayOnDelayClick();
  void btnFileNameClick();
  // Plays the chosen file, or stops it.
  void btnPlayFileClick();

protected:
  bool FormCloseQuery(int result) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildWindow();
  void FillSharedFileList(const FileList& shared);
  AnnouncementChoice Choice() const;
  std::string GeometryText() const;
  // Whether the chosen file may be the announcement's: one that is not MPEG
  // audio is refused, a damaged one taken when the user says so.
  bool SoundAccepted(const std::string& path);
  void ShowPlaying();

  UserPrompts& prompts_;
  bool addMode_ = true;
  bool sharedMode_ = false;
  TSingleFile* editedRecord_ = nullptr;
  TSingleFile result_;
  bool shownOnce_ = false;
  std::string openedFile_; // the edited record's file, judged when it was chosen
  AudioPlayer* player_ = nullptr;

  QLineEdit* edFileName_ = nullptr;
  QPushButton* btnPlayFile_ = nullptr;
  QGroupBox* gbSharedFileType_ = nullptr;
  QCheckBox* cbSharedNext_ = nullptr;
  QCheckBox* cbSharedClose_ = nullptr;
  QRadioButton* rbPlayOnDelay_ = nullptr;
  QRadioButton* rbPlayOnInput_ = nullptr;
  QGroupBox* DelayGroup_ = nullptr;
  QRadioButton* delayButtons_[4] = {};
  QComboBox* cbSharedFile_ = nullptr;
  QLineEdit* edPlayDelay_ = nullptr;
  QGroupBox* InputGroup_ = nullptr;
  QComboBox* cbInput_ = nullptr;
  QComboBox* cbInState_ = nullptr;
};

} // namespace kx
