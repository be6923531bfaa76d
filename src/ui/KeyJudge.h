#pragma once

#include <QKeyEvent>

namespace kx {

// Keys that edit, move or leave rather than type a character. Character
// filters let them pass whatever text they carry: under X11 Delete, Tab and
// Escape arrive with the control characters U+007F, U+0009 and U+001B.
inline bool IsEditingKey(const QKeyEvent* key) {
  switch (key->key()) {
  case Qt::Key_Delete:
  case Qt::Key_Backspace:
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_Home:
  case Qt::Key_End:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
  case Qt::Key_Escape:
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Insert:
    return true;
  default:
    break;
  }
  if (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy) ||
      key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
      key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
    return true;
  // A key without a printable character (a modifier alone, a function key)
  // types nothing.
  const QString text = key->text();
  return text.isEmpty() || !text.at(0).isPrint();
}

// Delete and Insert from the main block or from the numeric keypad.
inline bool IsPlainKey(const QKeyEvent* key, Qt::Key wanted) {
  return key->key() == wanted && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace kx
