#include "ui/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTimer>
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
#include "ui/RouteListModel.h"
#include "ui/ScreenFit.h"
#include "ui/StationForm.h"
#include "ui/UndoActions.h"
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
  BuildRouteList();
  BuildOverview();
  BuildFindingsPanel();
  BuildActions();
  UpdateControls();
}

TMainForm::~TMainForm() {
  // A cell editor still open commits as the window's widgets go; by then this
  // object is no main window any more and must not be called.
  disconnect(routeList_, nullptr, this, nullptr);
  FormDestroy();
  // The list and its model read the project, which goes before the widgets do.
  delete routeList_;
  project_.SetRowObserver(nullptr);
}

void TMainForm::BuildRouteList() {
  // The group sits inside the style's margins, like any other group box.
  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  groupBox_ = new QGroupBox(tr("Список маршрутов"), central);
  groupBox_->setObjectName(QStringLiteral("GroupBox1"));
  centralLayout->addWidget(groupBox_);
  auto* layout = new QVBoxLayout(groupBox_);
  routeModel_ = new RouteListModel(project_, this);
  project_.SetRowObserver(routeModel_);
  routeList_ = new RouteGrid(groupBox_);
  routeList_->setObjectName(QStringLiteral("RouteList"));
  routeList_->setModel(routeModel_);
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
  connect(routeList_, &QAbstractItemView::doubleClicked, this, [this] { EditRouteClick(); });
  connect(routeList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Rows shifting under an operation are not the user's choice.
            if (!showingCurrentRow_)
              project_.SetCurrentRow(current.row());
          });
  ShowCurrentRow();
}

void TMainForm::ShowCurrentRow() {
  const QScopedValueRollback<bool> guard(showingCurrentRow_, true);
  const int column = std::max(routeList_->currentIndex().column(), 0);
  routeList_->setCurrentIndex(routeModel_->index(project_.CurrentRow(), column));
}

void TMainForm::AfterRouteCommand() {
  ShowCurrentRow();
  UpdateControls();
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
  tbCheckProject_->setEnabled(project_.HasProject());
  checkItem_->setEnabled(project_.HasProject());
  setWindowTitle(ToQ(project_.Caption()));
  if (undoActions_)
    undoActions_->Refresh();
}

void TMainForm::ShowError(const std::string& text) {
  prompts_.Message(this, CoreText(kErrorCaption), ToQ(text), MessageIcon::Error);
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
  AfterRouteCommand();
  StartOverview();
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
  StoreOverviewLayout();
  settings_.WriteAtEnd(CurrentLayout(), project_.FileName());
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
  switch (prompts_.Ask(this, CoreText(kErrorCaption), CoreText(kMsgSaveQuestion),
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
    prompts_.Message(this, CoreText(kErrorCaption),
                     tr(kMsgWaitingForExport), MessageIcon::Information);
    exportForm_->WaitForExport();
  }
  event->accept();
}

void TMainForm::NewProjectClick() {
  FileDialogSpec request{
      tr("Создать новый проект"), kProjectFilter, QStringLiteral("kxrtp"), {}};
  if (!FormCloseQuery())
    return;
  const QString path = prompts_.SaveFileName(this, request);
  if (path.isEmpty())
    return;
  project_.CreateProject(PathFromQ(path));
  AfterRouteCommand();
}

void TMainForm::OpenProjectClick() {
  FileDialogSpec request{tr("Открыть проект"), kProjectFilter, {}, {}};
  if (!FormCloseQuery())
    return;
  const QString path = prompts_.OpenFileName(this, request);
  if (path.isEmpty())
    return;
  LoadProjectFile(PathFromQ(path));
}

void TMainForm::LoadProjectFile(const std::string& path) {
  project_.LoadProject(path);
  AfterRouteCommand();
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
  FileDialogSpec request{tr("Сохранить проект как..."), kProjectFilter,
                         QStringLiteral("kxrtp"), PathToQ(project_.FileName())};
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
  AfterRouteCommand();
}

void TMainForm::CloneRouteClick() {
  CommitCellEdit();
  project_.CopyRoute();
  AfterRouteCommand();
}

void TMainForm::DeleteRouteClick() {
  CommitCellEdit();
  project_.RemoveRoute();
  AfterRouteCommand();
}

void TMainForm::MoveRouteUpClick() {
  CommitCellEdit();
  project_.MoveRoute(-1);
  AfterRouteCommand();
}

void TMainForm::MoveRouteDownClick() {
  CommitCellEdit();
  project_.MoveRoute(1);
  AfterRouteCommand();
}

void TMainForm::UndoStep(bool undo) {
  CommitCellEdit();
  if (undo)
    project_.Undo();
  else
    project_.Redo();
  AfterRouteCommand();
}

void TMainForm::EditRouteClick() {
  EditRoute(std::nullopt);
}

void TMainForm::EditRoute(std::optional<EditorStart> start) {
  CommitCellEdit();
  if (!project_.CurrentRoute())
    return;
  // The stored name, which now holds what an open cell editor showed.
  if (project_.Rows()[static_cast<std::size_t>(project_.CurrentRow())].Name.empty()) {
    prompts_.Message(this, QString::fromUtf8(kNamelessRouteCaption),
                     tr(kMsgEnterRouteName), MessageIcon::None);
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
  editor.StoreMapGeometry = [this](const std::string& text) {
    StoreGeometrySetting(HandedLayout::StationFormMap, text);
  };
  editor.ApplyMapLayout(settings_.Handed(HandedLayout::StationFormMap));
  editor.SetTiles(tiles_);
  if (start)
    editor.StartAt(*start);
  if (editor.exec() != QDialog::Accepted)
    return;
  project_.ReplaceRoute(editor.Route());
  AfterRouteCommand();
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
  exportForm_->PrepareExport(&project_.Document());
  exportForm_->exec();
}

void TMainForm::AboutClick() {
  TAboutForm about(this);
  about.exec();
}

void TMainForm::RouteListSetEditText(int column, int row, const QString& text) {
  // The list moves on by itself (Tab, a click on another cell): it keeps its row.
  project_.SetRouteText(column, row, FromQ(text));
  UpdateControls();
}

} // namespace kx
