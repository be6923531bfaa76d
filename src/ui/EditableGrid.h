#pragma once

#include <QPointer>
#include <QTableWidget>

namespace kx {

// A grid edited in place: Delete and Insert outside editing become requests,
// and the open cell editor can be ended with its text kept.
class EditableGrid : public QTableWidget {
  Q_OBJECT

public:
  explicit EditableGrid(QWidget* parent = nullptr) : QTableWidget(parent) {}

  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
  // Ends the cell editor, keeping its text in the cell.
  void CloseCellEditor();
  // Delegates report every editor they make.
  void EditorCreated(QWidget* editor) { editor_ = editor; }

signals:
  void DeleteRequested();
  void InsertRequested();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  QPointer<QWidget> editor_;
};

} // namespace kx
