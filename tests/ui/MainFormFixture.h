/*
 * Starts the main window on a temporary program folder with fake prompts, and gives window tests
 * lookups into its route grid and tool buttons. A test must call Start or StartWithProject first,
 * since every helper goes through form and is null before then. Settings are written to the
 * folder's ini file before the window is built, so the window finds them when it starts.
 */
#pragma once

// The main window started on a temporary program folder, for the window tests.

#include <gtest/gtest.h>

#include <QTableView>
#include <QToolButton>
#include <memory>

#include "FakePrompts.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "ui/MainForm.h"

namespace kx::test {

// Route 7 is named and has two forward stations and one reverse station. Route 8 has neither a
// name nor stations. The list shows 3 as route 7's count.
inline const char* const kTwoRoutes = "<Project><Route><Name>Центр</Name><NumRoute>7</NumRoute>"
                                      "<StationsForward><Station/><Station/></StationsForward>"
                                      "<StationsReverse><Station/></StationsReverse></Route>"
                                      "<Route><NumRoute>8</NumRoute></Route></Project>";

class MainFormTest : public ::testing::Test {
protected:
  TempDir dir;
  FakePrompts prompts;
  std::unique_ptr<TMainForm> form;

  // The settings file lives inside the temporary folder, which the window is given as its program
  // folder.
  std::string Ini() const { return dir.File("RERurudAzuzad.ini"); }

  // Empty settings leave any file already there, so a test may write its own ini file first.
  void Start(const std::string& settings = {}) {
    if (!settings.empty())
      WriteFileBytes(Ini(), settings);
    // The folder is passed with a trailing slash, the form in which the window takes its program
    // folder.
    form = std::make_unique<TMainForm>(dir.path().string() + "/", prompts);
    form->show();
  }

  // Starts with a project of two routes open.
  std::string StartWithProject(const char* xml = kTwoRoutes) {
    const std::string path = dir.File("p.kxrtp");
    WriteFileBytes(path, xml);
    // The settings name this file as the last project, so the window opens it on start.
    Start("[COMMON]\nLastProject=" + path + "\n");
    return path;
  }

  // Looks up a named child of the window; the other helpers build on this and on the grid found
  // through it.
  template <typename T = QWidget> T* Find(const char* name) {
    return test::Find<T>(form.get(), name);
  }
  QTableView* Grid() { return Find<QTableView>("RouteList"); }
  QModelIndex Index(int row, int column) { return Grid()->model()->index(row, column); }
  // What the list shows in a cell.
  QString Cell(int row, int column) { return Index(row, column).data().toString(); }
  int RowCount() { return Grid()->model()->rowCount(); }
  int CurrentRow() { return Grid()->currentIndex().row(); }
  void SetCurrent(int row, int column) { Grid()->setCurrentIndex(Index(row, column)); }
  bool Enabled(const char* button) { return Find<QToolButton>(button)->isEnabled(); }
  void Click(const char* button) { Find<QToolButton>(button)->click(); }
};

} // namespace kx::test
