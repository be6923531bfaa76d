#include "ui/UndoActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

#include "project/EditHistory.h"
#include "ui/QtText.h"

namespace kx {

namespace {

// "Отменить Удаление маршрута 7"; the join is a text of its own, so that
// English can read "Undo: Deleting route 7".
QString StepCaption(const QString& verb, const std::string& description) {
  if (description.empty())
    return verb;
  return QCoreApplication::translate("kx::UndoActions", "%1 %2").arg(verb, ToQ(description));
}

} // namespace

UndoActions::UndoActions(const EditHistory& history, QWidget* owner,
                         std::function<void(bool undo)> perform)
    : QObject(owner), history_(history), perform_(std::move(perform)) {
  undo_ = new QAction(owner);
  undo_->setObjectName(QStringLiteral("EditUndo"));
  undo_->setShortcut(QKeySequence::Undo);
  redo_ = new QAction(owner);
  redo_->setObjectName(QStringLiteral("EditRedo"));
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                       QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // The window's own commands: shortcuts work wherever its focus is, menu shown or not.
  owner->addAction(undo_);
  owner->addAction(redo_);
  connect(undo_, &QAction::triggered, this, [this] {
    if (history_.CanUndo())
      perform_(true);
    Refresh();
  });
  connect(redo_, &QAction::triggered, this, [this] {
    if (history_.CanRedo())
      perform_(false);
    Refresh();
  });
  Refresh();
}

QMenu* UndoActions::BuildMenu(QWidget* parent) {
  auto* menu = new QMenu(tr(kEditMenuCaption), parent);
  menu->setObjectName(QStringLiteral("EditMenu"));
  menu->addAction(undo_);
  menu->addAction(redo_);
  return menu;
}

void UndoActions::Refresh() {
  undo_->setText(StepCaption(tr(kUndoCaption), history_.UndoDescription()));
  undo_->setEnabled(history_.CanUndo());
  redo_->setText(StepCaption(tr(kRedoCaption), history_.RedoDescription()));
  redo_->setEnabled(history_.CanRedo());
}

} // namespace kx
