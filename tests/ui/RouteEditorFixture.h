#pragma once

// The route editor opened on one route and shown as the active window, for
// the tests that drive it as a user does.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <memory>

#include "FakePrompts.h"
#include "WidgetDriver.h"
#include "project/ProjectDocument.h"
#include "ui/StationForm.h"
#include "ui/StationGrid.h"

namespace kx::test {

class RouteEditorFixture : public ::testing::Test {
protected:
  FakePrompts prompts;
  pugi::xml_document project;
  std::unique_ptr<TStationForm> form;

  void OpenRoute(const char* xml) {
    ASSERT_TRUE(ParseDocument(xml, project));
    form = std::make_unique<TStationForm>(prompts);
    form->OpenWorkRoute(project.document_element());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QApplication::processEvents();
  }

  template <typename T = QWidget> T* Find(const char* name) { return test::Find<T>(form.get(), name); }
  StationGrid* Grid() { return Find<StationGrid>("StationGrid"); }
  void SelectStation(int row) { Grid()->setCurrentIndex(Grid()->model()->index(row, 1)); }
  QAction* UndoAction() { return form->findChild<QAction*>(QStringLiteral("EditUndo")); }
  QAction* RedoAction() { return form->findChild<QAction*>(QStringLiteral("EditRedo")); }
};

} // namespace kx::test
