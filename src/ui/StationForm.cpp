/*
 * The route editor dialog. The constructor builds a menu bar with undo actions, the station
 * toolbar, route settings, a splitter holding the map, the station list and four tab pages, and
 * then wires every button to its slot. The route copy lives in work_. The lists_, changes_,
 * stations_ and files_ objects edit that copy and record each edit in history_. Typed field values
 * stay in the fields pane until CommitStation checks them and StoreStation writes them. Each row
 * change, direction switch, add, move, copy and Save commits first. FormShow runs at the first
 * show and keeps the loaded records in opened_, which HasChanges compares against. The destructor
 * hands back any changed layout.
 */
#include "ui/StationForm.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "project/ErrorReporter.h"
#include "ui/AnnouncementsPane.h"
#include "ui/DialogButtons.h"
#include "ui/ErrorHint.h"
#include "ui/FileEditForm.h"
#include "ui/MapPane.h"
#include "ui/MapView.h"
#include "ui/MenuKey.h"
#include "ui/QtText.h"
#include "ui/RouteListModels.h"
#include "ui/StationGrid.h"
#include "ui/StationsPane.h"
#include "ui/UndoActions.h"
#include "ui/UserPrompts.h"

namespace kx {

namespace {

constexpr int kFirstWidth = 900, kFirstHeight = 700;

} // namespace

// BuildWindow must come before Connect, which uses the pointers it sets. The filters hide the
// error hint when the focus leaves the grid or the page tab bar.
TStationForm::TStationForm(UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  setObjectName(QStringLiteral("StationForm"));
  setMinimumSize(600, 500);
  BuildWindow();
  Connect();
  // Larger than the classic 694 × 587 pixels: the Russian tab captions need
  // the width in the desktop's usual fonts, and the map under the stations
  // the height.
  resize(kFirstWidth, kFirstHeight);
  hint_ = new ErrorHint(this);
  StationGrid_->installEventFilter(this);
  PageControl_->tabBar()->installEventFilter(this);
}

TStationForm::~TStationForm() {
  const std::string text = GeometryText();
  // A layout is handed back only when it differs from the one applied, or when none was applied.
  if (StoreGeometry && (!appliedGeometry_ || *appliedGeometry_ != text))
    StoreGeometry(text);
  StoreMapLayout();
  // The observer is unregistered here because mapRefresh_, declared after lists_, is destroyed
  // before it.
  lists_.RemoveObserver(mapRefresh_.get());
  // The lists' views go before the records they show (members outlive only
  // this body; child widgets are freed after them).
  delete splitter_;
}

void TStationForm::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  // The callback gets true for Undo and false for Redo.
  undoActions_ = new UndoActions(history_, this, [this](bool undo) { PerformUndo(undo); });
  auto* menuBar = new QMenuBar(this);
  menuBar->addMenu(undoActions_->BuildMenu(menuBar));
  layout->setMenuBar(menuBar);
  AddMenuKey(this, menuBar);
  // After every recorded change, the Undo and Redo actions refresh their state.
  changes_.Recorded = [this] { undoActions_->Refresh(); };

  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  stationsPane_ = new StationsPane(lists_, stations_, this);
  layout->addWidget(stationsPane_->ToolBar());
  layout->addWidget(BuildRouteSettings());
  splitter_->addWidget(stationsPane_);
  // The direction tabs and the grid belong to the station pane; the form keeps direct pointers for
  // Connect, FixTabOrder and the commit logic.
  DirectionPage_ = stationsPane_->DirectionPage();
  StationGrid_ = stationsPane_->Grid();

  PageControl_ = new QTabWidget(splitter_);
  PageControl_->setObjectName(QStringLiteral("PageControl"));
  PageControl_->setMinimumSize(350, 380);
  fieldsPane_ = new StationFieldsPane(PageControl_);
  PageControl_->addTab(fieldsPane_->SettingsPage(), tr("Настройки"));
  PageControl_->addTab(fieldsPane_->CoordinatesPage(), tr("Координаты"));
  // The tab order is Settings (0), Coordinates (1), then these two announcement pages (2 and 3).
  // This is why widget(2) below is the station announcement page and shownPage_ == 1 means
  // coordinates.
  for (const char* title : {QT_TR_NOOP("Объявления"), QT_TR_NOOP("Общие объявления")}) {
    auto* page = new QWidget(PageControl_);
    new QVBoxLayout(page);
    PageControl_->addTab(page, tr(title));
  }
  filesPane_ = new AnnouncementsPane(lists_, files_, PageControl_->widget(2));
  PageControl_->widget(2)->layout()->addWidget(filesPane_);
  lvFilesGrid_ = filesPane_->View();
  BuildSound();
  // At construction these are the defaults 30, 230 and 70 pixels.
  for (int i = 0; i < 3; ++i)
    lvFilesGrid_->setColumnWidth(i, fileColumnWidths_[i]);
  splitter_->addWidget(PageControl_);
  splitter_->insertWidget(0, BuildMap(stationsPane_));
  splitter_->setChildrenCollapsible(false);
  // The two sizes go to the splitter's first two children in order.
  splitter_->setSizes({360, 460});
  layout->addWidget(splitter_, 1);

  // The OK button is captioned "Сохранить" and runs btnOkClick; Cancel runs btnCancelClick.
  const OkCancelButtons buttons = AddOkCancelRow(layout, this, tr("Сохранить"));
  btnOk_ = buttons.Ok;
  btnCancel_ = buttons.Cancel;
}

QWidget* TStationForm::BuildRouteSettings() {
  auto* settings = new QGroupBox(tr("Общие настройки маршрута"), this);
  auto* settingsLayout = new QHBoxLayout(settings);
  auto* typeGroup = new QGroupBox(tr("Тип маршрута"), settings);
  auto* typeLayout = new QHBoxLayout(typeGroup);
  rbClassicRoute_ = new QRadioButton(tr("Обычный маршрут"), typeGroup);
  rbClassicRoute_->setObjectName(QStringLiteral("rbClassicRoute"));
  rbClassicRoute_->setChecked(true);
  rbRingRoute_ = new QRadioButton(tr("Кольцевой маршрут"), typeGroup);
  rbRingRoute_->setObjectName(QStringLiteral("rbRingRoute"));
  typeLayout->addWidget(rbClassicRoute_);
  typeLayout->addWidget(rbRingRoute_);
  settingsLayout->addWidget(typeGroup);
  cbRouteControl_ = new QCheckBox(tr("Контроль отклонения от маршрута"), settings);
  cbRouteControl_->setObjectName(QStringLiteral("cbRouteControl"));
  cbRouteControl_->setEnabled(false);
  cbRouteControl_->hide(); // only carries the route's value through
  settingsLayout->addWidget(cbRouteControl_);
  settingsLayout->addStretch(1);
  return settings;
}

void TStationForm::Connect() {
  StationsPane& s = *stationsPane_;
  connect(btnOk_, &QPushButton::clicked, this, &TStationForm::btnOkClick);
  connect(btnCancel_, &QPushButton::clicked, this, &TStationForm::btnCancelClick);
  connect(s.tbAddStation, &QToolButton::clicked, this, &TStationForm::tbAddStationClick);
  connect(s.tbCloneStation, &QToolButton::clicked, this, &TStationForm::tbCloneStationClick);
  connect(s.tbDeleteStation, &QToolButton::clicked, this, &TStationForm::tbDeleteStationClick);
  connect(s.tbStationUp, &QToolButton::clicked, this, &TStationForm::tbStationUpClick);
  connect(s.tbStationDown, &QToolButton::clicked, this, &TStationForm::tbStationDownClick);
  connect(s.tbCopyDirection, &QToolButton::clicked, this, &TStationForm::tbCopyDirectionClick);
  connect(StationGrid_, &StationGrid::DeleteRequested, this, &TStationForm::tbDeleteStationClick);
  connect(StationGrid_, &StationGrid::InsertRequested, this, &TStationForm::tbAddStationClick);
  // Returning false refuses the cell and keeps the current one.
  StationGrid_->SelectCell = [this](int row, int column) {
    // The list itself moves its current row while the records change.
    return stationsPane_->Model()->Changing() || StationGridSelectCell(row, column);
  };
  AnnouncementsPane& f = *filesPane_;
  connect(f.tbAddFile, &QToolButton::clicked, this, &TStationForm::tbAddFileClick);
  connect(f.tbEditFile, &QToolButton::clicked, this, &TStationForm::tbEditFileClick);
  connect(f.tbDeleteFile, &QToolButton::clicked, this, &TStationForm::tbDeleteFileClick);
  connect(f.tbFileMoveUp, &QToolButton::clicked, this, &TStationForm::tbFileMoveUpClick);
  connect(f.tbFileMoveDown, &QToolButton::clicked, this, &TStationForm::tbFileMoveDownClick);
  connect(&f, &AnnouncementsPane::EditRequested, this, &TStationForm::tbEditFileClick);
  connect(fieldsPane_, &StationFieldsPane::PointRequested, this, &TStationForm::PickPointClick);
  connect(PageControl_, &QTabWidget::currentChanged, this, &TStationForm::PageControlChange);
  // The tab has already switched when this fires. DirectionPageChanging may put it back, and only
  // a committed switch reaches DirectionPageChange.
  connect(DirectionPage_, &QTabWidget::currentChanged, this, [this](int index) {
    if (DirectionPageChanging(index))
      DirectionPageChange();
  });
  // ShowRouteType blocks this signal, so showing the stored type never reaches SetRouteType.
  connect(rbRingRoute_, &QRadioButton::toggled, this,
          [this](bool ring) { stations_.SetRouteType(ring); });
}

void TStationForm::OpenWorkRoute(pugi::xml_node route) {
  work_.OpenWorkRoute(route);
}

// Runs once. The data is loaded first, and then the stored splitter and map layouts are applied
// once the window exists on screen, followed by the tab order.
void TStationForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
    ApplyPendingLayout();
    ApplyPendingMapLayout();
    FixTabOrder();
  }
}

void TStationForm::keyPressEvent(QKeyEvent* event) {
  // Escape while placing only stops the placing; the next check is not reached.
  if (event->matches(QKeySequence::Cancel) && mapPane_->View().Placing()) {
    // Escape gives up placing a station, wherever the focus is.
    event->accept();
    mapPane_->View().SetPlacing(false);
    return;
  }
  if (event->matches(QKeySequence::Cancel)) {
    // Escape never drops the route by itself: with changes it asks, as the
    // close box does; without them it does nothing.
    event->accept();
    if (HasChanges())
      reject();
    return;
  }
  // Enter is consumed even when no button has the focus, so QDialog never sees it and cannot press
  // a default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter presses only a button that has the focus; in a field it does
    // nothing, so that a typed value is never saved by accident.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
      event->accept();
      button->click();
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

// setTabOrder puts its second widget right after the first.
void TStationForm::FixTabOrder() {
  // The grid and the announcement list move between tabs; each time they
  // are put back right after the tabs that show them.
  setTabOrder(DirectionPage_->tabBar(), StationGrid_);
  if (AnnouncementPageShowing()) {
    setTabOrder(PageControl_->tabBar(), filesPane_->ToolBar());
    setTabOrder(filesPane_->ToolBar(), lvFilesGrid_);
  }
}

void TStationForm::FormShow() {
  // The window title is the route name followed by the editor caption.
  setWindowTitle(ToQ(work_.RouteName()) + tr(" - Редактирование маршрута"));
  SoundShow();
  PageControl_->setCurrentIndex(0);
  {
    // The blocker keeps this reset from going through DirectionPageChanging, which would commit a
    // station before any is loaded.
    const QSignalBlocker blocker(DirectionPage_);
    DirectionPage_->setCurrentIndex(0);
  }
  // The route type and route control are read from the copy into the shared lists before the grid
  // is filled.
  lists_.Ring = work_.IsRingRoute();
  lists_.RouteControl = work_.RouteControlOn();
  ShowRouteType();
  cbRouteControl_->setChecked(lists_.RouteControl);
  work_.ReadSharedFiles();
  stationsPane_->Model()->DirectionSwitched(); // the records were read under it
  FillStationGrid();
  RefreshMap();
  // A start in the other direction switches the shown direction without a commit, since nothing
  // has been edited yet.
  if (startAt_ && startAt_->Dir != stations_.Shown) {
    stations_.Shown = startAt_->Dir;
    stationsPane_->ShowDirection();
  }
  // Without a start point, the first row of the shown direction becomes current.
  MakeCurrent(startAt_ ? startAt_->Station : 0);
  StationGrid_->setFocus(); // the keyboard starts on the stations
  if (startAt_ && startAt_->Page != EditorPage::Settings) {
    // EditorPage values are used directly as tab indices.
    PageControl_->setCurrentIndex(static_cast<int>(startAt_->Page));
    if (startAt_->File >= 0 && AnnouncementPageShowing()) {
      filesPane_->SelectRow(startAt_->File);
      lvFilesGrid_->setFocus();
    }
  }
  // This snapshot is the baseline for HasChanges; it is taken after every load step, so loading
  // never counts as a change.
  opened_ = work_.Records(lists_.Ring, lists_.RouteControl);
  // Opening is not an edit.
  history_.Clear();
  undoActions_->Refresh();
}

void TStationForm::ShowRouteType() {
  // The blocker keeps the toggled handler from calling stations_.SetRouteType for a value that was
  // only read.
  const QSignalBlocker blocker(rbRingRoute_);
  (lists_.Ring ? rbRingRoute_ : rbClassicRoute_)->setChecked(true);
}

// Returns null when the grid has no current row (−1) or when the row is past the list's end.
const TStation* TStationForm::CurrentStation() const {
  const int row = CurrentRow();
  return row >= 0 && row < stations_.Count() ? &stations_.Stations()[static_cast<std::size_t>(row)]
                                             : nullptr;
}

int TStationForm::CurrentRow() const {
  return StationGrid_->currentRow();
}

// The station shown is the row the grid reports as current after filling, not `row` itself.
void TStationForm::MakeCurrent(int row) {
  FillStationGridAt(row);
  ShowStation(CurrentRow());
}

void TStationForm::FillStationGrid() {
  FillStationGridAt(CurrentRow());
}

void TStationForm::FillStationGridAt(int wanted) {
  stationsPane_->FillAt(wanted);
}

void TStationForm::ClearStationFields() {
  fieldsPane_->Clear();
  filesPane_->DisableRowButtons();
}

// The fields are cleared first, so a row out of range leaves them at their defaults. The
// unshowable note appears only on the Coordinates page. The map centres on the station unless the
// selection came from the map.
void TStationForm::ShowStation(int row) {
  ClearStationFields();
  if (row < 0 || row >= stations_.Count())
    return;
  const TStation& station = stations_.Stations()[static_cast<std::size_t>(row)];
  fieldsPane_->Show(station);
  FillFilesGrid(row);
  if (shownPage_ == 1)
    ShowUnshowableNote(station);
  ShowOnMap(row, !selectingOnMap_);
}

void TStationForm::ShowUnshowableNote(const TStation& station) {
  if (std::optional<FieldNote> note = UnshowableNote(station))
    hint_->ShowAt(fieldsPane_->FieldOf(note->Field), ToQ(note->Message));
}

// Only the StationValues base of the copy is replaced, so the name and any other members stay as
// the record has them.
TStation TStationForm::PendingStation(int row) const {
  TStation station = stations_.Stations()[static_cast<std::size_t>(row)];
  static_cast<StationValues&>(station) = fieldsPane_->Pending(station);
  return station;
}

void TStationForm::StoreStation(int row) {
  if (row < 0 || row >= stations_.Count())
    return;
  // Closing the cell editor first lets the list store a name that is still being typed.
  StationGrid_->CloseCellEditor();
  stations_.SetValues(row, StationValues(PendingStation(row)));
}

// Returns false before FormShow, while opened_ is empty. Otherwise it builds the records of this
// moment, overlays the current row's uncommitted field values on the shown direction's list, and
// compares the result with the snapshot. For example, a radius changed from 50 to 60 but not yet
// committed still counts as a change.
bool TStationForm::HasChanges() {
  if (!opened_)
    return false;
  RouteRecords now = work_.Records(lists_.Ring, lists_.RouteControl);
  const int row = CurrentRow();
  if (row >= 0 && row < stations_.Count()) {
    StationList& list = stations_.Shown == Direction::Forward ? now.Forward : now.Reverse;
    list[static_cast<std::size_t>(row)] = PendingStation(row);
  }
  return now != *opened_;
}

// This calls QDialog::reject directly, skipping the override and its question.
void TStationForm::btnCancelClick() {
  QDialog::reject();
}

void TStationForm::reject() {
  // A name being typed counts as typed.
  StationGrid_->CloseCellEditor();
  if (!HasChanges()) {
    QDialog::reject();
    return;
  }
  switch (prompts_.Ask(this, CoreText(kErrorCaption),
                       tr("Сохранить изменения маршрута?"), true)) {
  // Yes saves through btnOkClick.
  case Answer::Yes:
    btnOkClick(); // a station that fails its check keeps the window open
    break;
  case Answer::No:
    QDialog::reject();
    break;
  // Cancel leaves the editor open with every change kept.
  case Answer::Cancel:
    break;
  }
}

// The field texts are checked against the current station, or against a default TStation when
// there is none. On failure nothing is stored.
bool TStationForm::CommitStation() {
  const TStation* shown = CurrentStation();
  if (std::optional<FieldError> error =
          ValidateStation(fieldsPane_->Texts(), shown ? *shown : TStation{})) {
    ShowFieldError(fieldsPane_->FieldOf(error->Field), QString::fromUtf8(error->Message));
    return false;
  }
  StoreStation(CurrentRow());
  return true;
}

// The page that holds the field is made current first, so the field and its hint are visible. With
// an empty message, only the page and the focus move.
void TStationForm::ShowFieldError(QWidget* field, const QString& message) {
  for (int page = 0; page < PageControl_->count(); ++page) {
    if (PageControl_->widget(page)->isAncestorOf(field)) {
      PageControl_->setCurrentIndex(page);
      break;
    }
  }
  if (field->isEnabled())
    field->setFocus();
  if (message.isEmpty())
    return;
  hint_->ShowAt(field, message);
}

bool TStationForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      (watched == StationGrid_ || watched == PageControl_->tabBar()))
    hint_->HideHint();
  return QDialog::eventFilter(watched, event);
}

bool TStationForm::StationGridSelectCell(int row, int column) {
  // Column 0 is never selectable through the grid.
  if (column == 0)
    return false;
  // Leaving a row commits it first. On failure the grid stays on the old row, and the toolbar
  // buttons are refreshed for that row.
  if (row != CurrentRow()) {
    if (!CommitStation()) {
      stationsPane_->UpdateButtons(CurrentRow());
      return false;
    }
    ShowStation(row);
  }
  stationsPane_->UpdateButtons(row);
  return true;
}

bool TStationForm::NameCellBlank() const {
  const TStation* station = CurrentStation();
  // A name made only of spaces counts as blank.
  return !station || QString(ToQ(station->Name)).trimmed().isEmpty();
}

void TStationForm::AddStation(bool clone) {
  StationGrid_->CloseCellEditor();
  // A new station is never added after one with a blank name or one that fails its check.
  if (NameCellBlank() || !CommitStation())
    return;
  const int row = CurrentRow();
  TStation station = clone ? stations_.Stations()[static_cast<std::size_t>(row)] : TStation{};
  // The row InsertStation returns becomes current, and its name cell opens for typing.
  MakeCurrent(stations_.InsertStation(row, std::move(station),
                                      clone ? StationAdd::Clone : StationAdd::New));
  StationGrid_->EditName(CurrentRow());
}

void TStationForm::tbDeleteStationClick() {
  // The last station is never deleted, so a direction always keeps at least one.
  if (stations_.Count() < 2)
    return;
  StationGrid_->CloseCellEditor();
  // The fields are not committed: the shown station is the one being removed.
  MakeCurrent(stations_.DeleteStation(CurrentRow()));
}

void TStationForm::MoveStation(int delta) {
  const int row = CurrentRow();
  const int target = row + delta;
  // The target must lie inside the list. For example, row 0 with delta −1 gives target −1 and is
  // refused before any commit.
  if (stations_.Count() < 2 || target < 0 || target >= stations_.Count() || !CommitStation())
    return;
  MakeCurrent(stations_.MoveStation(row, delta));
}

bool TStationForm::DirectionPageChanging(int index) {
  // The tab has already flipped: the grid still shows the direction being left.
  if (index == static_cast<int>(stations_.Shown))
    return false;
  if (CommitStation())
    return true;
  const QSignalBlocker blocker(DirectionPage_);
  // Putting the tab back with signals blocked keeps this handler from running again, and the grid
  // stays on the direction it shows.
  DirectionPage_->setCurrentIndex(static_cast<int>(stations_.Shown));
  return false;
}

void TStationForm::DirectionPageChange() {
  // Tab indices and Direction values coincide, as DirectionPageChanging's comparison also uses.
  stations_.Shown = static_cast<Direction>(DirectionPage_->currentIndex());
  stationsPane_->ShowDirection();
  FixTabOrder();
  ShowStation(CurrentRow());
}

void TStationForm::tbCopyDirectionClick() {
  // The question appears only when stations_ says the copy needs one; its text names the direction
  // that will be replaced.
  if (stations_.CopyNeedsQuestion()) {
    const QString question =
        stations_.Shown == Direction::Forward
            ? tr("При копировании все остановки обратного направления будут удалены. "
                 "Вы уверены что хотите скопировать направление?")
            : tr("При копировании все остановки прямого направления будут удалены. "
                 "Вы уверены что хотите скопировать направление?");
    if (prompts_.Ask(this, CoreText(kErrorCaption), question, false) != Answer::Yes)
      return;
  }
  // The commit comes after the question, so an answer other than Yes leaves the fields as typed.
  if (!CommitStation())
    return;
  stations_.CopyDirection();
}

void TStationForm::PickPointClick(PointFileKind kind) {
  if (!PickPoint)
    return;
  // A picker that returns nothing leaves the fields untouched.
  if (std::optional<PickedPoint> point = PickPoint(kind))
    fieldsPane_->PutPoint(*point);
}

// Uses the same check as CommitStation. A failure returns with the window open; otherwise the
// station is stored, the lists are written back into the route, and the dialog is accepted.
void TStationForm::btnOkClick() {
  StationGrid_->CloseCellEditor();
  const TStation* shown = CurrentStation();
  if (std::optional<FieldError> error =
          ValidateStation(fieldsPane_->Texts(), shown ? *shown : TStation{})) {
    ShowFieldError(fieldsPane_->FieldOf(error->Field), QString::fromUtf8(error->Message));
    return;
  }
  StoreStation(CurrentRow());
  work_.StoreWorkRoute(lists_.Ring, lists_.RouteControl);
  accept();
}

} // namespace kx
