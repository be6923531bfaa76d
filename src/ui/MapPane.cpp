/*
 * Builds a map pane as a vertical stack: a tool bar of zoom and fit buttons, the MapView, and a
 * one-line coordinate label. Each button's clicked signal is connected straight to the matching
 * MapView slot, so the pane keeps no map state of its own. The view's CursorMoved signal drives
 * the label, which shows the pointer's latitude and longitude or nothing once the pointer leaves.
 */
#include "ui/MapPane.h"

#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "import/CoordinateText.h"
#include "ui/MapView.h"

namespace kx {

namespace {

// Auto-raise gives a flat button that only shows its frame under the pointer; the object name is
// set from a Latin-1 string.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text, const QString& tip) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(tip);
  button->setAutoRaise(true);
  return button;
}

} // namespace

MapPane::MapPane(bool overview, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  // A tool bar, so that a narrow map hides the buttons that do not fit
  // behind its arrow rather than growing wider.
  auto* tools = new QToolBar(this);
  tools->setIconSize(QSize(16, 16));
  auto* zoomIn = ToolButton(tools, "MapZoomIn", QStringLiteral("+"), tr("Увеличить (+)"));
  auto* zoomOut = ToolButton(tools, "MapZoomOut", QStringLiteral("−"), tr("Уменьшить (−)"));
  auto* fitRoute = ToolButton(tools, "MapFitRoute", tr("Вписать маршрут"),
                              tr("Показать весь маршрут"));
  tools->addWidget(zoomIn);
  tools->addWidget(zoomOut);
  tools->addWidget(fitRoute);
  // Stays null unless this is the overview, and the null check before its connection skips it.
  QToolButton* fitProject = nullptr;
  if (overview) {
    fitProject = ToolButton(tools, "MapFitProject", tr("Вписать проект"),
                            tr("Показать весь проект"));
    tools->addWidget(fitProject);
  }
  layout->addWidget(tools);

  view_ = new MapView(this);
  view_->setObjectName(QStringLiteral("Map"));
  // A stretch of 1 gives the map all height the tool bar and label leave over.
  layout->addWidget(view_, 1);

  cursor_ = new QLabel(this);
  cursor_->setObjectName(QStringLiteral("MapCursor"));
  cursor_->setContentsMargins(4, 0, 4, 2);
  cursor_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Ignored horizontally, so a long coordinate text never makes the pane wider.
  cursor_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // The line keeps its height while empty, so the map does not jump.
  cursor_->setMinimumHeight(cursor_->fontMetrics().height() + 2);
  layout->addWidget(cursor_);

  connect(zoomIn, &QToolButton::clicked, view_, &MapView::ZoomIn);
  connect(zoomOut, &QToolButton::clicked, view_, &MapView::ZoomOut);
  connect(fitRoute, &QToolButton::clicked, view_, &MapView::FitRoute);
  if (fitProject)
    connect(fitProject, &QToolButton::clicked, view_, &MapView::FitAll);
  // Latitude is formatted with N/S and longitude with E/W, joined by two spaces; an empty optional
  // clears the line.
  connect(view_, &MapView::CursorMoved, this, [this](std::optional<GeoPoint> at) {
    cursor_->setText(at ? QString::fromStdString(FormatCoordinate(at->Latitude, 'N', 'S') + "  " +
                                                 FormatCoordinate(at->Longitude, 'E', 'W'))
                        : QString());
  });
}

void MapPane::SetTiles(TileLayer* tiles) { view_->SetTiles(tiles); }

QString MapPane::CursorText() const { return cursor_->text(); }

} // namespace kx
