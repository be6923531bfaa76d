#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "import/MessageSink.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kx {

class UserPrompts;

inline constexpr const char* kKeyGetPointForm = "GetPointForm";
inline constexpr const char* kKeyLastChpFile = "LastChpFile";
inline constexpr const char* kKeyLastWptFile = "LastWptFile";
inline constexpr const char* kKeyLastKmlFile = "LastKmlFile";
inline constexpr const char* kMsgChoosePoint = "Выберите точку";
// Radius of a picked row whose radius text is not a number.
inline constexpr std::int32_t kDefaultPickedRadius = 50;

// The kinds of point file, in the order the settings and the buttons know them.
enum class PickerMode { None = 0, CheckPoints = 1, Waypoints = 2, Kml = 3 };

// The point picker: lists the points of a check-point, waypoint or KML file
// and hands the chosen one's coordinate texts and radius to the route editor.
// It remembers the last file of each kind and reads it again only when the
// list no longer holds its rows. Created once; prepared by an OpenFor*
// call before each modal showing.
class TGetPointForm : public QDialog, private MessageSink {
  Q_OBJECT

public:
  TGetPointForm(UserPrompts& prompts, std::string settingsPath, QWidget* parent = nullptr);
  ~TGetPointForm() override;

  void OpenForCheckPoints() { OpenFor(PickerMode::CheckPoints); }
  void OpenForWaypoints() { OpenFor(PickerMode::Waypoints); }
  void OpenForKml() { OpenFor(PickerMode::Kml); }

  // The chosen row's values; meaningful only after the picker closed with OK.
  const std::string& SelectedLatitude() const { return selectedLatitude_; }
  const std::string& SelectedLongitude() const { return selectedLongitude_; }
  std::int32_t SelectedRadius() const { return selectedRadius_; }

  // The layout text and the remembered files from the settings file.
  void LoadPickerSettings();
  // Writes the layout text and the three remembered files, changed or not.
  void SavePickerSettings();

  PickerMode Mode() const { return mode_; }
  const std::string& LastChpFile() const { return lastFiles_[0]; }
  const std::string& LastWptFile() const { return lastFiles_[1]; }
  const std::string& LastKmlFile() const { return lastFiles_[2]; }
  const std::string& LayoutText() const { return layoutText_; }

  void ClearPoints();
  void btnOpenClick();
  // Acts even while the button is disabled: the check of the choice speaks then.
  void btnOkClick() { accept(); }
  void lvPointsDblClick() { btnOkClick(); }

  // Every way of closing passes here; OK without a chosen row is refused.
  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildWindow();
  void OpenFor(PickerMode mode);
  // Empties the list and reads the file of that kind into it.
  bool LoadFile(PickerMode mode, const std::string& fileName);
  void UpdateOkButton();
  void FormShow();
  void ApplyGeometry();
  bool FormCloseQuery(int result);
  std::array<int, 7> CurrentLayout() const;
  bool FormKeyPress(int key);
  std::string& LastFile(PickerMode mode);
  bool& Loaded(PickerMode mode);

  // MessageSink: the readers' complaints become error boxes over this window.
  void ShowMessage(const std::string& title, const std::string& text) override;
  // Names the file that gave no rows, and why, above the list.
  void ShowLoadFailure(PickerMode mode, const std::string& fileName);

  UserPrompts& prompts_;
  std::string settingsPath_;
  bool settingsRead_ = false;
  PickerMode mode_ = PickerMode::None;
  std::array<std::string, 3> lastFiles_; // check points, waypoints, KML
  std::array<bool, 3> loaded_{};
  std::string layoutText_;
  std::array<int, 7> rememberedLayout_{};
  std::string selectedLatitude_;
  std::string selectedLongitude_;
  std::int32_t selectedRadius_ = 0;
  std::string lastReaderMessage_; // of the load under way

  QLabel* Label1_ = nullptr;
  QLineEdit* edFile_ = nullptr;
  QLabel* lblFileError_ = nullptr;
  QPushButton* btnOpen_ = nullptr;
  QTreeWidget* lvPoints_ = nullptr;
  QPushButton* btnOk_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

} // namespace kx
