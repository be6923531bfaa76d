// The main window's tool bar and menus: which control calls which handler.
#include "ui/MainForm.h"

#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

#include "ui/MenuKey.h"
#include "ui/ToolImages.h"
#include "ui/UndoActions.h"

namespace kx {

// Fills the tool bar from a table and then builds the menu bar. Along the way it keeps the save,
// save-as, route, export and check tool buttons, and the save, export and check menu items, in the
// members named below.
void TMainForm::BuildActions() {
  toolBar_ = addToolBar(QStringLiteral("ToolBar1"));
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  // The tool bar is fixed in place and shows 32-pixel icons with no text.
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(32, 32));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);

  // One tool-bar entry. An entry whose name is null stands for a separator, and its other fields
  // are not read. `image` is the index handed to ToolImage, and `handler` is the member function
  // connected to the action's triggered signal.
  struct Button {
    const char* name;
    const char* hint;
    int image;
    void (TMainForm::*handler)();
  };
  // Table order is the order on the tool bar. The three null rows give the separators between the
  // project, route, check/export and about groups.
  const Button buttons[] = {
      {"tbCreateProject", QT_TR_NOOP("Создать новый проект"), 0, &TMainForm::NewProjectClick},
      {"tbOpenProject", QT_TR_NOOP("Открыть проект"), 1, &TMainForm::OpenProjectClick},
      {"tbSaveProject", QT_TR_NOOP("Сохранить проект"), 2, &TMainForm::SaveProjectClick},
      {"tbSaveAsProject", QT_TR_NOOP("Сохранить проект как..."), 3, &TMainForm::SaveAsProjectClick},
      {nullptr, nullptr, 0, nullptr},
      {"tbAdd", QT_TR_NOOP("Добавить новый маршрут"), 4, &TMainForm::AddRouteClick},
      {"tbClone", QT_TR_NOOP("Копировать выделенный маршрут"), 5, &TMainForm::CloneRouteClick},
      {"tbEdit", QT_TR_NOOP("Редактировать выделенный маршрут"), 6, &TMainForm::EditRouteClick},
      {"tbDelete", QT_TR_NOOP("Удалить выделенный маршрут"), 7, &TMainForm::DeleteRouteClick},
      {nullptr, nullptr, 0, nullptr},
      {"tbCheckProject", QT_TR_NOOP("Проверить проект"), 15, &TMainForm::CheckProjectClick},
      {"tbFlashExport", QT_TR_NOOP("Экспорт маршрутов на флеш диск"), 11, &TMainForm::tbFlashExportClick},
      {nullptr, nullptr, 0, nullptr},
      {"tbAbout", QT_TR_NOOP("О программе"), 8, &TMainForm::AboutClick},
  };
  // Counts the route buttons seen so far. tbAdd, tbClone, tbEdit and tbDelete fill
  // routeButtons_[0] to [3] in table order, so reordering those rows reorders that array.
  int routeButton = 0;
  for (const Button& b : buttons) {
    if (!b.name) {
      toolBar_->addSeparator();
      continue;
    }
    // QT_TR_NOOP only marks the hint for extraction; the translation happens here through tr. The
    // same text serves as the action's text and its tool tip.
    QAction* action = toolBar_->addAction(ToolImage(b.image), tr(b.hint));
    action->setToolTip(tr(b.hint));
    connect(action, &QAction::triggered, this, b.handler);
    // widgetForAction returns the QToolButton the tool bar made for the action. The object name is
    // set on that button, and the button is what the members keep.
    auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action));
    button->setObjectName(QString::fromLatin1(b.name));
    // A string_view compares the contents rather than the pointers. Entries whose name matches no
    // branch (create, open, about) are kept by no member.
    const std::string_view name = b.name;
    if (name == "tbSaveProject")
      tbSaveProject_ = button;
    else if (name == "tbSaveAsProject")
      tbSaveAsProject_ = button;
    else if (name == "tbAdd" || name == "tbClone" || name == "tbEdit" || name == "tbDelete")
      routeButtons_[routeButton++] = button;
    else if (name == "tbFlashExport")
      tbFlashExport_ = button;
    else if (name == "tbCheckProject")
      tbCheckProject_ = button;
  }

  // One menu entry. An image of -1 means no icon (see the check below), and an empty QKeySequence
  // leaves the action without a shortcut.
  struct Item {
    const char* name;
    const char* caption; // with its accelerator
    int image;
    QKeySequence shortcut;
    void (TMainForm::*handler)();
  };
  // Adds a menu with the translated title and one action per item, in the order given. It keeps
  // the actions whose names match the three branches below.
  auto addMenu = [this](const char* title, std::initializer_list<Item> items) {
    QMenu* menu = menuBar()->addMenu(tr(title));
    for (const Item& item : items) {
      QAction* action = menu->addAction(tr(item.caption));
      action->setObjectName(QString::fromLatin1(item.name));
      if (item.image >= 0)
        action->setIcon(ToolImage(item.image));
      action->setShortcut(item.shortcut);
      connect(action, &QAction::triggered, this, item.handler);
      const std::string_view name = item.name;
      // The menu names have no "tb" prefix, so the tool-bar dispatch above cannot be reused here.
      // Both places still connect the same handlers.
      if (name == "SaveProject")
        saveProjectItem_ = action;
      else if (name == "FlashExport")
        exportItem_ = action;
      else if (name == "CheckProject")
        checkItem_ = action;
    }
  };
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  // Made before the menus so that its own menu can be placed between the project and route menus.
  // The callback passes its flag straight on to UndoStep.
  undoActions_ = new UndoActions(project_.History(), this, [this](bool undo) { UndoStep(undo); });
  addMenu(
      QT_TR_NOOP("&Проект"),
      {{"NewProject", QT_TR_NOOP("&Новый"), 0, QKeySequence(Qt::CTRL | Qt::Key_N), &TMainForm::NewProjectClick},
       {"OpenProject", QT_TR_NOOP("&Открыть"), 1, QKeySequence(Qt::CTRL | Qt::Key_O),
        &TMainForm::OpenProjectClick},
       {"SaveProject", QT_TR_NOOP("&Сохранить"), 2, QKeySequence(Qt::CTRL | Qt::Key_S),
        &TMainForm::SaveProjectClick},
       {"SaveAsProject", QT_TR_NOOP("Сохранить &как..."), 3, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
        &TMainForm::SaveAsProjectClick},
       {"CheckProject", QT_TR_NOOP("&Проверить проект"), 15, QKeySequence(Qt::Key_F7),
        &TMainForm::CheckProjectClick},
       {"FlashExport", QT_TR_NOOP("&Экспорт маршрутов на флеш диск..."), 11, QKeySequence(Qt::CTRL | Qt::Key_E),
        &TMainForm::tbFlashExportClick},
       {"GtfsImport", QT_TR_NOOP("&Импорт из GTFS…"), -1, QKeySequence(), &TMainForm::GtfsImportClick},
       {"ExitProgram", QT_TR_NOOP("В&ыход"), -1, QKeySequence(), &TMainForm::ExitProgramClick}});
  // Menus appear in the order they are added: project, the undo menu, route, view, help.
  menuBar()->addMenu(undoActions_->BuildMenu(this));
  // Enter and Delete act on the current route only while no cell is edited:
  // an open cell editor takes them first (RouteCellDelegate). Insert copies
  // the current route in the list itself.
  addMenu(
      QT_TR_NOOP("&Маршрут"),
      {{"AddRoute", QT_TR_NOOP("&Добавить"), 4, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
        &TMainForm::AddRouteClick},
       {"CloneRoute", QT_TR_NOOP("&Копировать"), 5, QKeySequence(Qt::CTRL | Qt::Key_D),
        &TMainForm::CloneRouteClick},
       {"EditRoute", QT_TR_NOOP("&Редактировать"), 6, QKeySequence(Qt::Key_Return), &TMainForm::EditRouteClick},
       {"DeleteRoute", QT_TR_NOOP("&Удалить"), 7, QKeySequence(Qt::Key_Delete), &TMainForm::DeleteRouteClick},
       {"MoveRouteUp", QT_TR_NOOP("Переместить маршрут &вверх"), -1,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), &TMainForm::MoveRouteUpClick},
       {"MoveRouteDown", QT_TR_NOOP("Переместить маршрут в&низ"), -1,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), &TMainForm::MoveRouteDownClick}});
  // Uses mapDock_'s toggle action, so BuildOverview must have run before BuildActions.
  BuildViewMenu();
  addMenu(QT_TR_NOOP("&Справка"), {{"About", QT_TR_NOOP("&О программе"), 8, QKeySequence(), &TMainForm::AboutClick}});
  // Runs only once every menu is in place on the menu bar.
  AddMenuKey(this, menuBar());
}

} // namespace kx
