/*
 * Shows a message in a frameless tool-tip window above a field, wraps it and sizes the window to
 * fit, and hides it when a single-shot timer runs out.
 */
#include "ui/ErrorHint.h"

#include <QFontMetrics>

namespace kx {

ErrorHint::ErrorHint(QWidget* owner) : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("ErrorHint"));
  setStyleSheet(QStringLiteral(
      "QLabel { background-color: rgb(246, 200, 198); color: black; border: 1px solid #8c6a69; "
      "padding: 2px 4px; }"));
  setWordWrap(true);
  timer_.setObjectName(QStringLiteral("HideHintTimer"));
  timer_.setSingleShot(true);
  timer_.setInterval(kHidePauseMs);
  connect(&timer_, &QTimer::timeout, this, &ErrorHint::HideHint);
}

void ErrorHint::ShowAt(QWidget* field, const QString& message) {
  setText(message);
  // The size the text needs, wrapped at the width limit.
  const QFontMetrics metrics(font());
  // The 10000 height leaves room for any number of wrapped lines, so only the width is bounded.
  const QRect textRect = metrics.boundingRect(QRect(0, 0, kMaxWidth, 10000), Qt::TextWordWrap, message);
  const QMargins margins = contentsMargins();
  const int frame = 2 * (frameWidth() + 4);
  resize(std::min(kMaxWidth, textRect.width() + frame + margins.left() + margins.right()),
         textRect.height() + frame + margins.top() + margins.bottom());
  const QPoint origin = field->mapToGlobal(QPoint(0, 0));
  // Right edge 2 px inside the field's right edge, bottom 6 px above its top, in global
  // coordinates because the hint is a window of its own.
  move(origin.x() + field->width() - width() - 2, origin.y() - height() - 6);
  timer_.start();
  show();
  raise();
}

void ErrorHint::HideHint() {
  timer_.stop();
  hide();
}

} // namespace kx
