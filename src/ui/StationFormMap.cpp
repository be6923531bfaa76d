// The route editor's map: both directions of the working route under the
// station list. A marker clicked selects its station; a marker dropped, a
// sector tip turned or a click after "Указать на карте" goes into the
// station's fields and is stored as one step, through the same check as
// anything typed there.
#include "ui/StationForm.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTimer>

#include "app/WindowLayout.h"
#include "geo/GeoPoint.h"
#include "ui/MapContents.h"
#include "ui/MapPane.h"
#include "ui/MapView.h"
#include "ui/QtText.h"
#include "ui/StationGrid.h"
#include "ui/StationsPane.h"

namespace kx {

namespace {

constexpr int kMapMinHeight = 120;

} // namespace

// Redraws the map after every change of a station list.
class TStationForm::MapRefresh : public ListObserver {
public:
  explicit MapRefresh(TStationForm& form) : form_(form) {}
  void After(const ListChange& change) override {
    if (!change.Files)
      form_.RefreshMap();
  }

private:
  TStationForm& form_;
};

QWidget* TStationForm::BuildMap(QWidget* stations) {
  leftSplitter_ = new QSplitter(Qt::Vertical, this);
  leftSplitter_->setObjectName(QStringLiteral("StationMapSplitter"));
  leftSplitter_->addWidget(stations);
  mapPane_ = new MapPane(false, leftSplitter_);
  mapPane_->setObjectName(QStringLiteral("RouteMap"));
  mapPane_->setMinimumHeight(kMapMinHeight);
  leftSplitter_->addWidget(mapPane_);
  leftSplitter_->setStretchFactor(0, 2);
  leftSplitter_->setStretchFactor(1, 3);
  MapView& map = mapPane_->View();
  map.SetEditable(true);
  mapRefresh_ = std::make_unique<MapRefresh>(*this);
  lists_.AddObserver(mapRefresh_.get());
  connect(&map, &MapView::StationClicked, this, [this](int id) {
    if (const MapStation* s = MapStationOf(id))
      SelectStation(static_cast<Direction>(s->Direction), s->Row);
  });
  connect(&map, &MapView::StationDragged, this, &TStationForm::MapStationDragged);
  connect(&map, &MapView::AzimuthDragged, this, &TStationForm::MapAzimuthDragged);
  connect(&map, &MapView::PointPlaced, this, [this](GeoPoint at) { PlaceCurrent(at); });
  connect(fieldsPane_, &StationFieldsPane::PlaceRequested, this, [this] {
    mapPane_->View().SetPlacing(true);
    mapPane_->View().setFocus();
  });
  return leftSplitter_;
}

void TStationForm::SetTiles(TileLayer* tiles) {
  mapPane_->SetTiles(tiles);
}

void TStationForm::ApplyMapLayout(const std::string& text) {
  WindowLayout n(1);
  if (n.Read(text))
    pendingMapHeight_ = std::max(n[0], 0);
}

std::string TStationForm::MapLayoutText() const {
  if (pendingMapHeight_)
    return WindowLayout::Format({*pendingMapHeight_});
  return WindowLayout::Format({leftSplitter_->sizes().value(1)});
}

void TStationForm::ApplyPendingMapLayout() {
  if (pendingMapHeight_) {
    const int room = leftSplitter_->height() - leftSplitter_->handleWidth();
    const int map = std::min(*pendingMapHeight_, std::max(room - 100, 0));
    leftSplitter_->setSizes({std::max(room - map, 1), map});
    pendingMapHeight_.reset();
  }
  appliedMapLayout_ = MapLayoutText();
  // The view has its size only once the window is laid out. A station the
  // editor was opened on stays in the middle.
  QTimer::singleShot(0, this, [this] {
    mapPane_->View().FitRoute();
    if (startAt_)
      ShowOnMap(CurrentRow(), true);
  });
}

void TStationForm::StoreMapLayout() {
  const std::string text = MapLayoutText();
  if (StoreMapGeometry && text != appliedMapLayout_)
    StoreMapGeometry(text);
}

void TStationForm::RefreshMap() {
  mapPane_->View().SetContent(RouteContent(lists_, stations_.Shown));
  mapOnTop_ = stations_.Shown;
  ShowOnMap(CurrentRow(), false);
}

void TStationForm::ShowOnMap(int row, bool centre) {
  MapView& map = mapPane_->View();
  if (mapOnTop_ != stations_.Shown) {
    // The direction shown in the list goes on top.
    map.SetContent(RouteContent(lists_, stations_.Shown));
    mapOnTop_ = stations_.Shown;
  }
  const std::optional<int> id = MapStationId(map.Content(), 0, stations_.Shown, row);
  map.SetCurrent(id);
  if (centre && id)
    map.CentreOn(*id);
}

const MapStation* TStationForm::MapStationOf(int id) const {
  const MapContent& content = mapPane_->View().Content();
  if (id < 0 || static_cast<std::size_t>(id) >= content.Stations.size())
    return nullptr;
  return &content.Stations[static_cast<std::size_t>(id)];
}

bool TStationForm::SelectStation(Direction dir, int row) {
  // Chosen on the map: the map stays where the user is looking.
  const QScopedValueRollback<bool> guard(selectingOnMap_, true);
  StationGrid_->CloseCellEditor();
  if (dir == stations_.Shown && row == CurrentRow())
    return true;
  if (!CommitStation())
    return false;
  if (dir != stations_.Shown) {
    stations_.Shown = dir;
    stationsPane_->ShowDirection();
    FixTabOrder();
  }
  MakeCurrent(row);
  return CurrentRow() == row;
}

void TStationForm::MapStationDragged(int id, GeoPoint to) {
  const MapStation* s = MapStationOf(id);
  if (!s || !SelectStation(static_cast<Direction>(s->Direction), s->Row)) {
    RefreshMap(); // the marker goes back where the station is
    return;
  }
  PlaceCurrent(to);
}

void TStationForm::MapAzimuthDragged(int id, int azimuth) {
  const MapStation* s = MapStationOf(id);
  if (!s || !SelectStation(static_cast<Direction>(s->Direction), s->Row)) {
    RefreshMap();
    return;
  }
  fieldsPane_->PutAzimuth(azimuth);
  if (!CommitStation())
    RefreshMap();
}

bool TStationForm::PlaceCurrent(GeoPoint at) {
  if (!CurrentStation())
    return false;
  // The project keeps northern latitudes and eastern longitudes only.
  if (at.Latitude < 0 || at.Longitude < 0) {
    const StationField field = at.Latitude < 0 ? StationField::Latitude : StationField::Longitude;
    ShowFieldError(fieldsPane_->FieldOf(field),
                   CoreText(field == StationField::Latitude ? kMsgBadLatitude : kMsgBadLongitude));
    RefreshMap();
    return false;
  }
  fieldsPane_->PutPlace(PackedCoordinate(at.Latitude), PackedCoordinate(at.Longitude));
  if (!CommitStation()) {
    RefreshMap();
    return false;
  }
  return true;
}

} // namespace kx
