#pragma once

// Drives real windows in tests the way a user does: controls are found by
// their object names, text is typed with key events, buttons are clicked.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "RealKeys.h"

namespace kx::test {

// The child of `in` with that object name; a test failure when there is none.
template <typename T = QWidget> T* Find(const QObject* in, const char* name) {
  T* found = in->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// Types each character as one key press and release carrying its text.
inline void TypeText(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

// A click on the named button of `in`, as the mouse gives it.
inline void Click(const QObject* in, const char* name) {
  if (auto* button = Find<QAbstractButton>(in, name))
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens the in-place editor of a view's cell (F2), types `text` and commits
// it with Enter; gives the editor's text before the commit.
inline QString TypeIntoCell(QAbstractItemView* view, int row, int column, const QString& text) {
  view->setFocus();
  view->setCurrentIndex(view->model()->index(row, column));
  SendKey(view, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  EXPECT_NE(editor, view) << "no cell editor opened";
  if (editor == nullptr || editor == view)
    return {};
  TypeText(editor, text);
  QString typed = editor->property("text").toString();
  SendKey(editor, Qt::Key_Return);
  QApplication::processEvents();
  return typed;
}

} // namespace kx::test
