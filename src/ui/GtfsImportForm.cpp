/*
 * Lets the user choose a GTFS feed, either a .zip file or a folder, reads it on a background job,
 * lists its routes as checkable rows and imports the checked ones. Choosing a feed runs OpenFeed,
 * which starts the job. FeedEnded stores the feed and calls ListRoutes, which fills the list and
 * applies the filter. The OK button stays disabled until a feed is loaded and at least one route
 * is checked. btnOkClick passes the checked route ids and the two spin box values to
 * gtfs::ImportRoutes and keeps the result. CheckedRoutes relies on row i of lvRoutes_ being
 * feed_->routes[i].
 */
#include "ui/GtfsImportForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <chrono>

#include "ui/QtText.h"
#include "ui/UserPrompts.h"

namespace kx {

namespace {

// If the read finishes within this wait, OpenFeed handles the result at once instead of waiting
// for the ending callback.
constexpr auto kBriefWait = std::chrono::milliseconds(50);

// kColumns is not a column; it is the column count (5) given to setColumnCount.
enum Column { kNumber, kName, kId, kTrips, kStops, kColumns };

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QSpinBox* SpinBox(QWidget* parent, const char* name, int low, int high, int value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(low, high);
  box->setValue(value);
  return box;
}

// "5 / 4": a figure of both directions.
QString Both(std::size_t forward, std::size_t reverse) {
  return QStringLiteral("%1 / %2").arg(forward).arg(reverse);
}

} // namespace

TGtfsImportForm::TGtfsImportForm(UserPrompts& prompts, QWidget* parent, FeedReader reader)
    : QDialog(parent), prompts_(prompts), reader_(std::move(reader)),
      link_(std::make_shared<WindowLink>(this)) {
  setObjectName(QStringLiteral("GtfsImportForm"));
  setWindowTitle(tr(kGtfsImportCaption));

  edFeed_ = new QLineEdit(this);
  edFeed_->setObjectName(QStringLiteral("edFeed"));
  edFeed_->setReadOnly(true);
  btnFeedFile_ = Button(this, "btnFeedFile", tr("Файл..."));
  btnFeedFolder_ = Button(this, "btnFeedFolder", tr("Папка..."));
  lblStatus_ = new QLabel(tr("Выберите набор GTFS: файл .zip или папку"), this);
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setWordWrap(true);
  edFilter_ = new QLineEdit(this);
  edFilter_->setObjectName(QStringLiteral("edFilter"));
  edFilter_->setPlaceholderText(tr("Номер, название или route_id"));
  lvRoutes_ = new QTreeWidget(this);
  lvRoutes_->setObjectName(QStringLiteral("lvRoutes"));
  lvRoutes_->setRootIsDecorated(false);
  lvRoutes_->setColumnCount(kColumns);
  lvRoutes_->setHeaderLabels({tr("Номер"), tr("Название"),
                              QStringLiteral("route_id"), tr("Рейсы"),
                              tr("Остановки")});
  lvRoutes_->header()->setSectionResizeMode(kName, QHeaderView::Stretch);
  lvRoutes_->header()->setStretchLastSection(false);
  // The zone radius allows 1 to 100000 and starts at 50; the capture angle allows 0 to 90 and
  // starts at 45. Both go unchanged into ImportOptions.
  sbRadius_ = SpinBox(this, "sbRadius", 1, 100000, 50);
  sbCapture_ = SpinBox(this, "sbCapture", 0, 90, 45);
  btnOk_ = Button(this, "btnOk", tr("Импортировать"));
  btnCancel_ = Button(this, "btnCancel", tr("Отмена"));
  // Enter presses Import, but only when UpdateOk has enabled it.
  btnOk_->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Набор GTFS:"), this), 0, 0);
  grid->addWidget(edFeed_, 0, 1);
  grid->addWidget(btnFeedFile_, 0, 2);
  grid->addWidget(btnFeedFolder_, 0, 3);
  grid->addWidget(new QLabel(tr("Фильтр:"), this), 1, 0);
  grid->addWidget(edFilter_, 1, 1, 1, 3);
  auto* zone = new QHBoxLayout;
  zone->addWidget(new QLabel(tr("Радиус зоны:"), this));
  zone->addWidget(sbRadius_);
  zone->addSpacing(16);
  zone->addWidget(new QLabel(tr("Угол захвата:"), this));
  zone->addWidget(sbCapture_);
  zone->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk_);
  buttons->addWidget(btnCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lblStatus_);
  layout->addWidget(lvRoutes_, 1);
  layout->addLayout(zone);
  layout->addLayout(buttons);
  resize(720, 480);

  connect(btnFeedFile_, &QPushButton::clicked, this, &TGtfsImportForm::btnFeedFileClick);
  connect(btnFeedFolder_, &QPushButton::clicked, this, &TGtfsImportForm::btnFeedFolderClick);
  connect(edFilter_, &QLineEdit::textChanged, this, &TGtfsImportForm::edFilterChanged);
  // Checking or unchecking a row emits itemChanged, so the OK button follows the check marks.
  // ListRoutes blocks these signals while it fills the list.
  connect(lvRoutes_, &QTreeWidget::itemChanged, this, [this] { UpdateOk(); });
  connect(btnOk_, &QPushButton::clicked, this, &TGtfsImportForm::btnOkClick);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  // feed_ is still empty here, so the button starts disabled.
  UpdateOk();
}

TGtfsImportForm::~TGtfsImportForm() {
  // Cutting the link means a read still running ends without calling back into a destroyed window.
  link_->Cut();
}

void TGtfsImportForm::btnFeedFileClick() {
  FileDialogSpec spec;
  spec.title = tr("Набор GTFS");
  spec.filter = tr("Набор GTFS (*.zip);;Все файлы (*)");
  spec.startPath = edFeed_->text();
  const QString path = prompts_.OpenFileName(this, spec);
  if (!path.isEmpty())
    OpenFeed(path);
}

void TGtfsImportForm::btnFeedFolderClick() {
  const QString path =
      prompts_.ExistingFolder(this, tr("Папка набора GTFS"), edFeed_->text());
  if (!path.isEmpty())
    OpenFeed(path);
}

void TGtfsImportForm::OpenFeed(const QString& path) {
  edFeed_->setText(path);
  // Dropping the old feed first keeps OK disabled and CheckedRoutes empty while the new feed is
  // read.
  feed_.reset();
  lvRoutes_->clear();
  lblStatus_->setText(tr(kGtfsReading));
  UpdateOk();
  // The reading works on its own copies: the window may close meanwhile.
  feedJob_ = FeedJob::Start(
      link_, [reader = reader_, file = PathFromQ(path)] { return reader(file); },
      [this](const std::shared_ptr<FeedJob>& job) { FeedEnded(job); });
  // A result handled here resets feedJob_, so if the ending callback still arrives later,
  // FeedEnded's identity check drops it.
  if (feedJob_->WaitBriefly(kBriefWait))
    FeedEnded(feedJob_);
}

void TGtfsImportForm::FeedEnded(std::shared_ptr<FeedJob> job) {
  // A job that a later OpenFeed has replaced is ignored, and its result is lost with it.
  if (job != feedJob_)
    return;
  feedJob_.reset();
  gtfs::FeedRead read = job->Take();
  // On failure the status shows the reader's message, the list stays empty and OK stays disabled.
  if (!read.feed) {
    lblStatus_->setText(ToQ(read.error.message));
    UpdateOk();
    return;
  }
  feed_ = std::move(read.feed);
  lblStatus_->setText(tr("Маршрутов в наборе: %1. Отметьте те, что нужны в проекте.")
                          .arg(feed_->routes.size()));
  ListRoutes();
}

void TGtfsImportForm::ListRoutes() {
  const QSignalBlocker blocker(lvRoutes_);
  lvRoutes_->clear();
  QList<QTreeWidgetItem*> items;
  for (const gtfs::Route& route : feed_->routes) {
    auto* item = new QTreeWidgetItem;
    // The forward direction's representative stop list gives the forward stop count and, when
    // longName is empty, the name built by EndsName.
    const std::vector<std::uint32_t>& stops = route.forward.Representative();
    item->setText(kNumber, ToQ(route.shortName));
    item->setText(kName, ToQ(route.longName.empty() ? gtfs::EndsName(*feed_, stops) : route.longName));
    item->setText(kId, ToQ(route.id));
    item->setText(kTrips, Both(route.forward.trips, route.reverse.trips));
    item->setText(kStops, Both(stops.size(), route.reverse.Representative().size()));
    item->setTextAlignment(kTrips, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(kStops, Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(kNumber, Qt::Unchecked);
    items.append(item);
  }
  lvRoutes_->addTopLevelItems(items);
  for (int column : {kNumber, kId, kTrips, kStops})
    lvRoutes_->resizeColumnToContents(column);
  // The text already in the filter box is applied to the new rows, so a filter typed before the
  // feed loaded still holds.
  edFilterChanged(edFilter_->text());
  UpdateOk();
}

// A trimmed empty text shows every row. Otherwise a row is shown when its number, name or id
// contains the text, ignoring case: "12" shows a route numbered "112". Hidden rows keep their
// check marks, and CheckedRoutes still counts them.
void TGtfsImportForm::edFilterChanged(const QString& text) {
  const QString wanted = text.trimmed();
  for (int i = 0; i < lvRoutes_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvRoutes_->topLevelItem(i);
    bool shown = wanted.isEmpty();
    for (int column : {kNumber, kName, kId})
      shown = shown || item->text(column).contains(wanted, Qt::CaseInsensitive);
    item->setHidden(!shown);
  }
}

std::vector<std::string> TGtfsImportForm::CheckedRoutes() const {
  std::vector<std::string> ids;
  // Index i maps to feed_->routes[i] because ListRoutes adds rows in feed order and the list is
  // never sorted. With no feed the result is empty.
  for (int i = 0; feed_ && i < lvRoutes_->topLevelItemCount(); ++i) {
    if (lvRoutes_->topLevelItem(i)->checkState(kNumber) == Qt::Checked)
      ids.push_back(feed_->routes[static_cast<std::size_t>(i)].id);
  }
  return ids;
}

void TGtfsImportForm::UpdateOk() {
  btnOk_->setEnabled(feed_ && !CheckedRoutes().empty());
}

void TGtfsImportForm::btnOkClick() {
  const std::vector<std::string> ids = CheckedRoutes();
  // Repeats UpdateOk's condition, so the import never runs without a feed or without a checked
  // route.
  if (!feed_ || ids.empty())
    return;
  gtfs::ImportOptions options;
  options.radius = sbRadius_->value();
  options.capture = sbCapture_->value();
  // result_ holds the imported routes for the caller after the dialog is accepted.
  result_ = gtfs::ImportRoutes(*feed_, ids, options);
  accept();
}

} // namespace kx
