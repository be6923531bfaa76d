#pragma once

// The "Правка" menu of a window: undo and redo over one edit history. The
// window performs the step itself (it may have an open cell editor to commit
// and views to bring up to date) and then calls Refresh.

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace kx {

class EditHistory;

inline constexpr const char* kEditMenuCaption = QT_TRANSLATE_NOOP("kx::UndoActions", "&Правка");
inline constexpr const char* kUndoCaption = QT_TRANSLATE_NOOP("kx::UndoActions", "Отменить");
inline constexpr const char* kRedoCaption = QT_TRANSLATE_NOOP("kx::UndoActions", "Повторить");

class UndoActions : public QObject {
  Q_OBJECT

public:
  // `perform(true)` undoes one step, `perform(false)` redoes one.
  UndoActions(const EditHistory& history, QWidget* owner, std::function<void(bool undo)> perform);

  // A menu holding both commands, owned by `parent`.
  QMenu* BuildMenu(QWidget* parent);
  QAction* UndoAction() const { return undo_; }
  QAction* RedoAction() const { return redo_; }

  // Captions ("Отменить Удаление маршрута 12") and enabling from the history.
  void Refresh();

private:
  const EditHistory& history_;
  std::function<void(bool undo)> perform_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
};

} // namespace kx
