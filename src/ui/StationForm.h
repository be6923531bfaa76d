#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "project/AnnouncementEditing.h"
#include "project/Announcements.h"
#include "project/EditHistory.h"
#include "project/RouteRecords.h"
#include "project/StationEditing.h"
#include "project/StationFields.h"
#include "audio/PlayProgram.h"
#include "geo/GeoPoint.h"
#include "ui/EditorStart.h"
#include "ui/StationFieldsPane.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTreeView;

namespace kx {

class AnnouncementSounds;
class AnnouncementsPane;
class AudioPlayer;
class ErrorHint;
class MapPane;
struct MapStation;
class TileLayer;
class StationGrid;
class StationsPane;
class TFileEditForm;
class TimelineStrip;
class UndoActions;
class UserPrompts;

// The route editor: both directions of stations of one route, each station's
// type and zone, its announcements and the route's shared ones, and the route
// type. Works on a private copy of the route; every change is an edit of its
// own history, which ends with the window. Save hands the changed copy back,
// Cancel drops it.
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
  GeometryStore StoreMapGeometry; // the same for the map's height under the stations

  // The map's height under the station list, as the settings keep it: one number.
  void ApplyMapLayout(const std::string& text);
  std::string MapLayoutText() const;
  // The program's map tiles; without them the map is a schematic.
  void SetTiles(TileLayer* tiles);
  // Opens on this station instead of the first forward one.
  void StartAt(Direction dir, int row) { StartAt(EditorStart{dir, row}); }
  // The same, on a page and an announcement of it.
  void StartAt(const EditorStart& start) { startAt_ = start; }
  MapPane& Map() { return *mapPane_; }
  // Makes a station current, committing the shown one first; false when the
  // shown one fails its check.
  bool SelectStation(Direction dir, int row);
  // Puts a place from the map into the current station, as one step.
  bool PlaceCurrent(GeoPoint at);

  // The edited route, valid after a Save.
  pugi::xml_node Route() const { return work_.Route(); }
  TWorkRoute& Work() { return work_; }
  EditHistory& History() { return history_; }

  // Checks the current station; on failure shows the error at its field.
  bool CommitStation();
  // Stores the fields (not the name: the list stores that as it is typed).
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
  // One step back or forward in the route's history; a station whose fields
  // hold changes is committed first.
  void Undo() { PerformUndo(true); }
  void Redo() { PerformUndo(false); }

  // The announcement list of pages 2 and 3, over the current station's
  // announcements or the shared ones.
  void FillFilesGrid(int station);
  void AddFileItem(const TSingleFile& record);
  void UpdateFileItem(const TSingleFile& record);
  void tbAddFileClick();
  void tbEditFileClick();
  void tbDeleteFileClick();
  void tbFileMoveUpClick() { MoveFileItem(-1); }
  void tbFileMoveDownClick() { MoveFileItem(+1); }
  // The records of the list shown on page 2 or 3.
  const FileList& FileRows() const { return files_.Files(); }

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildWindow();
  QWidget* BuildRouteSettings();
  void Connect();
  void FormShow();
  void ApplyPendingLayout();
  void FixTabOrder();
  void ShowUnshowableNote(const TStation& station);
  TStation PendingStation(int row) const;
  const TStation* CurrentStation() const;
  int CurrentRow() const;
  void ClearStationFields();
  bool NameCellBlank() const;
  void AddStation(bool clone);
  void MoveStation(int delta);
  void MakeCurrent(int row);
  void FillStationGridAt(int row);
  bool StationGridSelectCell(int row, int column);
  bool DirectionPageChanging(int index);
  void DirectionPageChange();
  void PickPointClick(PointFileKind kind);
  void PageControlChange(int page);
  bool AnnouncementPageShowing() const;
  std::optional<FileListRef> ListOfPage(int station) const;
  void MoveFileItem(int delta);
  bool EditFile(TSingleFile& record, bool add);
  TFileEditForm& Dialog();
  void PerformUndo(bool undo);
  void ShowTouched();
  void ShowRouteType();
  // Sound: the lists' lengths and marks, playing, the station's timeline.
  void BuildSound();
  void SoundShow();
  void UpdateTimeline();
  void PlayFileToggled();
  void PlayStation(PlayProgram program);
  void PlayerChanged();
  class MapRefresh;
  QWidget* BuildMap(QWidget* stations);
  void ApplyPendingMapLayout();
  void StoreMapLayout();
  void RefreshMap();
  // Highlights the shown direction's station `row` (centred when asked).
  void ShowOnMap(int row, bool centre);
  const MapStation* MapStationOf(int id) const;
  void MapStationDragged(int id, GeoPoint to);
  void MapAzimuthDragged(int id, int azimuth);

  UserPrompts& prompts_;
  TWorkRoute work_;
  RouteLists lists_{work_};
  EditHistory history_;
  RouteChanges changes_{lists_, history_};
  StationEditing stations_{changes_};
  AnnouncementEditing files_{changes_};
  bool shown_ = false;
  std::optional<std::string> appliedGeometry_;
  // Stored widths waiting for the window to be laid out: right panel first.
  std::optional<int> pendingRightWidth_;
  // Stretched columns take what room there is; the layout keeps the widths
  // they were given, so that a stored layout comes back unchanged.
  int stationNameWidth_ = 150;
  int fileColumnWidths_[3] = {30, 230, 70};
  std::optional<RouteRecords> opened_;

  StationsPane* stationsPane_ = nullptr;
  StationFieldsPane* fieldsPane_ = nullptr;
  AnnouncementsPane* filesPane_ = nullptr;
  UndoActions* undoActions_ = nullptr;
  QPushButton* btnOk_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QRadioButton* rbClassicRoute_ = nullptr;
  QRadioButton* rbRingRoute_ = nullptr;
  QCheckBox* cbRouteControl_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QTabWidget* DirectionPage_ = nullptr;
  StationGrid* StationGrid_ = nullptr;
  QTabWidget* PageControl_ = nullptr;
  QTreeView* lvFilesGrid_ = nullptr;
  int shownPage_ = 0;
  std::unique_ptr<TFileEditForm> ownDialog_;
  ErrorHint* hint_ = nullptr;
  QSplitter* leftSplitter_ = nullptr;
  MapPane* mapPane_ = nullptr;
  std::unique_ptr<ListObserver> mapRefresh_; // a MapRefresh
  std::optional<int> pendingMapHeight_;
  std::string appliedMapLayout_;
  std::optional<EditorStart> startAt_;
  bool selectingOnMap_ = false;
  Direction mapOnTop_ = Direction::Forward; // whose stations the map draws last
  AnnouncementSounds* sounds_ = nullptr;
  AudioPlayer* player_ = nullptr;
  TimelineStrip* timeline_ = nullptr;
  bool timelinePlaying_ = false; // what plays is the station, not a list's file
};

} // namespace kx
