#pragma once

// Keys as the X server delivers them: Delete, Tab, Escape, Enter and
// Backspace carry their control characters as text, so a filter that judges
// the text sees what a user's key would bring.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kx::test {

inline QString X11Text(int key) {
  switch (key) {
  case Qt::Key_Delete:
    return QStringLiteral("\x7f");
  case Qt::Key_Tab:
    return QStringLiteral("\t");
  case Qt::Key_Escape:
    return QStringLiteral("\x1b");
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return QStringLiteral("\r");
  case Qt::Key_Backspace:
    return QStringLiteral("\b");
  default:
    return {};
  }
}

// Press and release on `target`; an ignored press travels to the parents as
// it would from the real event loop.
inline void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    QString text = {}) {
  if (text.isNull())
    text = X11Text(key);
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

// To whatever control of the window has the focus.
inline void SendKeyToFocus(QWidget* window, int key,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  SendKey(target, key, modifiers);
}

} // namespace kx::test
