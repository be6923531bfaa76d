/*
 * Fits a stored window rectangle onto a screen. The screen is the one under the rectangle's
 * centre, otherwise the window's own, otherwise the primary one. The rectangle is shrunk to that
 * screen's available area less the window frame, but never below the window's minimum size, and
 * then moved so that it lies inside the area.
 */
#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kx {

QRect FitToScreen(const QRect& stored, const QWidget* window) {
  QScreen* screen = QGuiApplication::screenAt(stored.center());
  if (!screen && window)
    screen = window->screen();
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (!screen)
    return stored;
  // The stored rectangle is the client area: the frame around it must fit too.
  QRect area = screen->availableGeometry();
  // Only a visible window's frame is measured; a hidden window is fitted to the whole available
  // area, with no margins.
  if (window && window->isVisible()) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    area = area.marginsRemoved(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                        outer.right() - inner.right(),
                                        outer.bottom() - inner.bottom()));
  }
  const QSize minimum = window ? window->minimumSize() : QSize(0, 0);
  const int width = std::max(std::min(stored.width(), area.width()), minimum.width());
  const int height = std::max(std::min(stored.height(), area.height()), minimum.height());
  // The upper bound is the last left edge that still fits. For example, with area 0…1919, width
  // 800 and stored x 1500, the bound is 1920 − 800 = 1120, so left becomes 1120. When the minimum
  // width is wider than the area, the max keeps the bound at area.left(), so clamp never gets a
  // low bound above its high one.
  const int left =
      std::clamp(stored.x(), area.left(), std::max(area.left(), area.right() + 1 - width));
  const int top =
      std::clamp(stored.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
  return QRect(left, top, width, height);
}

} // namespace kx
