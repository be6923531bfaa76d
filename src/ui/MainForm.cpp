#include "ui/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "app/AppPaths.h"
#include "ui/AboutForm.h"
#include "ui/ExportForm.h"
#include "ui/FileEditForm.h"
#include "ui/GetPointForm.h"
#include "ui/QtText.h"
#include "ui/RouteGrid.h"
#include "ui/ScreenFit.h"
#include "ui/StationForm.h"
#include "ui/ToolImages.h"
#include "ui/UserPrompts.h"

namespace kx {

namespace {

const QString kProjectFilter = QStringLiteral("KXRouteProjects (*.kxrtp);;Any files (*)");
constexpr int kDesignWidth = 864;
constexpr int kDesignHeight = 622;
// Stored header section widths are the grid's column widths plus 2.
constexpr int kSectionExtra = 2;

} // namespace

TMainForm::TMainForm(std::string programDir, UserPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), programDir_(std::move(programDir)), prompts_(prompts),
      settings_(SettingsPath(programDir_)), project_(*this) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(ToQ(project_.Caption()));
  setMinimumSize(600, 300);
  resize(kDesignWidth, kDesignHeight);
  BuildActions();
  BuildRouteList();
  FillRouteList();
  UpdateControls();
}

TMainForm::~TMainForm() {
  // A cell editor still open commits as the window's widgets go; by then this
  // object is no main window any more and must not be called.
  disconnect(routeList_, nullptr, this, nullptr);
  FormDestroy();
}

void TMainForm::BuildActions() {
  toolBar_ = addToolBar(QStringLiteral("ToolBar1"));
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(32, 32));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);

  struct Button {
    const char* name;
    const char* hint;
    int image;
    void (TMainForm::*handler)();
  };
  const Button buttons[] = {
      {"tbCreateProject", "Создать новый проект", 0, &TMainForm::NewProjectClick},
      {"tbOpenProject", "Открыть проект", 1, &TMainForm::OpenProjectClick},
      {"tbSaveProject", "Сохранить проект", 2, &TMainForm::SaveProjectClick},
      {"tbSaveAsProject", "Сохранить проект как...", 3, &TMainForm::SaveAsProjectClick},
      {nullptr, nullptr, 0, nullptr},
      {"tbAdd", "Добавить новый маршрут", 4, &TMainForm::AddRouteClick},
      {"tbClone", "Копировать выделенный маршрут", 5, &TMainForm::CloneRouteClick},
      {"tbEdit", "Редактировать выделенный маршрут", 6, &TMainForm::EditRouteClick},
      {"tbDelete", "Удалить выделенный маршрут", 7, &TMainForm::DeleteRouteClick},
      {nullptr, nullptr, 0, nullptr},
      {"tbFlashExport", "Экспорт маршрутов на флеш диск", 11, &TMainForm::tbFlashExportClick},
      {nullptr, nullptr, 0, nullptr},
      {"tbAbout", "О программе", 8, &TMainForm::AboutClick},
  };
  int routeButton = 0;
  for (const Button& b : buttons) {
    if (!b.name) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = toolBar_->addAction(ToolImage(b.image), QString::fromUtf8(b.hint));
    action->setToolTip(QString::fromUtf8(b.hint));
    connect(action, &QAction::triggered, this, b.handler);
    auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action));
    button->setObjectName(QString::fromLatin1(b.name));
    const std::string_view name = b.name;
    if (name == "tbSaveProject")
      tbSaveProject_ = button;
    else if (name == "tbSaveAsProject")
      tbSaveAsProject_ = button;
    else if (name == "tbAdd" || name == "tbClone" || name == "tbEdit" || name == "tbDelete")
      routeButtons_[routeButton++] = button;
    else if (name == "tbFlashExport")
      tbFlashExport_ = button;
  }

  struct Item {
    const char* name;
    const char* caption; // with its accelerator
    int image;
    QKeySequence shortcut;
    void (TMainForm::*handler)();
  };
  auto addMenu = [this](const char* title, std::initializer_list<Item> items) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(title));
    for (const Item& item : items) {
      QAction* action = menu->addAction(QString::fromUtf8(item.caption));
      action->setObjectName(QString::fromLatin1(item.name));
      if (item.image >= 0)
        action->setIcon(ToolImage(item.image));
      action->setShortcut(item.shortcut);
      connect(action, &QAction::triggered, this, item.handler);
      const std::string_view name = item.name;
      if (name == "SaveProject")
        saveProjectItem_ = action;
      else if (name == "FlashExport")
        exportItem_ = action;
    }
  };
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  addMenu(
      "&Проект",
      {{"NewProject", "&Новый", 0, QKeySequence(Qt::CTRL | Qt::Key_N), &TMainForm::NewProjectClick},
       {"OpenProject", "&Открыть", 1, QKeySequence(Qt::CTRL | Qt::Key_O),
        &TMainForm::OpenProjectClick},
       {"SaveProject", "&Сохранить", 2, QKeySequence(Qt::CTRL | Qt::Key_S),
        &TMainForm::SaveProjectClick},
       {"SaveAsProject", "Сохранить &как...", 3, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
        &TMainForm::SaveAsProjectClick},
       {"FlashExport", "&Экспорт маршрутов на флеш диск...", 11, QKeySequence(Qt::CTRL | Qt::Key_E),
        &TMainForm::tbFlashExportClick},
       {"ExitProgram", "В&ыход", -1, QKeySequence(), &TMainForm::ExitProgramClick}});
  // Enter and Delete act on the current route only while no cell is edited:
  // an open cell editor takes them first (RouteCellDelegate). Insert copies
  // the current route in the list itself.
  addMenu(
      "&Маршрут",
      {{"AddRoute", "&Добавить", 4, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
        &TMainForm::AddRouteClick},
       {"CloneRoute", "&Копировать", 5, QKeySequence(Qt::CTRL | Qt::Key_D),
        &TMainForm::CloneRouteClick},
       {"EditRoute", "&Редактировать", 6, QKeySequence(Qt::Key_Return), &TMainForm::EditRouteClick},
       {"DeleteRoute", "&Удалить", 7, QKeySequence(Qt::Key_Delete), &TMainForm::DeleteRouteClick}});
  addMenu("&Справка", {{"About", "&О программе", 8, QKeySequence(), &TMainForm::AboutClick}});
  // F10 opens the menu, as in most desktop programs.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(menuKey, &QShortcut::activated, this, [this] {
    if (!menuBar()->actions().isEmpty())
      menuBar()->setActiveAction(menuBar()->actions().constFirst());
  });
}

void TMainForm::BuildRouteList() {
  // The group sits inside the style's margins, like any other group box.
  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  groupBox_ = new QGroupBox(QStringLiteral("Список маршрутов"), central);
  groupBox_->setObjectName(QStringLiteral("GroupBox1"));
  centralLayout->addWidget(groupBox_);
  auto* layout = new QVBoxLayout(groupBox_);
  routeList_ = new RouteGrid(groupBox_);
  routeList_->setObjectName(QStringLiteral("RouteList"));
  routeList_->setColumnCount(3);
  routeList_->setHorizontalHeaderLabels(
      {QStringLiteral("Номер"), QStringLiteral("Маршрут"), QStringLiteral("Остановок")});
  routeList_->horizontalHeader()->setObjectName(QStringLiteral("HeaderControl1"));
  routeList_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  routeList_->horizontalHeader()->setDefaultSectionSize(98);
  routeList_->horizontalHeader()->setStretchLastSection(true);
  // Until a stored layout says otherwise, give the names room to be read.
  routeList_->setColumnWidth(1, 420);
  routeList_->verticalHeader()->hide();
  routeList_->verticalHeader()->setDefaultSectionSize(18);
  routeList_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  // Typing or F2 edits a cell; a double click opens the route editor instead.
  routeList_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  layout->addWidget(routeList_);
  setCentralWidget(central);

  connect(routeList_, &RouteGrid::DeleteRequested, this, &TMainForm::DeleteRouteClick);
  connect(routeList_, &RouteGrid::InsertRequested, this, &TMainForm::CloneRouteClick);
  connect(routeList_, &RouteGrid::CellTextCommitted, this, &TMainForm::RouteListSetEditText);
  connect(routeList_, &RouteGrid::EditRequested, this, &TMainForm::EditRouteClick);
  connect(routeList_, &QTableWidget::cellDoubleClicked, this, [this] { EditRouteClick(); });
  connect(routeList_, &QTableWidget::currentCellChanged, this,
          [this](int row) { project_.SetCurrentRow(row); });
}

void TMainForm::FillRouteList() {
  const std::vector<RouteRow>& rows = project_.Rows();
  const QSignalBlocker blocker(routeList_);
  routeList_->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const RouteRow& row = rows[static_cast<std::size_t>(i)];
    const std::string* texts[3] = {&row.Number, &row.Name, &row.Stations};
    for (int column = 0; column < 3; ++column) {
      auto* item = new QTableWidgetItem(ToQ(*texts[column]));
      if (column == 2)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      routeList_->setItem(i, column, item);
    }
  }
  const int column = std::max(routeList_->currentColumn(), 0);
  routeList_->setCurrentCell(project_.CurrentRow(), column);
}

void TMainForm::UpdateControls() {
  saveProjectItem_->setEnabled(project_.SaveEnabled());
  tbSaveProject_->setEnabled(project_.SaveEnabled());
  tbSaveAsProject_->setEnabled(project_.SaveAsEnabled());
  for (QToolButton* button : routeButtons_)
    button->setEnabled(project_.RouteCommandsEnabled());
  routeList_->setEnabled(project_.RouteListEnabled());
  // Exporting with no project would write an empty route list over a disk.
  tbFlashExport_->setEnabled(project_.HasProject());
  exportItem_->setEnabled(project_.HasProject());
  setWindowTitle(ToQ(project_.Caption()));
}

void TMainForm::ShowError(const std::string& text) {
  prompts_.Message(this, QString::fromUtf8(kErrorCaption), ToQ(text), MessageIcon::Error);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TMainForm::FormShow() {
  CreateCacheFolder(programDir_);
  settings_.Read();
  ApplyGeometry();
  if (pointPicker_)
    pointPicker_->LoadPickerSettings(settings_.ReadPickerSettings());
  const std::string& first = startFile_.empty() ? settings_.LastProject() : startFile_;
  if (!first.empty())
    project_.LoadProject(first);
  project_.Modified = false;
  FillRouteList();
  UpdateControls();
}

void TMainForm::ApplyGeometry() {
  std::optional<MainLayout> layout = settings_.ApplyGeometry();
  if (!layout)
    return;
  // A layout from a larger screen, or a damaged one, must not make a window
  // that the screen cannot show.
  setGeometry(FitToScreen(QRect(layout->left, layout->top, layout->width, layout->height), this));
  for (int i = 0; i < 3; ++i)
    routeList_->setColumnWidth(i, layout->sections[static_cast<std::size_t>(i)] - kSectionExtra);
  lastSection_ = layout->sections[2];
}

MainLayout TMainForm::CurrentLayout() const {
  const QRect frame = geometry();
  MainLayout layout{frame.y(), frame.x(), frame.width(), frame.height(), {}};
  for (int i = 0; i < 2; ++i)
    layout.sections[static_cast<std::size_t>(i)] = routeList_->columnWidth(i) + kSectionExtra;
  // The last column fills the window: its width follows the window, not the
  // user, so the stored one is carried through unchanged.
  layout.sections[2] = lastSection_
                           ? *lastSection_
                           : routeList_->horizontalHeader()->defaultSectionSize() + kSectionExtra;
  return layout;
}

void TMainForm::FormDestroy() {
  // A picker that outlives this window hands its keys now, first as ever;
  // later there would be no settings to take them.
  if (pointPicker_) {
    disconnect(pointPicker_, nullptr, this, nullptr);
    pointPicker_->SavePickerSettings();
    pointPicker_->StoreSettings = nullptr;
  }
  settings_.WriteAtEnd(CurrentLayout(), project_.ProjectFileName);
}

void TMainForm::StoreGeometrySetting(HandedLayout which, const std::string& text) {
  settings_.StoreGeometrySetting(which, text);
}

void TMainForm::CommitCellEdit() {
  // A command acts on what the user sees: a cell being edited is stored first.
  routeList_->CloseCellEditor();
}

bool TMainForm::FormCloseQuery() {
  CommitCellEdit();
  if (!project_.MustAskBeforeClose())
    return true;
  switch (prompts_.Ask(this, QString::fromUtf8(kErrorCaption), QString::fromUtf8(kMsgSaveQuestion),
                       true)) {
  case Answer::Yes: {
    const bool saved = project_.WriteProject();
    UpdateControls();
    return saved;
  }
  case Answer::No:
    return true;
  case Answer::Cancel:
    break;
  }
  return false;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  // Never end under a running export: the disk would be left half written.
  if (exportForm_ && exportForm_->ExportRunning()) {
    prompts_.Message(this, QString::fromUtf8(kErrorCaption),
                     QString::fromUtf8(kMsgWaitingForExport), MessageIcon::Information);
    exportForm_->WaitForExport();
  }
  event->accept();
}

void TMainForm::NewProjectClick() {
  FileDialogSpec request{
      QStringLiteral("Создать новый проект"), kProjectFilter, QStringLiteral("kxrtp"), {}};
  if (!FormCloseQuery())
    return;
  const QString path = prompts_.SaveFileName(this, request);
  if (path.isEmpty())
    return;
  project_.CreateProject(PathFromQ(path));
  FillRouteList();
  UpdateControls();
}

void TMainForm::OpenProjectClick() {
  FileDialogSpec request{QStringLiteral("Открыть проект"), kProjectFilter, {}, {}};
  if (!FormCloseQuery())
    return;
  const QString path = prompts_.OpenFileName(this, request);
  if (path.isEmpty())
    return;
  LoadProjectFile(PathFromQ(path));
}

void TMainForm::LoadProjectFile(const std::string& path) {
  project_.LoadProject(path);
  FillRouteList();
  UpdateControls();
}

void TMainForm::HandOver(const std::string& path) {
  if (isMinimized())
    setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  if (!path.empty()) {
    handedFile_ = path; // a later request replaces one still waiting
    OpenHandedFile();
  }
}

void TMainForm::OpenHandedFile() {
  if (handedFile_.empty())
    return;
  // A project replaced under a modal window would pull the route editor's
  // route or an export's document from under it: the file waits its turn.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->raise();
    modal->activateWindow();
    if (!handOverWaiting_) {
      handOverWaiting_ = true;
      QTimer::singleShot(200, this, [this] {
        handOverWaiting_ = false;
        OpenHandedFile();
      });
    }
    return;
  }
  const std::string path = std::exchange(handedFile_, {});
  if (!FormCloseQuery())
    return;
  LoadProjectFile(path);
}

void TMainForm::SaveProjectClick() {
  CommitCellEdit();
  project_.WriteProject();
  UpdateControls();
}

void TMainForm::SaveAsProjectClick() {
  CommitCellEdit();
  if (!project_.HasProject())
    return;
  FileDialogSpec request{QStringLiteral("Сохранить проект как..."), kProjectFilter,
                         QStringLiteral("kxrtp"), PathToQ(project_.ProjectFileName)};
  const QString path = prompts_.SaveFileName(this, request);
  if (path.isEmpty())
    return;
  project_.WriteProjectAs(PathFromQ(path));
  UpdateControls();
}

void TMainForm::ExitProgramClick() {
  close();
}

void TMainForm::AddRouteClick() {
  CommitCellEdit();
  project_.AddNewRoute();
  FillRouteList();
  UpdateControls();
}

void TMainForm::CloneRouteClick() {
  CommitCellEdit();
  project_.CopyRoute();
  FillRouteList();
  UpdateControls();
}

void TMainForm::DeleteRouteClick() {
  CommitCellEdit();
  project_.RemoveRoute();
  FillRouteList();
  UpdateControls();
}

void TMainForm::EditRouteClick() {
  CommitCellEdit();
  if (!project_.CurrentRoute())
    return;
  // The stored name, which now holds what an open cell editor showed.
  if (project_.Rows()[static_cast<std::size_t>(project_.CurrentRow())].Name.empty()) {
    prompts_.Message(this, QString::fromUtf8(kNamelessRouteCaption),
                     QString::fromUtf8(kMsgEnterRouteName), MessageIcon::None);
    return;
  }
  TStationForm editor(prompts_, this);
  editor.OpenWorkRoute(project_.CurrentRoute());
  editor.StoreGeometry = [this](const std::string& text) {
    StoreGeometrySetting(HandedLayout::StationForm, text);
  };
  editor.PickPoint = [this](PointFileKind kind) { return PickPoint(kind); };
  editor.FileEditForm = fileEditForm_;
  if (!settings_.StationFormText().empty())
    editor.ApplyGeometry(settings_.StationFormText());
  if (editor.exec() != QDialog::Accepted)
    return;
  project_.ReplaceRoute(editor.Route());
  FillRouteList();
  UpdateControls();
}

void TMainForm::SetFileEditForm(TFileEditForm* form) {
  fileEditForm_ = form;
  form->GeometrySource = [this] { return settings_.FileEditFormText(); };
  form->StoreGeometry = [this](const std::string& text) {
    StoreGeometrySetting(HandedLayout::FileEditForm, text);
  };
}

void TMainForm::SetPointPicker(TGetPointForm* picker) {
  pointPicker_ = picker;
  // The picker's keys live in our settings: it hands them back at its end.
  picker->StoreSettings = [this](const PickerSettings& keys) {
    settings_.WritePickerSettings(keys);
  };
  connect(picker, &QObject::destroyed, this, [this] { pointPicker_ = nullptr; });
}

std::optional<PickedPoint> TMainForm::PickPoint(PointFileKind kind) {
  if (!pointPicker_)
    return std::nullopt;
  pointPicker_->OpenFor(kind);
  if (pointPicker_->exec() != QDialog::Accepted)
    return std::nullopt;
  return PickedPoint{pointPicker_->SelectedLatitude(), pointPicker_->SelectedLongitude(),
                     std::to_string(pointPicker_->SelectedRadius())};
}

void TMainForm::tbFlashExportClick() {
  CommitCellEdit();
  if (!exportForm_ || !project_.HasProject())
    return;
  exportForm_->PrepareExport(&*project_.WorkProject);
  exportForm_->exec();
}

void TMainForm::AboutClick() {
  TAboutForm about(this);
  about.exec();
}

void TMainForm::RouteListSetEditText(int column, int row, const QString& text) {
  project_.SetRouteText(column, row, FromQ(text));
  UpdateControls();
}

} // namespace kx
