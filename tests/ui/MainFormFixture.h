#pragma once

// The main window started on a temporary program folder, for the window tests.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>
#include <memory>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "ui/MainForm.h"

namespace kx::test {

// Types text as key presses; QTest's own typing knows only ASCII keys.
inline void TypeText(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

inline const char* const kTwoRoutes = "<Project><Route><Name>Центр</Name><NumRoute>7</NumRoute>"
                                      "<StationsForward><Station/><Station/></StationsForward>"
                                      "<StationsReverse><Station/></StationsReverse></Route>"
                                      "<Route><NumRoute>8</NumRoute></Route></Project>";

class MainFormTest : public ::testing::Test {
protected:
  TempDir dir;
  FakePrompts prompts;
  std::unique_ptr<TMainForm> form;

  std::string Ini() const { return dir.File("RERurudAzuzad.ini"); }

  void Start(const std::string& settings = {}) {
    if (!settings.empty())
      WriteFileBytes(Ini(), settings);
    form = std::make_unique<TMainForm>(dir.path().string() + "/", prompts);
    form->show();
  }

  // Starts with a project of two routes open.
  std::string StartWithProject(const char* xml = kTwoRoutes) {
    const std::string path = dir.File("p.kxrtp");
    WriteFileBytes(path, xml);
    Start("[COMMON]\nLastProject=" + path + "\n");
    return path;
  }

  template <typename T = QWidget> T* Find(const char* name) {
    T* widget = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QTableWidget* Grid() { return Find<QTableWidget>("RouteList"); }
  QString Cell(int row, int column) {
    QTableWidgetItem* item = Grid()->item(row, column);
    return item ? item->text() : QString();
  }
  bool Enabled(const char* button) { return Find<QToolButton>(button)->isEnabled(); }
  void Click(const char* button) { Find<QToolButton>(button)->click(); }
};

} // namespace kx::test
