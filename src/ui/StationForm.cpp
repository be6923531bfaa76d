#include "ui/StationForm.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "project/Announcements.h"
#include "project/ErrorReporter.h"
#include "ui/DialogButtons.h"
#include "ui/ErrorHint.h"
#include "ui/FileEditForm.h"
#include "ui/KeyJudge.h"
#include "ui/QtText.h"
#include "ui/StationGrid.h"
#include "ui/ToolImages.h"
#include "ui/UserPrompts.h"

namespace kx {

namespace {

constexpr int kFirstWidth = 840, kFirstHeight = 587;
constexpr int kNumberSectionMin = 30;

QToolButton* AddToolButton(QToolBar* bar, const char* name, const QString& caption,
                           const QString& hint, int image) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setToolTip(hint);
  if (image >= 0)
    button->setIcon(ToolImage(image));
  button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                               : Qt::ToolButtonTextBesideIcon);
  bar->addWidget(button);
  return button;
}

QLineEdit* AddField(QFormLayout* form, const char* name, const char* label) {
  auto* edit = new QLineEdit(form->parentWidget());
  edit->setObjectName(QString::fromLatin1(name));
  form->addRow(QString::fromUtf8(label), edit);
  return edit;
}

} // namespace

TStationForm::TStationForm(UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  setObjectName(QStringLiteral("StationForm"));
  setMinimumSize(600, 500);
  BuildWindow();
  // Wider than the classic 694 pixels: the Russian tab captions need the room
  // in the desktop's usual fonts.
  resize(kFirstWidth, kFirstHeight);
  hint_ = new ErrorHint(this);
  StationGrid_->installEventFilter(this);
  PageControl_->tabBar()->installEventFilter(this);
}

TStationForm::~TStationForm() {
  const std::string text = GeometryText();
  if (StoreGeometry && (!appliedGeometry_ || *appliedGeometry_ != text))
    StoreGeometry(text);
}

void TStationForm::BuildWindow() {
  auto* layout = new QVBoxLayout(this);

  auto* toolBar = new QToolBar(this);
  toolBar->setObjectName(QStringLiteral("ToolBar1"));
  toolBar->setIconSize(QSize(24, 24));
  tbAddStation_ = AddToolButton(toolBar, "tbAddStation", QStringLiteral("Добавить"),
                                QStringLiteral("Добавить остановку"), 4);
  tbCloneStation_ = AddToolButton(toolBar, "tbCloneStation", QStringLiteral("Копировать"),
                                  QStringLiteral("Копировать остановку"), 5);
  tbCopyDirection_ = AddToolButton(toolBar, "tbCopyDirection", QString(),
                                   QStringLiteral("Копировать прямое направление в обратное"), 14);
  tbEditStation_ = AddToolButton(toolBar, "tbEditStation", QStringLiteral("Редактировать"),
                                 QStringLiteral("Редактировать  остановку"), 6);
  tbEditStation_->setEnabled(false);
  tbDeleteStation_ = AddToolButton(toolBar, "tbDeleteStation", QStringLiteral("Удалить"),
                                   QStringLiteral("Удалить  остановку"), 7);
  tbStationUp_ = AddToolButton(toolBar, "tbStationUp", QString(), QString(), 9);
  tbStationDown_ = AddToolButton(toolBar, "tbStationDown", QString(), QString(), 10);
  layout->addWidget(toolBar);

  auto* settings = new QGroupBox(QStringLiteral("Общие настройки маршрута"), this);
  auto* settingsLayout = new QHBoxLayout(settings);
  auto* typeGroup = new QGroupBox(QStringLiteral("Тип маршрута"), settings);
  auto* typeLayout = new QHBoxLayout(typeGroup);
  rbClassicRoute_ = new QRadioButton(QStringLiteral("Обычный маршрут"), typeGroup);
  rbClassicRoute_->setObjectName(QStringLiteral("rbClassicRoute"));
  rbClassicRoute_->setChecked(true);
  rbRingRoute_ = new QRadioButton(QStringLiteral("Кольцевой маршрут"), typeGroup);
  rbRingRoute_->setObjectName(QStringLiteral("rbRingRoute"));
  typeLayout->addWidget(rbClassicRoute_);
  typeLayout->addWidget(rbRingRoute_);
  settingsLayout->addWidget(typeGroup);
  cbRouteControl_ = new QCheckBox(QStringLiteral("Контроль отклонения от маршрута"), settings);
  cbRouteControl_->setObjectName(QStringLiteral("cbRouteControl"));
  cbRouteControl_->setEnabled(false);
  cbRouteControl_->hide(); // only carries the route's value through
  settingsLayout->addWidget(cbRouteControl_);
  settingsLayout->addStretch(1);
  layout->addWidget(settings);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  DirectionPage_ = new QTabWidget(splitter_);
  DirectionPage_->setObjectName(QStringLiteral("DirectionPage"));
  DirectionPage_->setMinimumWidth(200);
  for (int i = 0; i < 2; ++i) {
    directionTabs_[i] = new QWidget(DirectionPage_);
    new QVBoxLayout(directionTabs_[i]);
    DirectionPage_->addTab(directionTabs_[i], i == 0 ? QStringLiteral("Прямое направление")
                                                     : QStringLiteral("Обратное направление"));
  }
  StationGrid_ = new StationGrid(directionTabs_[0]);
  StationGrid_->setObjectName(QStringLiteral("StationGrid"));
  StationGrid_->setColumnCount(2);
  StationGrid_->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Остановка")});
  StationGrid_->verticalHeader()->hide();
  StationGrid_->verticalHeader()->setDefaultSectionSize(17);
  StationGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the list for the station's pages; arrows move between stations.
  StationGrid_->setTabKeyNavigation(false);
  StationGrid_->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::DoubleClicked);
  QHeaderView* header = StationGrid_->horizontalHeader();
  header->setObjectName(QStringLiteral("HeaderControl"));
  header->setMinimumSectionSize(kNumberSectionMin);
  header->resizeSection(0, 40);
  header->resizeSection(1, 150);
  header->setStretchLastSection(true);
  directionTabs_[0]->layout()->addWidget(StationGrid_);

  PageControl_ = new QTabWidget(splitter_);
  PageControl_->setObjectName(QStringLiteral("PageControl"));
  PageControl_->setMinimumSize(350, 380);
  auto* settingsPage = new QWidget(PageControl_);
  auto* settingsPageLayout = new QVBoxLayout(settingsPage);
  auto* typeBox = new QGroupBox(QStringLiteral("Тип остановки"), settingsPage);
  typeBox->setObjectName(QStringLiteral("StationType"));
  auto* typeBoxLayout = new QVBoxLayout(typeBox);
  StationType_ = new QButtonGroup(typeBox);
  const char* const typeNames[2] = {"Остановка", "Промежуточная точка маршрута"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(typeNames[i]), typeBox);
    radio->setObjectName(QStringLiteral("StationType%1").arg(i));
    StationType_->addButton(radio, i);
    typeBoxLayout->addWidget(radio);
  }
  settingsPageLayout->addWidget(typeBox);
  settingsPageLayout->addStretch(1);
  PageControl_->addTab(settingsPage, QStringLiteral("Настройки"));
  PageControl_->addTab(BuildCoordinatesPage(), QStringLiteral("Координаты"));
  for (const char* title : {"Объявления", "Общие объявления"}) {
    auto* page = new QWidget(PageControl_);
    new QVBoxLayout(page);
    PageControl_->addTab(page, QString::fromUtf8(title));
  }
  auto* filesBar = new QToolBar(PageControl_->widget(2));
  filesBar->setObjectName(QStringLiteral("lvFilesToolBar"));
  filesBar->setIconSize(QSize(20, 20));
  lvFilesToolBar_ = filesBar;
  tbAddFile_ = AddToolButton(filesBar, "tbAddFile", QString(), QString(), 4);
  tbEditFile_ = AddToolButton(filesBar, "tbEditFile", QString(), QString(), 6);
  tbDeleteFile_ = AddToolButton(filesBar, "tbDeleteFile", QString(), QString(), 7);
  filesBar->addSeparator();
  tbFileMoveUp_ = AddToolButton(filesBar, "tbFileMoveUp", QString(), QString(), 9);
  tbFileMoveDown_ = AddToolButton(filesBar, "tbFileMoveDown", QString(), QString(), 10);
  // The bar shows no tooltips; its hints stay for assistive tools.
  tbAddFile_->setAccessibleName(QStringLiteral("Добавить файл"));
  tbDeleteFile_->setAccessibleName(QStringLiteral("Удалить файл"));
  tbFileMoveUp_->setAccessibleName(QStringLiteral("Переместить вверх"));
  tbFileMoveDown_->setAccessibleName(QStringLiteral("Переместить вниз"));
  PageControl_->widget(2)->layout()->addWidget(filesBar);
  lvFilesGrid_ = new QTreeWidget(PageControl_->widget(2));
  lvFilesGrid_->setObjectName(QStringLiteral("lvFilesGrid"));
  lvFilesGrid_->setRootIsDecorated(false);
  lvFilesGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  lvFilesGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvFilesGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvFilesGrid_->header()->setMinimumSectionSize(20);
  lvFilesGrid_->setHeaderLabels(
      {QStringLiteral("№"), QStringLiteral("Объявление"), QStringLiteral("Воспроизводить")});
  // The file name and the play text share what room the page has.
  lvFilesGrid_->header()->setStretchLastSection(false);
  lvFilesGrid_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  lvFilesGrid_->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  for (int i = 0; i < 3; ++i)
    lvFilesGrid_->setColumnWidth(i, fileColumnWidths_[i]);
  PageControl_->widget(2)->layout()->addWidget(lvFilesGrid_);
  splitter_->addWidget(DirectionPage_);
  splitter_->addWidget(PageControl_);
  splitter_->setChildrenCollapsible(false);
  splitter_->setSizes({360, 460});
  layout->addWidget(splitter_, 1);

  const OkCancelButtons buttons = AddOkCancelRow(layout, this, QStringLiteral("Сохранить"));
  btnOk_ = buttons.Ok;
  btnCancel_ = buttons.Cancel;

  connect(buttons.Ok, &QPushButton::clicked, this, &TStationForm::btnOkClick);
  connect(buttons.Cancel, &QPushButton::clicked, this, &TStationForm::btnCancelClick);
  connect(tbAddStation_, &QToolButton::clicked, this, &TStationForm::tbAddStationClick);
  connect(tbCloneStation_, &QToolButton::clicked, this, &TStationForm::tbCloneStationClick);
  connect(tbDeleteStation_, &QToolButton::clicked, this, &TStationForm::tbDeleteStationClick);
  connect(tbStationUp_, &QToolButton::clicked, this, &TStationForm::tbStationUpClick);
  connect(tbStationDown_, &QToolButton::clicked, this, &TStationForm::tbStationDownClick);
  connect(tbCopyDirection_, &QToolButton::clicked, this, &TStationForm::tbCopyDirectionClick);
  connect(StationGrid_, &StationGrid::DeleteRequested, this, &TStationForm::tbDeleteStationClick);
  connect(StationGrid_, &StationGrid::InsertRequested, this, &TStationForm::tbAddStationClick);
  StationGrid_->SelectCell = [this](int row, int column) {
    return StationGridSelectCell(row, column);
  };
  connect(tbAddFile_, &QToolButton::clicked, this, &TStationForm::tbAddFileClick);
  connect(tbEditFile_, &QToolButton::clicked, this, &TStationForm::tbEditFileClick);
  connect(tbDeleteFile_, &QToolButton::clicked, this, &TStationForm::tbDeleteFileClick);
  connect(tbFileMoveUp_, &QToolButton::clicked, this, &TStationForm::tbFileMoveUpClick);
  connect(tbFileMoveDown_, &QToolButton::clicked, this, &TStationForm::tbFileMoveDownClick);
  connect(lvFilesGrid_, &QTreeWidget::itemSelectionChanged, this,
          &TStationForm::lvFilesGridSelectItem);
  connect(lvFilesGrid_, &QTreeWidget::itemDoubleClicked, this, [this] { tbEditFileClick(); });
  connect(PageControl_, &QTabWidget::currentChanged, this, &TStationForm::PageControlChange);
  connect(DirectionPage_, &QTabWidget::currentChanged, this, [this](int index) {
    if (DirectionPageChanging(index))
      DirectionPageChange();
  });
}

QWidget* TStationForm::BuildCoordinatesPage() {
  auto* page = new QWidget(PageControl_);
  auto* pageLayout = new QVBoxLayout(page);
  auto* group = new QGroupBox(QStringLiteral("Прямое направление"), page);
  auto* form = new QFormLayout(group);
  edLatFwd_ = AddField(form, "edLatFwd", "Широта:");
  edLatFwd_->setInputMask(QStringLiteral("00° 00,000’; "));
  edLonFwd_ = AddField(form, "edLonFwd", "Долгота:");
  edLonFwd_->setInputMask(QStringLiteral("000° 00,000’; "));
  edRadiusFwd_ = AddField(form, "edRadiusFwd", "Радиус:");
  edAzimutFwd_ = AddField(form, "edAzimutFwd", "Азимут:");
  edDeltaAzFwd_ = AddField(form, "edDeltaAzFwd", "Угол захвата:");
  auto* pointButtons = new QHBoxLayout();
  struct PointButton {
    const char* name;
    const char* caption;
    const char* hint;
    PointFileKind kind;
  };
  const PointButton points[] = {
      {"btnFwdGetFromGoogle", "KML", "Загрузить из Google KML файла", PointFileKind::Kml},
      {"btnFwdGetFromKx", "CHP", "Загрузить из файла контрольных точек Кестрикс'а",
       PointFileKind::CheckPoint},
      {"btnFwdGetFromOzi", "WPT", "Загрузить из файла OziExplorer waypoints",
       PointFileKind::Waypoint}};
  for (const PointButton& p : points) {
    auto* button = new QPushButton(QString::fromUtf8(p.caption), group);
    button->setObjectName(QString::fromLatin1(p.name));
    button->setToolTip(QString::fromUtf8(p.hint));
    button->setIcon(ToolImage(12));
    button->setAutoDefault(false);
    const PointFileKind kind = p.kind;
    connect(button, &QPushButton::clicked, this, [this, kind] { PickPointClick(kind); });
    pointButtons->addWidget(button);
  }
  form->addRow(pointButtons);
  pageLayout->addWidget(group);
  pageLayout->addStretch(1);
  return page;
}

void TStationForm::OpenWorkRoute(pugi::xml_node route) {
  work_.OpenWorkRoute(route);
}

void TStationForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
    ApplyPendingLayout();
    FixTabOrder();
  }
}

void TStationForm::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    // Escape never drops the route by itself: with changes it asks, as the
    // close box does; without them it does nothing.
    event->accept();
    if (HasChanges())
      reject();
    return;
  }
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

void TStationForm::FixTabOrder() {
  // The grid and the announcement list move between tabs; each time they
  // are put back right after the tabs that show them.
  setTabOrder(DirectionPage_->tabBar(), StationGrid_);
  if (AnnouncementPageShowing()) {
    setTabOrder(PageControl_->tabBar(), lvFilesToolBar_);
    setTabOrder(lvFilesToolBar_, lvFilesGrid_);
  }
}

void TStationForm::FormShow() {
  setWindowTitle(ToQ(work_.RouteName()) + QStringLiteral(" - Редактирование маршрута"));
  PageControl_->setCurrentIndex(0);
  {
    const QSignalBlocker blocker(DirectionPage_);
    DirectionPage_->setCurrentIndex(0);
  }
  (work_.IsRingRoute() ? rbRingRoute_ : rbClassicRoute_)->setChecked(true);
  cbRouteControl_->setChecked(work_.RouteControlOn());
  work_.ReadSharedFiles();
  FillStationGrid();
  MakeCurrent(0);
  StationGrid_->setFocus(); // the keyboard starts on the stations
  opened_ = work_.Records(rbRingRoute_->isChecked(), cbRouteControl_->isChecked());
}

const TStation* TStationForm::CurrentStation() const {
  const int row = CurrentRow();
  return row >= 0 && row < stations_.Count() ? &stations_.Stations()[static_cast<std::size_t>(row)]
                                             : nullptr;
}

int TStationForm::CurrentRow() const {
  return StationGrid_->currentRow();
}

void TStationForm::MakeCurrent(int row) {
  FillStationGridAt(row);
  ShowStation(CurrentRow());
}

void TStationForm::FillStationGrid() {
  FillStationGridAt(CurrentRow());
}

void TStationForm::FillStationGridAt(int wanted) {
  StationGrid_->CloseCellEditor();
  const int count = stations_.Count();
  const int row = StationEditing::FitRow(wanted, count);
  StationGrid_->setRowCount(count);
  for (int i = 0; i < count; ++i) {
    auto* number = new QTableWidgetItem(QString::number(i + 1));
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    StationGrid_->setItem(i, 0, number);
    StationGrid_->setItem(
        i, 1, new QTableWidgetItem(ToQ(stations_.Stations()[static_cast<std::size_t>(i)].Name)));
  }
  StationGrid_->SetCurrentCellUnchecked(row, 1);
  UpdateStationButtons(row);
}

void TStationForm::UpdateStationButtons(int row) {
  const StationButtons buttons = stations_.Buttons(row);
  tbDeleteStation_->setEnabled(buttons.Delete);
  tbStationUp_->setEnabled(buttons.Up);
  tbStationDown_->setEnabled(buttons.Down);
}

void TStationForm::ClearStationFields() {
  edLatFwd_->setText(QString());
  edLonFwd_->setText(QString());
  edRadiusFwd_->setText(QStringLiteral("50"));
  edAzimutFwd_->setText(QStringLiteral("0"));
  edDeltaAzFwd_->setText(QStringLiteral("0"));
  tbDeleteFile_->setEnabled(false);
  tbFileMoveUp_->setEnabled(false);
  tbFileMoveDown_->setEnabled(false);
}

void TStationForm::ShowStation(int row) {
  ClearStationFields();
  if (row < 0 || row >= stations_.Count())
    return;
  const TStation& station = stations_.Stations()[static_cast<std::size_t>(row)];
  if (QAbstractButton* type = StationType_->button(station.StationType)) {
    type->setChecked(true);
  } else {
    // A type we do not know: none chosen, and the station keeps its value
    // unless the user picks one.
    StationType_->setExclusive(false);
    for (QAbstractButton* button : StationType_->buttons())
      button->setChecked(false);
    StationType_->setExclusive(true);
  }
  const StationFieldTexts texts = StationTexts(station);
  edLatFwd_->setText(ToQ(texts.Latitude));
  edLonFwd_->setText(ToQ(texts.Longitude));
  edRadiusFwd_->setText(ToQ(texts.Radius));
  edAzimutFwd_->setText(ToQ(texts.Azimut));
  edDeltaAzFwd_->setText(ToQ(texts.DeltaAzimut));
  FillFilesGrid(row);
  if (shownPage_ == 1)
    ShowUnshowableNote(station);
}

void TStationForm::ShowUnshowableNote(const TStation& station) {
  if (std::optional<FieldNote> note = UnshowableNote(station))
    hint_->ShowAt(FieldOf(note->Field), ToQ(note->Message));
}

StationFieldTexts TStationForm::FieldTexts() const {
  // A masked field reads as its whole template, blanks included.
  return {FromQ(edLatFwd_->displayText()), FromQ(edLonFwd_->displayText()),
          FromQ(edRadiusFwd_->text()), FromQ(edAzimutFwd_->text()), FromQ(edDeltaAzFwd_->text())};
}

QLineEdit* TStationForm::FieldOf(StationField field) const {
  switch (field) {
  case StationField::Latitude:
    return edLatFwd_;
  case StationField::Longitude:
    return edLonFwd_;
  case StationField::Radius:
    return edRadiusFwd_;
  case StationField::Azimut:
    return edAzimutFwd_;
  case StationField::DeltaAzimut:
    break;
  }
  return edDeltaAzFwd_;
}

TStation TStationForm::PendingStation(int row) const {
  TStation station = stations_.Stations()[static_cast<std::size_t>(row)];
  if (const QTableWidgetItem* name = StationGrid_->item(row, 1))
    station.Name = FromQ(name->text());
  if (StationType_->checkedId() >= 0)
    station.StationType = static_cast<std::uint8_t>(StationType_->checkedId());
  StoreStationTexts(FieldTexts(), station);
  if (shownPage_ == 2)
    station.Files = fileRows_;
  return station;
}

void TStationForm::StoreStation(int row) {
  if (row < 0 || row >= stations_.Count())
    return;
  StationGrid_->CloseCellEditor();
  stations_.Stations()[static_cast<std::size_t>(row)] = PendingStation(row);
  StoreFileList(row);
}

bool TStationForm::HasChanges() {
  if (!opened_)
    return false;
  RouteRecords now = work_.Records(rbRingRoute_->isChecked(), cbRouteControl_->isChecked());
  const int row = CurrentRow();
  if (row >= 0 && row < stations_.Count()) {
    StationList& list = stations_.Shown == Direction::Forward ? now.Forward : now.Reverse;
    list[static_cast<std::size_t>(row)] = PendingStation(row);
  }
  if (shownPage_ == 3)
    now.Shared = fileRows_;
  return now != *opened_;
}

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
  switch (prompts_.Ask(this, QString::fromUtf8(kErrorCaption),
                       QStringLiteral("Сохранить изменения маршрута?"), true)) {
  case Answer::Yes:
    btnOkClick(); // a station that fails its check keeps the window open
    break;
  case Answer::No:
    QDialog::reject();
    break;
  case Answer::Cancel:
    break;
  }
}

bool TStationForm::CommitStation() {
  const TStation* shown = CurrentStation();
  if (std::optional<FieldError> error =
          ValidateStation(FieldTexts(), shown ? *shown : TStation{})) {
    ShowFieldError(FieldOf(error->Field), QString::fromUtf8(error->Message));
    return false;
  }
  StoreStation(CurrentRow());
  return true;
}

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
  if (column == 0)
    return false;
  if (row != CurrentRow()) {
    if (!CommitStation()) {
      UpdateStationButtons(CurrentRow());
      return false;
    }
    ShowStation(row);
  }
  UpdateStationButtons(row);
  return true;
}

bool TStationForm::NameCellBlank() const {
  const QTableWidgetItem* name = StationGrid_->item(CurrentRow(), 1);
  return !name || name->text().trimmed().isEmpty();
}

void TStationForm::AddStation(bool clone) {
  StationGrid_->CloseCellEditor();
  if (NameCellBlank() || !CommitStation())
    return;
  const int row = CurrentRow();
  TStation station =
      clone ? stations_.Stations()[static_cast<std::size_t>(row)] : TStation{};
  MakeCurrent(stations_.InsertStation(row, std::move(station)));
  StationGrid_->EditName(CurrentRow());
}

void TStationForm::tbDeleteStationClick() {
  if (stations_.Count() < 2)
    return;
  StationGrid_->CloseCellEditor();
  MakeCurrent(stations_.DeleteStation(CurrentRow()));
}

void TStationForm::MoveStation(int delta) {
  const int row = CurrentRow();
  const int target = row + delta;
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
  DirectionPage_->setCurrentIndex(static_cast<int>(stations_.Shown));
  return false;
}

void TStationForm::DirectionPageChange() {
  const int index = DirectionPage_->currentIndex();
  stations_.Shown = static_cast<Direction>(index);
  directionTabs_[index]->layout()->addWidget(StationGrid_);
  StationGrid_->show(); // at once, so that it can take the focus
  FixTabOrder();
  FillStationGrid();
  ShowStation(CurrentRow());
  const bool reverse = stations_.Shown == Direction::Reverse;
  tbCopyDirection_->setIcon(ToolImage(reverse ? 13 : 14));
  tbCopyDirection_->setToolTip(reverse
                                   ? QStringLiteral("Копировать обратное направление в прямое")
                                   : QStringLiteral("Копировать прямое направление в обратное"));
}

void TStationForm::tbCopyDirectionClick() {
  if (stations_.CopyNeedsQuestion()) {
    const QString question =
        QStringLiteral("При копировании все остановки ") +
        (stations_.Shown == Direction::Forward ? QStringLiteral("обратного")
                                               : QStringLiteral("прямого")) +
        QStringLiteral(
            " направления будут удалены. Вы уверены что хотите скопировать направление?");
    if (prompts_.Ask(this, QString::fromUtf8(kErrorCaption), question, false) != Answer::Yes)
      return;
  }
  if (!CommitStation())
    return;
  stations_.CopyDirection();
}

void TStationForm::PickPointClick(PointFileKind kind) {
  if (!PickPoint)
    return;
  std::optional<PickedPoint> point = PickPoint(kind);
  if (!point)
    return;
  edLatFwd_->setText(ToQ(FitCoordinateText(point->Latitude, kLatitudeDegreeDigits)));
  edLonFwd_->setText(ToQ(FitCoordinateText(point->Longitude, kLongitudeDegreeDigits)));
  const std::optional<std::int32_t> radius = ReadNumberField(point->Radius);
  edRadiusFwd_->setText(radius ? QString::number(*radius) : ToQ(point->Radius));
}

void TStationForm::btnOkClick() {
  StationGrid_->CloseCellEditor();
  const TStation* shown = CurrentStation();
  if (std::optional<FieldError> error =
          ValidateStation(FieldTexts(), shown ? *shown : TStation{})) {
    ShowFieldError(FieldOf(error->Field), QString::fromUtf8(error->Message));
    return;
  }
  StoreStation(CurrentRow());
  work_.StoreWorkRoute(rbRingRoute_->isChecked(), cbRouteControl_->isChecked());
  accept();
}

} // namespace kx
