#pragma once

#include <QPointer>
#include <QTableView>

namespace kx {

// A view edited in place (over an item model): Delete and Insert outside editing become requests,
// and the open cell editor can be ended with its text kept.
class EditableView : public QTableView {
  Q_OBJECT

public:
  explicit EditableView(QWidget* parent = nullptr) : QTableView(parent) {}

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
