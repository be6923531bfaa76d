#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/AppSettings.h"
#include "app/WindowLayout.h"
#include "import/MessageSink.h"
#include "import/PointFiles.h"
#include "ui/DialogButtons.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kx {

class UserPrompts;

inline constexpr const char* kMsgChoosePoint = QT_TRANSLATE_NOOP("kx::TGetPointForm", "Выберите точку");
// Radius of a picked row whose radius text is not a number.
inline constexpr std::int32_t kDefaultPickedRadius = 50;

// The point picker: lists the points of a check-point, waypoint, KML (or
// KMZ) or GPX file
// and hands the chosen one's coordinate texts and radius to the route editor.
// It remembers the last file of each kind and reads it again only when the
// list no longer holds its rows. Created once; prepared by an OpenFor*
// call before each modal showing. Its keys come from the settings owner at
// the main window's first show and go back to it at the picker's end.
class TGetPointForm : public TCheckedDialog, private MessageSink {
  Q_OBJECT

public:
  explicit TGetPointForm(UserPrompts& prompts, QWidget* parent = nullptr);
  ~TGetPointForm() override;

  void OpenFor(PointFileKind kind);
  void OpenForCheckPoints() { OpenFor(PointFileKind::CheckPoint); }
  void OpenForWaypoints() { OpenFor(PointFileKind::Waypoint); }
  void OpenForKml() { OpenFor(PointFileKind::Kml); }
  void OpenForGpx() { OpenFor(PointFileKind::Gpx); }

  // The chosen row's values; meaningful only after the picker closed with OK.
  const std::string& SelectedLatitude() const { return selectedLatitude_; }
  const std::string& SelectedLongitude() const { return selectedLongitude_; }
  std::int32_t SelectedRadius() const { return selectedRadius_; }

  // The layout text and the remembered files, as the settings hold them.
  void LoadPickerSettings(PickerSettings keys);
  // Hands the keys, changed or not, to StoreSettings; a picker whose keys
  // were never loaded has none of its own to hand.
  void SavePickerSettings();
  // Where the keys go at the picker's end: the settings owner.
  std::function<void(const PickerSettings&)> StoreSettings;

  std::optional<PointFileKind> Mode() const { return mode_; }
  const std::string& LastChpFile() const { return keys_.LastChpFile; }
  const std::string& LastWptFile() const { return keys_.LastWptFile; }
  const std::string& LastKmlFile() const { return keys_.LastKmlFile; }
  const std::string& LastGpxFile() const { return keys_.LastGpxFile; }
  const std::string& LayoutText() const { return keys_.Layout; }

  void ClearPoints();
  void btnOpenClick();
  // Acts even while the button is disabled: the check of the choice speaks then.
  void btnOkClick() { accept(); }
  void lvPointsDblClick() { btnOkClick(); }

protected:
  // Every way of closing passes here; OK without a chosen row is refused.
  bool FormCloseQuery(int result) override;
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildWindow();
  // Empties the list and reads the file of that kind into it.
  bool LoadFile(PointFileKind kind, const std::string& fileName);
  void UpdateOkButton();
  void ApplyGeometry();
  std::vector<int> CurrentLayout() const;
  bool FormKeyPress(int key);
  std::string& LastFile(PointFileKind kind);
  bool& Loaded(PointFileKind kind);

  // MessageSink: the readers' complaints become error boxes over this window.
  void ShowMessage(const std::string& title, const std::string& text) override;
  // Names the file that gave no rows, and why, above the list.
  void ShowLoadFailure(const std::string& fileName, const std::string& reason);

  UserPrompts& prompts_;
  bool settingsRead_ = false;
  PickerSettings keys_;
  std::optional<PointFileKind> mode_;
  std::array<bool, 5> loaded_{}; // by PointFileKind
  WindowLayout rememberedLayout_{7};
  std::string selectedLatitude_;
  std::string selectedLongitude_;
  std::int32_t selectedRadius_ = 0;

  QLabel* Label1_ = nullptr;
  QLineEdit* edFile_ = nullptr;
  QLabel* lblFileError_ = nullptr;
  QPushButton* btnOpen_ = nullptr;
  QTreeWidget* lvPoints_ = nullptr;
  QPushButton* btnOk_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

} // namespace kx
