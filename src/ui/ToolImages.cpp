/*
 * Supplies tool-bar icons by index. Each index first tries a short list of desktop theme icon
 * names. If none of them is found, it paints a 32-pixel picture from a colour, a shape and a
 * glyph. Before any theme lookup, ChooseFallbackTheme runs once per process: it widens the icon
 * search paths and, when needed, picks an installed common theme, so plain window managers still
 * find pictures.
 */
#include "ui/ToolImages.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <array>

namespace kx {

namespace {

// Glyph draws a filled rounded square with the glyph in white, and Page draws its glyph below the
// fold; Folder, Disk and DiskAs return before any text is drawn.
enum class Shape { Glyph, Page, Folder, Disk, DiskAs };

struct ImageInfo {
  // Icon names of the desktop theme, the first one the theme has wins.
  std::array<const char*, 3> themeNames; // unused places stay empty
  QColor color;
  Shape shape;
  const char* glyph; // drawn on the shape when the theme lacks every name
};

// An entry's position in this array is its image number; ToolImage indexes it directly.
const ImageInfo kImages[kToolImageCount] = {
    {{"document-new"}, QColor(70, 130, 180), Shape::Page, "\u2731"},
    {{"document-open", "folder-open"}, QColor(205, 150, 40), Shape::Folder, ""},
    {{"document-save"}, QColor(60, 110, 200), Shape::Disk, ""},
    {{"document-save-as"}, QColor(60, 110, 200), Shape::DiskAs, ""},
    {{"list-add"}, QColor(40, 150, 70), Shape::Glyph, "+"},
    {{"edit-copy"}, QColor(90, 90, 170), Shape::Glyph, "\u21C9"},
    {{"document-edit", "document-properties", "accessories-text-editor"},
     QColor(200, 120, 40),
     Shape::Glyph,
     "\u270E"},
    {{"list-remove"}, QColor(190, 50, 50), Shape::Glyph, "\u2212"},
    {{"help-about"}, QColor(60, 120, 190), Shape::Glyph, "i"},
    {{"go-up"}, QColor(80, 80, 80), Shape::Glyph, "\u2191"},
    {{"go-down"}, QColor(80, 80, 80), Shape::Glyph, "\u2193"},
    {{"media-removable", "document-export", "drive-removable-media"},
     QColor(30, 140, 140),
     Shape::Glyph,
     "\u21E9"},
    {{"mark-location"}, QColor(170, 60, 140), Shape::Glyph, "\u25CE"},
    {{"go-previous"}, QColor(80, 80, 160), Shape::Glyph, "\u21D0"},
    {{"go-next"}, QColor(80, 80, 160), Shape::Glyph, "\u21D2"},
    {{"tools-check-spelling", "emblem-ok"}, QColor(40, 140, 60), Shape::Glyph, "\u2713"},
};

// A sheet of paper with a folded corner.
QPainterPath PagePath() {
  // Coordinates are in the 32×32 pixmap; the cut from (19,3) to (26,10) is the folded corner.
  QPainterPath page;
  page.moveTo(7, 3);
  page.lineTo(19, 3);
  page.lineTo(26, 10);
  page.lineTo(26, 29);
  page.lineTo(7, 29);
  page.closeSubpath();
  return page;
}

void DrawShape(QPainter& painter, const ImageInfo& info) {
  const QColor dark = info.color.darker(150);
  painter.setPen(QPen(dark, 1.5));
  switch (info.shape) {
  case Shape::Page:
    painter.setBrush(Qt::white);
    painter.drawPath(PagePath());
    // The fold line inside the cut corner; the pen then switches to the icon's colour for the
    // glyph.
    painter.drawPolyline(QPolygonF({QPointF(19, 3), QPointF(19, 10), QPointF(26, 10)}));
    painter.setPen(info.color);
    break;
  case Shape::Folder: {
    QPainterPath back;
    back.addRoundedRect(QRectF(3, 7, 26, 20), 2, 2);
    painter.setBrush(info.color.darker(115));
    painter.drawPath(back);
    painter.drawRect(QRectF(3, 5, 10, 4));
    QPainterPath front;
    front.moveTo(6, 13);
    front.lineTo(30, 13);
    front.lineTo(27, 27);
    front.lineTo(3, 27);
    front.closeSubpath();
    painter.setBrush(info.color);
    painter.drawPath(front);
    return;
  }
  case Shape::Disk:
  case Shape::DiskAs: {
    QPainterPath disk;
    disk.addRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
    painter.setBrush(info.color);
    painter.drawPath(disk);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(9, 4, 14, 9));
    painter.setBrush(QColor(230, 230, 230));
    painter.drawRect(QRectF(8, 18, 16, 10));
    // DiskAs differs from Disk only by this diagonal stroke across the lower right.
    if (info.shape == Shape::DiskAs) {
      painter.setPen(QPen(QColor(200, 120, 40), 3, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(17, 27), QPointF(28, 16));
    }
    return;
  }
  case Shape::Glyph: {
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    // Filled without an outline, so the glyph is drawn straight onto the colour.
    painter.fillPath(frame, info.color);
    painter.setPen(Qt::white);
    break;
  }
  }
  QFont font = painter.font();
  font.setPixelSize(info.shape == Shape::Page ? 14 : 20);
  font.setBold(true);
  painter.setFont(font);
  // The page's text box sits below the fold; the glyph square uses the whole frame.
  const QRect box = info.shape == Shape::Page ? QRect(7, 10, 19, 19) : QRect(2, 2, 28, 28);
  painter.drawText(box, Qt::AlignCenter, QString::fromUtf8(info.glyph));
}

QIcon DrawnImage(const ImageInfo& info) {
  // A transparent fill leaves everything outside the shape see-through; the painter ends before
  // the pixmap is wrapped in an icon.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawShape(painter, info);
  painter.end();
  return QIcon(pixmap);
}

// Without a desktop session (a plain window manager) Qt knows no icon theme
// and looks only in hicolor, which has none of these pictures. The common
// freedesktop themes have them; the first one installed stands in.
void ChooseFallbackTheme() {
  // A function-local static, so the search runs once per process and later calls do nothing.
  static const bool chosen = [] {
    // Some platforms (offscreen, minimal) search no system folder at all.
    QStringList paths = QIcon::themeSearchPaths();
    // Adds each system icons folder that is not already searched.
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
      if (!paths.contains(folder))
        paths << folder;
    QIcon::setThemeSearchPaths(paths);
    const QString hicolor = QStringLiteral("hicolor");
    // Counts a missing theme or bare hicolor as no theme at all.
    const bool noTheme = QIcon::themeName().isEmpty() || QIcon::themeName() == hicolor;
    // A real theme with a real fallback needs nothing more.
    if (!noTheme && !QIcon::fallbackThemeName().isEmpty() && QIcon::fallbackThemeName() != hicolor)
      return true;
    // Themes are tried in this order, and a theme counts only if some search folder holds its
    // index.theme.
    for (const char* theme : {"Adwaita", "breeze", "Tango", "oxygen"}) {
      for (const QString& folder : paths) {
        if (QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(theme) +
                              QStringLiteral("/index.theme"))) {
          // With no theme at all Qt looks nowhere else: the stand-in becomes
          // the theme; beside a real theme it only fills its gaps.
          if (noTheme)
            QIcon::setThemeName(QLatin1String(theme));
          else
            QIcon::setFallbackThemeName(QLatin1String(theme));
          return true;
        }
      }
    }
    // No common theme is installed; ToolImage then uses the drawn pictures.
    return false;
  }();
  (void)chosen;
}

} // namespace

QIcon ToolImage(int index) {
  // An out-of-range index gives a null icon.
  if (index < 0 || index >= kToolImageCount)
    return {};
  ChooseFallbackTheme();
  const ImageInfo& info = kImages[index];
  for (const char* name : info.themeNames) {
    if (!name)
      break;
    QIcon themed = QIcon::fromTheme(QString::fromLatin1(name));
    if (!themed.isNull())
      return themed;
  }
  // Drawn again on each call when no theme name matches.
  return DrawnImage(info);
}

} // namespace kx
