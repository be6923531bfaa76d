#include "ui/EditableGrid.h"

#include <QKeyEvent>

namespace kx {

void EditableGrid::CloseCellEditor() {
  if (editor_ && IsEditing()) {
    QWidget* editor = editor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void EditableGrid::keyPressEvent(QKeyEvent* event) {
  if (!IsEditing() && event->modifiers() == Qt::NoModifier) {
    if (event->key() == Qt::Key_Delete) {
      emit DeleteRequested();
      return;
    }
    if (event->key() == Qt::Key_Insert) {
      emit InsertRequested();
      return;
    }
  }
  QTableWidget::keyPressEvent(event);
}

} // namespace kx
