#include "ui/GetPointForm.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>
#include <utility>
#include <vector>

#include "app/AppPaths.h"
#include "app/IniFile.h"
#include "app/LayoutText.h"
#include "import/CheckPointFile.h"
#include "import/KmlFile.h"
#include "import/WaypointFile.h"
#include "text/Numbers.h"
#include "ui/QtText.h"
#include "ui/ScreenFit.h"
#include "ui/UserPrompts.h"

namespace kx {

namespace {

enum Column { NameColumn, LatitudeColumn, LongitudeColumn, RadiusColumn };
constexpr int kColumnWidth[3] = {200, 100, 100};
constexpr int kColumnMinWidth[3] = {100, 50, 50};
// A stored width of 0 or below means "never set".
constexpr int kStoredColumnFallback[3] = {200, 70, 70};
constexpr std::size_t kLayoutCount = 7;

QString DialogFilter(PickerMode mode) {
  switch (mode) {
  case PickerMode::CheckPoints:
    return QStringLiteral("Контрольные точки Кестрикс'а (*.chp);;Все файлы (*)");
  case PickerMode::Waypoints:
    return QStringLiteral("Файл точек Ozi Explorer (*.wpt);;Все файлы (*)");
  case PickerMode::Kml:
    return QStringLiteral("Google Earth KML файл (*.kml);;Все файлы (*)");
  case PickerMode::None:
    break;
  }
  return QStringLiteral("Все файлы (*)");
}

// The window's own account of a file that gave no rows.
constexpr const char* kMsgPointFileUnread = "Не удалось прочитать файл: ";
constexpr const char* kMsgPointFileNotFound = "Файл не найден.";
constexpr const char* kMsgKmlFileDamaged = "Ошибка в файле KML.";
constexpr const char* kMsgPointFileDamaged = "Ошибка в файле точек.";

std::size_t ModeIndex(PickerMode mode) {
  return static_cast<std::size_t>(mode) - 1;
}

} // namespace

TGetPointForm::TGetPointForm(UserPrompts& prompts, std::string settingsPath, QWidget* parent)
    : QDialog(parent), prompts_(prompts), settingsPath_(std::move(settingsPath)) {
  setObjectName(QStringLiteral("GetPointForm"));
  setWindowTitle(QStringLiteral("Выбор точки"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  setMinimumSize(300, 200);
  BuildWindow();
  resize(540, 400);
  // The window sees every key before its controls do.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>())
    child->installEventFilter(this);
}

TGetPointForm::~TGetPointForm() {
  // Without the stored values read there is nothing of ours to keep, and
  // writing would blank the remembered files of the last run.
  if (settingsRead_)
    SavePickerSettings();
  ClearPoints();
}

void TGetPointForm::BuildWindow() {
  auto* layout = new QVBoxLayout(this);

  auto* fileRow = new QHBoxLayout();
  Label1_ = new QLabel(QStringLiteral("Файл"), this);
  Label1_->setObjectName(QStringLiteral("Label1"));
  edFile_ = new QLineEdit(this);
  edFile_->setObjectName(QStringLiteral("edFile"));
  edFile_->setReadOnly(true);
  Label1_->setBuddy(edFile_);
  btnOpen_ = new QPushButton(QStringLiteral("..."), this);
  btnOpen_->setObjectName(QStringLiteral("btnOpen"));
  btnOpen_->setAutoDefault(false);
  btnOpen_->setFixedWidth(btnOpen_->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  fileRow->addWidget(Label1_);
  fileRow->addWidget(edFile_, 1);
  fileRow->addWidget(btnOpen_);
  layout->addLayout(fileRow);

  // Why the list holds no rows of the file last asked for; hidden otherwise.
  lblFileError_ = new QLabel(this);
  lblFileError_->setObjectName(QStringLiteral("lblFileError"));
  lblFileError_->setWordWrap(true);
  lblFileError_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblFileError_->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
  lblFileError_->hide();
  layout->addWidget(lblFileError_);

  lvPoints_ = new QTreeWidget(this);
  lvPoints_->setObjectName(QStringLiteral("lvPoints"));
  lvPoints_->setRootIsDecorated(false);
  lvPoints_->setItemsExpandable(false);
  lvPoints_->setUniformRowHeights(true);
  lvPoints_->setAllColumnsShowFocus(true);
  lvPoints_->setSelectionMode(QAbstractItemView::SingleSelection);
  lvPoints_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvPoints_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvPoints_->setHeaderLabels({QStringLiteral("Название"), QStringLiteral("Широта"),
                              QStringLiteral("Долгота"), QStringLiteral("Радиус")});
  for (int column = LatitudeColumn; column <= RadiusColumn; ++column)
    lvPoints_->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  QHeaderView* header = lvPoints_->header();
  header->setSectionsMovable(false);
  header->setMinimumSectionSize(kColumnMinWidth[LatitudeColumn]);
  for (int column = NameColumn; column < RadiusColumn; ++column)
    lvPoints_->setColumnWidth(column, kColumnWidth[column]);
  // The header knows only one minimum for all columns; the name column keeps a wider one.
  connect(header, &QHeaderView::sectionResized, this, [header](int column, int, int size) {
    if (column < RadiusColumn && size < kColumnMinWidth[column])
      header->resizeSection(column, kColumnMinWidth[column]);
  });
  layout->addWidget(lvPoints_, 1);

  auto* buttons = new QHBoxLayout();
  btnOk_ = new QPushButton(QStringLiteral("ОК"), this);
  btnOk_->setObjectName(QStringLiteral("btnOk"));
  btnCancel_ = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  // Enter is the window's own key (see FormKeyPress), never a default button's.
  btnOk_->setAutoDefault(false);
  btnCancel_->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(btnOk_);
  buttons->addWidget(btnCancel_);
  layout->addLayout(buttons);

  connect(btnOpen_, &QPushButton::clicked, this, &TGetPointForm::btnOpenClick);
  connect(btnOk_, &QPushButton::clicked, this, &TGetPointForm::btnOkClick);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

std::string& TGetPointForm::LastFile(PickerMode mode) {
  return lastFiles_[ModeIndex(mode)];
}

bool& TGetPointForm::Loaded(PickerMode mode) {
  return loaded_[ModeIndex(mode)];
}

void TGetPointForm::LoadPickerSettings() {
  const IniFile ini = IniFile::Load(settingsPath_);
  layoutText_ = ini.Read(kSettingsSection, kKeyGetPointForm);
  LastFile(PickerMode::CheckPoints) = ini.Read(kSettingsSection, kKeyLastChpFile);
  LastFile(PickerMode::Waypoints) = ini.Read(kSettingsSection, kKeyLastWptFile);
  LastFile(PickerMode::Kml) = ini.Read(kSettingsSection, kKeyLastKmlFile);
  settingsRead_ = true;
}

void TGetPointForm::SavePickerSettings() {
  // A settings file that is there but cannot be read is never replaced by our
  // four keys: everything else in it would be lost.
  std::optional<IniFile> ini = IniFile::LoadForUpdate(settingsPath_);
  if (!ini)
    return;
  ini->Write(kSettingsSection, kKeyGetPointForm, layoutText_);
  ini->Write(kSettingsSection, kKeyLastChpFile, LastFile(PickerMode::CheckPoints));
  ini->Write(kSettingsSection, kKeyLastWptFile, LastFile(PickerMode::Waypoints));
  ini->Write(kSettingsSection, kKeyLastKmlFile, LastFile(PickerMode::Kml));
  ini->Save(settingsPath_); // at program end there is no one left to tell of a failure
}

void TGetPointForm::ShowMessage(const std::string& title, const std::string& text) {
  lastReaderMessage_ = text;
  prompts_.Message(this, ToQ(title), ToQ(text), MessageIcon::Error);
}

void TGetPointForm::ShowLoadFailure(PickerMode mode, const std::string& fileName) {
  std::string reason = lastReaderMessage_;
  if (reason.empty()) { // the KML reader fails silently
    if (!QFileInfo::exists(PathToQ(fileName)))
      reason = kMsgPointFileNotFound;
    else
      reason = mode == PickerMode::Kml ? kMsgKmlFileDamaged : kMsgPointFileDamaged;
  }
  lblFileError_->setText(QString::fromUtf8(kMsgPointFileUnread) + PathToQ(fileName) +
                         QLatin1Char('\n') + ToQ(reason));
  lblFileError_->show();
}

void TGetPointForm::ClearPoints() {
  lvPoints_->clear();
  loaded_ = {};
}

bool TGetPointForm::LoadFile(PickerMode mode, const std::string& fileName) {
  ClearPoints();
  lastReaderMessage_.clear();
  std::vector<PointRow> rows;
  bool read = false;
  switch (mode) {
  case PickerMode::CheckPoints:
    if (std::optional<CheckPointList> points = ReadCheckPointFile(fileName, *this)) {
      rows = CheckPointRows(*points);
      read = true;
    }
    break;
  case PickerMode::Waypoints:
    read = ReadWaypointFile(fileName, rows, *this);
    break;
  case PickerMode::Kml:
    read = ReadKmlFile(fileName, rows); // rows read before a failure are listed too
    break;
  case PickerMode::None:
    return false;
  }
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  for (const PointRow& row : rows) {
    auto* item = new QTreeWidgetItem(
        QStringList{ToQ(row.Name), ToQ(row.Latitude), ToQ(row.Longitude), ToQ(row.Radius)});
    for (int column = LatitudeColumn; column <= RadiusColumn; ++column)
      item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    items.append(item);
  }
  lvPoints_->addTopLevelItems(items);
  if (!read)
    ShowLoadFailure(mode, fileName);
  return read;
}

void TGetPointForm::OpenFor(PickerMode mode) {
  edFile_->clear();
  lblFileError_->hide();
  mode_ = mode;
  const std::string& file = LastFile(mode);
  // Rows of this mode's file still in the list are not read again.
  if (!file.empty() && !Loaded(mode) && LoadFile(mode, file)) {
    Loaded(mode) = true;
    edFile_->setText(PathToQ(file));
  }
}

void TGetPointForm::btnOpenClick() {
  if (mode_ != PickerMode::None) {
    const QString chosen = prompts_.OpenFileName(
        this, {QString(), DialogFilter(mode_), QString(), PathToQ(LastFile(mode_))});
    if (!chosen.isEmpty()) {
      const std::string file = PathFromQ(chosen);
      lblFileError_->hide();
      if (mode_ == PickerMode::Waypoints) {
        // The waypoint file is kept whatever its reader thinks of it.
        LastFile(mode_) = file;
        edFile_->setText(chosen);
        Loaded(mode_) = LoadFile(mode_, file);
      } else if (LoadFile(mode_, file)) {
        Loaded(mode_) = true;
        LastFile(mode_) = file;
        edFile_->setText(chosen);
      } else {
        // The list holds no rows of the remembered file now; the label says
        // which file failed and why.
        edFile_->clear();
      }
    }
  }
  UpdateOkButton();
}

void TGetPointForm::UpdateOkButton() {
  if (lvPoints_->topLevelItemCount() > 0) {
    lvPoints_->setFocus();
    btnOk_->setEnabled(true);
  } else {
    btnOk_->setEnabled(false);
  }
}

void TGetPointForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous())
    FormShow();
}

void TGetPointForm::FormShow() {
  UpdateOkButton();
  ApplyGeometry();
}

void TGetPointForm::ApplyGeometry() {
  // Each number read replaces its remembered value, also when the text breaks off later.
  std::size_t read = 0;
  while (read < kLayoutCount && ParseLayout(layoutText_, read + 1).complete)
    ++read;
  const std::vector<int> numbers = ParseLayout(layoutText_, kLayoutCount).values;
  for (std::size_t i = 0; i < read; ++i)
    rememberedLayout_[i] = numbers[i];
  if (read < kLayoutCount)
    return;
  const std::array<int, 7>& n = rememberedLayout_;
  setGeometry(FitToScreen(QRect(n[1], n[0], n[2], n[3]), this));
  for (int column = NameColumn; column < RadiusColumn; ++column) {
    const int stored = n[static_cast<std::size_t>(4 + column)];
    lvPoints_->setColumnWidth(column, stored <= 0 ? kStoredColumnFallback[column] : stored);
  }
}

std::array<int, 7> TGetPointForm::CurrentLayout() const {
  const QRect frame = geometry();
  return {frame.y(),
          frame.x(),
          frame.width(),
          frame.height(),
          lvPoints_->columnWidth(NameColumn),
          lvPoints_->columnWidth(LatitudeColumn),
          lvPoints_->columnWidth(LongitudeColumn)};
}

void TGetPointForm::done(int result) {
  if (FormCloseQuery(result))
    QDialog::done(result);
}

bool TGetPointForm::FormCloseQuery(int result) {
  if (result == Accepted) {
    const QList<QTreeWidgetItem*> selected = lvPoints_->selectedItems();
    if (selected.isEmpty()) {
      prompts_.Message(this, QString::fromUtf8(kPointPickerTitle),
                       QString::fromUtf8(kMsgChoosePoint), MessageIcon::Error);
      return false;
    }
    const QTreeWidgetItem* row = selected.constFirst();
    selectedLatitude_ = FromQ(row->text(LatitudeColumn));
    selectedLongitude_ = FromQ(row->text(LongitudeColumn));
    selectedRadius_ = ReadLooseInt32(FromQ(row->text(RadiusColumn))).value_or(kDefaultPickedRadius);
  }
  // The remembered numbers move only at the next show, so an unchanged
  // window leaves the stored text as the user's file had it.
  const std::array<int, 7> current = CurrentLayout();
  if (current != rememberedLayout_)
    layoutText_ = FormatLayout(std::vector<int>(current.begin(), current.end()));
  return true;
}

bool TGetPointForm::FormKeyPress(int key) {
  switch (key) {
  case Qt::Key_Escape:
    btnCancel_->click();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // A button reached with Tab answers Enter itself, as a button should.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
      button->click();
    else
      btnOkClick();
    return true;
  default:
    return false;
  }
}

bool TGetPointForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(event)->key()))
    return true;
  if (event->type() == QEvent::MouseButtonDblClick && watched == lvPoints_->viewport())
    lvPointsDblClick();
  return QDialog::eventFilter(watched, event);
}

} // namespace kx
