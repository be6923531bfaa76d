#pragma once

#include <QRect>

class QWidget;

namespace kx {

// A stored window rectangle moved and shrunk so that it lies on the screen
// that is available to `window` (the primary screen when it has none yet).
// Sizes never drop below the window's minimum size.
QRect FitToScreen(const QRect& stored, const QWidget* window);

} // namespace kx
