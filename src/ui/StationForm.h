#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "import/PointFiles.h"
#include "project/Announcements.h"
#include "project/RouteRecords.h"
#include "project/StationEditing.h"
#include "project/StationFields.h"

class QButtonGroup;
class QCheckBox;
class QHeaderView;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace kx {

class ErrorHint;
class StationGrid;
class TFileEditForm;
class UserPrompts;

// The point buttons name a PointFileKind (import/PointFiles.h).

// A point picked from a point file: texts as the picker shows them.
struct PickedPoint {
  std::string Latitude;
  std::string Longitude;
  std::string Radius;
};

// The route editor: both directions of stations of one route, each station's
// type and zone, and the route type. Works on a private copy of the route;
// Save hands the changed copy back, Cancel drops it.
class TStationForm : public QDialog {
  Q_OBJECT

public:
  using PointPicker = std::function<std::optional<PickedPoint>(PointFileKind)>;
  using GeometryStore = std::function<void(const std::string& text)>;

  TStationForm(UserPrompts& prompts, QWidget* parent = nullptr);
  ~TStationForm() override;

  // Takes a deep copy of the route and loads its stations.
  void OpenWorkRoute(pugi::xml_node route);
  // Applies a stored layout of ten numbers; anything else is ignored.
  void ApplyGeometry(const std::string& text);
  // The layout of this moment, as the settings keep it.
  std::string GeometryText() const;

  PointPicker PickPoint; // opens the point picker; unset: nothing happens
  // The program's announcement dialog; unset: the editor makes its own.
  TFileEditForm* FileEditForm = nullptr;
  GeometryStore StoreGeometry; // hands a changed layout to the settings at destruction

  // The edited route, valid after a Save.
  pugi::xml_node Route() const { return work_.Route(); }
  TWorkRoute& Work() { return work_; }

  // Checks the current station; on failure shows the error at its field.
  bool CommitStation();
  void StoreStation(int row);
  void ShowStation(int row);
  void FillStationGrid();
  void ShowFieldError(QWidget* field, const QString& message);
  ErrorHint& Hint() { return *hint_; }

  void btnOkClick();
  // Drops every change without a question: the user chose it.
  void btnCancelClick();
  // The close box (and Escape): asks first when the route has changes.
  void reject() override;
  // Whether a Save now would write anything else than the route as opened.
  bool HasChanges();
  void tbAddStationClick() { AddStation(false); }
  void tbCloneStationClick() { AddStation(true); }
  void tbDeleteStationClick();
  void tbStationUpClick() { MoveStation(-1); }
  void tbStationDownClick() { MoveStation(+1); }
  void tbCopyDirectionClick();

  // The announcement list of pages 2 and 3: its rows are the working copy of
  // the current station's announcements or of the shared ones.
  void FillFilesGrid(int station);
  void StoreFileList(int station);
  void AddFileItem(const TSingleFile& record);
  void InsertFileItem(const TSingleFile& record, int position);
  void UpdateFileItem(const TSingleFile& record);
  void RenumberFileItems();
  void tbAddFileClick();
  void tbEditFileClick();
  void tbDeleteFileClick();
  void tbFileMoveUpClick() { MoveFileItem(-1); }
  void tbFileMoveDownClick() { MoveFileItem(+1); }
  const FileList& FileRows() const { return fileRows_; }

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildWindow();
  QWidget* BuildCoordinatesPage();
  void FormShow();
  void ApplyPendingLayout();
  void FixTabOrder();
  void ShowUnshowableNote(const TStation& station);
  TStation PendingStation(int row) const;
  const TStation* CurrentStation() const;
  int CurrentRow() const;
  void ClearStationFields();
  StationFieldTexts FieldTexts() const;
  QLineEdit* FieldOf(StationField field) const;
  bool NameCellBlank() const;
  void AddStation(bool clone);
  void MoveStation(int delta);
  void MakeCurrent(int row);
  void FillStationGridAt(int row);
  void UpdateStationButtons(int row);
  bool StationGridSelectCell(int row, int column);
  bool DirectionPageChanging(int index);
  void DirectionPageChange();
  void PickPointClick(PointFileKind kind);
  void PageControlChange(int page);
  bool AnnouncementPageShowing() const;
  int SelectedFileRow() const;
  void SelectFileRow(int row);
  void lvFilesGridSelectItem();
  void MoveFileItem(int delta);
  void SharedListChanged(const SharedListEdit& edit);
  bool EditFile(TSingleFile& record, bool add);
  TFileEditForm& Dialog();

  UserPrompts& prompts_;
  TWorkRoute work_;
  StationEditing stations_{work_};
  bool shown_ = false;
  std::optional<std::string> appliedGeometry_;
  // Stored widths waiting for the window to be laid out: right panel first.
  std::optional<int> pendingRightWidth_;
  // Stretched columns take what room there is; the layout keeps the widths
  // they were given, so that a stored layout comes back unchanged.
  int stationNameWidth_ = 150;
  int fileColumnWidths_[3] = {30, 230, 70};
  std::optional<RouteRecords> opened_;
  QPushButton* btnOk_ = nullptr;
  QPushButton* btnCancel_ = nullptr;

  QToolButton* tbAddStation_ = nullptr;
  QToolButton* tbCloneStation_ = nullptr;
  QToolButton* tbCopyDirection_ = nullptr;
  QToolButton* tbEditStation_ = nullptr;
  QToolButton* tbDeleteStation_ = nullptr;
  QToolButton* tbStationUp_ = nullptr;
  QToolButton* tbStationDown_ = nullptr;
  QRadioButton* rbClassicRoute_ = nullptr;
  QRadioButton* rbRingRoute_ = nullptr;
  QCheckBox* cbRouteControl_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QTabWidget* DirectionPage_ = nullptr;
  QWidget* directionTabs_[2] = {};
  StationGrid* StationGrid_ = nullptr;
  QTabWidget* PageControl_ = nullptr;
  QButtonGroup* StationType_ = nullptr;
  QLineEdit* edLatFwd_ = nullptr;
  QLineEdit* edLonFwd_ = nullptr;
  QLineEdit* edRadiusFwd_ = nullptr;
  QLineEdit* edAzimutFwd_ = nullptr;
  QLineEdit* edDeltaAzFwd_ = nullptr;
  QTreeWidget* lvFilesGrid_ = nullptr;
  QWidget* lvFilesToolBar_ = nullptr;
  QToolButton* tbAddFile_ = nullptr;
  QToolButton* tbEditFile_ = nullptr;
  QToolButton* tbDeleteFile_ = nullptr;
  QToolButton* tbFileMoveUp_ = nullptr;
  QToolButton* tbFileMoveDown_ = nullptr;
  FileList fileRows_;
  int shownPage_ = 0;
  std::unique_ptr<TFileEditForm> ownDialog_;
  ErrorHint* hint_ = nullptr;
};

} // namespace kx
