#include "ui/ToolImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kx {

namespace {

struct ImageInfo {
  const char* themeName;
  QColor color;
  const char* glyph; // drawn when the theme lacks the icon
};

const ImageInfo kImages[kToolImageCount] = {
    {"document-new", QColor(70, 130, 180), "+"},
    {"document-open", QColor(205, 150, 40), "\u25B8"},
    {"document-save", QColor(60, 110, 200), "\u2193"},
    {"document-save-as", QColor(60, 110, 200), "\u2026"},
    {"list-add", QColor(40, 150, 70), "+"},
    {"edit-copy", QColor(90, 90, 170), "\u21C9"},
    {"document-edit", QColor(200, 120, 40), "\u270E"},
    {"list-remove", QColor(190, 50, 50), "\u2212"},
    {"help-about", QColor(60, 120, 190), "i"},
    {"go-up", QColor(80, 80, 80), "\u2191"},
    {"go-down", QColor(80, 80, 80), "\u2193"},
    {"media-removable", QColor(30, 140, 140), "\u21E9"},
    {"mark-location", QColor(170, 60, 140), "\u25CE"},
    {"go-previous", QColor(80, 80, 160), "\u21D0"},
    {"go-next", QColor(80, 80, 160), "\u21D2"},
};

QIcon DrawnImage(const ImageInfo& info) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath frame;
  frame.addRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
  painter.fillPath(frame, info.color);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(20);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, QString::fromUtf8(info.glyph));
  return QIcon(pixmap);
}

} // namespace

QIcon ToolImage(int index) {
  if (index < 0 || index >= kToolImageCount)
    return {};
  const ImageInfo& info = kImages[index];
  QIcon themed = QIcon::fromTheme(QString::fromLatin1(info.themeName));
  return themed.isNull() ? DrawnImage(info) : themed;
}

} // namespace kx
