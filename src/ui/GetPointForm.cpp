#include "ui/GetPointForm.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>
#include <vector>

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

QString DialogFilter(PointFileKind kind) {
  switch (kind) {
  case PointFileKind::CheckPoint:
    return QCoreApplication::translate("kx::TGetPointForm", "Контрольные точки Кестрикс'а (*.chp);;Все файлы (*)");
  case PointFileKind::Waypoint:
    return QCoreApplication::translate("kx::TGetPointForm", "Файл точек Ozi Explorer (*.wpt);;Все файлы (*)");
  case PointFileKind::Kml:
  case PointFileKind::Kmz:
    return QCoreApplication::translate("kx::TGetPointForm", 
        "Google Earth KML файл (*.kml);;Google Earth KMZ файл (*.kmz);;Все файлы (*)");
  case PointFileKind::Gpx:
    return QCoreApplication::translate("kx::TGetPointForm", "Файл GPX (*.gpx);;Все файлы (*)");
  }
  return QCoreApplication::translate("kx::TGetPointForm", "Все файлы (*)");
}

// The window's own account of a file that gave no rows.
constexpr const char* kMsgPointFileUnread = QT_TRANSLATE_NOOP("kx::TGetPointForm", "Не удалось прочитать файл: ");

} // namespace

TGetPointForm::TGetPointForm(UserPrompts& prompts, QWidget* parent)
    : TCheckedDialog(parent), prompts_(prompts) {
  setObjectName(QStringLiteral("GetPointForm"));
  setWindowTitle(tr("Выбор точки"));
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
  SavePickerSettings();
  ClearPoints();
}

void TGetPointForm::BuildWindow() {
  auto* layout = new QVBoxLayout(this);

  auto* fileRow = new QHBoxLayout();
  Label1_ = new QLabel(tr("Файл"), this);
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
  lvPoints_->setHeaderLabels({tr("Название"), tr("Широта"),
                              tr("Долгота"), tr("Радиус")});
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

  // Enter is the window's own key (see FormKeyPress), never a default button's.
  const OkCancelButtons buttons = AddOkCancelRow(layout, this, tr("ОК"));
  btnOk_ = buttons.Ok;
  btnCancel_ = buttons.Cancel;

  connect(btnOpen_, &QPushButton::clicked, this, &TGetPointForm::btnOpenClick);
  connect(btnOk_, &QPushButton::clicked, this, &TGetPointForm::btnOkClick);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

std::string& TGetPointForm::LastFile(PointFileKind kind) {
  switch (kind) {
  case PointFileKind::CheckPoint:
    return keys_.LastChpFile;
  case PointFileKind::Waypoint:
    return keys_.LastWptFile;
  case PointFileKind::Gpx:
    return keys_.LastGpxFile;
  case PointFileKind::Kml:
  case PointFileKind::Kmz: // a KMZ file is chosen in the KML mode
    break;
  }
  return keys_.LastKmlFile;
}

bool& TGetPointForm::Loaded(PointFileKind kind) {
  return loaded_[static_cast<std::size_t>(kind)];
}

void TGetPointForm::LoadPickerSettings(PickerSettings keys) {
  keys_ = std::move(keys);
  settingsRead_ = true;
}

void TGetPointForm::SavePickerSettings() {
  // Without the stored values read there is nothing of ours to keep, and
  // handing empty keys back would blank the remembered files of the last run.
  if (settingsRead_ && StoreSettings)
    StoreSettings(keys_);
}

void TGetPointForm::ShowMessage(const std::string& title, const std::string& text) {
  prompts_.Message(this, ToQ(title), ToQ(text), MessageIcon::Error);
}

void TGetPointForm::ShowLoadFailure(const std::string& fileName, const std::string& reason) {
  lblFileError_->setText(tr(kMsgPointFileUnread) + PathToQ(fileName) + QLatin1Char('\n') +
                         ToQ(reason));
  lblFileError_->show();
}

void TGetPointForm::ClearPoints() {
  lvPoints_->clear();
  loaded_ = {};
}

bool TGetPointForm::LoadFile(PointFileKind kind, const std::string& fileName) {
  ClearPoints();
  std::vector<PointRow> rows; // KML rows read before a failure are listed too
  const PointFileRead read = ReadPointRows(fileName, kind, rows, *this);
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
  if (!read.Read)
    ShowLoadFailure(fileName, read.Failure);
  return read.Read;
}

void TGetPointForm::OpenFor(PointFileKind kind) {
  edFile_->clear();
  lblFileError_->hide();
  mode_ = kind;
  const std::string& file = LastFile(kind);
  // Rows of this kind's file still in the list are not read again.
  if (!file.empty() && !Loaded(kind) && LoadFile(kind, file)) {
    Loaded(kind) = true;
    edFile_->setText(PathToQ(file));
  }
}

void TGetPointForm::btnOpenClick() {
  if (mode_) {
    const PointFileKind kind = *mode_;
    const QString chosen = prompts_.OpenFileName(
        this, {QString(), DialogFilter(kind), QString(), PathToQ(LastFile(kind))});
    if (!chosen.isEmpty()) {
      const std::string file = PathFromQ(chosen);
      lblFileError_->hide();
      if (kind == PointFileKind::Waypoint) {
        // The waypoint file is kept whatever its reader thinks of it.
        LastFile(kind) = file;
        edFile_->setText(chosen);
        Loaded(kind) = LoadFile(kind, file);
      } else if (LoadFile(kind, file)) {
        Loaded(kind) = true;
        LastFile(kind) = file;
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

void TGetPointForm::FormShow() {
  UpdateOkButton();
  ApplyGeometry();
}

void TGetPointForm::ApplyGeometry() {
  // Each number read is remembered, also when the text breaks off later.
  if (!rememberedLayout_.Read(keys_.Layout))
    return;
  const WindowLayout& n = rememberedLayout_;
  setGeometry(FitToScreen(QRect(n[1], n[0], n[2], n[3]), this));
  for (int column = NameColumn; column < RadiusColumn; ++column)
    lvPoints_->setColumnWidth(
        column, n.WidthOr(static_cast<std::size_t>(4 + column), kStoredColumnFallback[column]));
}

std::vector<int> TGetPointForm::CurrentLayout() const {
  const QRect frame = geometry();
  return {frame.y(),
          frame.x(),
          frame.width(),
          frame.height(),
          lvPoints_->columnWidth(NameColumn),
          lvPoints_->columnWidth(LatitudeColumn),
          lvPoints_->columnWidth(LongitudeColumn)};
}

bool TGetPointForm::FormCloseQuery(int result) {
  if (result == Accepted) {
    const QList<QTreeWidgetItem*> selected = lvPoints_->selectedItems();
    if (selected.isEmpty()) {
      prompts_.Message(this, CoreText(kPointPickerTitle), tr(kMsgChoosePoint), MessageIcon::Error);
      return false;
    }
    const QTreeWidgetItem* row = selected.constFirst();
    selectedLatitude_ = FromQ(row->text(LatitudeColumn));
    selectedLongitude_ = FromQ(row->text(LongitudeColumn));
    selectedRadius_ = ReadLooseInt32(FromQ(row->text(RadiusColumn))).value_or(kDefaultPickedRadius);
  }
  // The remembered numbers move only at the next show, so an unchanged
  // window leaves the stored text as the user's file had it.
  if (std::optional<std::string> changed = rememberedLayout_.ChangedText(CurrentLayout()))
    keys_.Layout = std::move(*changed);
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
