/*
 * Turns a plain Delete or Insert, pressed while no cell is being edited, into a request signal;
 * every other key gets the view's usual handling.
 */
#include "ui/EditableView.h"

#include <QKeyEvent>

#include "ui/KeyJudge.h"

namespace kx {

void EditableView::CloseCellEditor() {
  if (editor_ && IsEditing()) {
    QWidget* editor = editor_;
    // Committed first, because closing the editor on its own would drop the typed text.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void EditableView::keyPressEvent(QKeyEvent* event) {
  if (!IsEditing()) {
    if (IsPlainKey(event, Qt::Key_Delete)) {
      emit DeleteRequested();
      return;
    }
    if (IsPlainKey(event, Qt::Key_Insert)) {
      emit InsertRequested();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

} // namespace kx
