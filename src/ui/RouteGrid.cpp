#include "ui/RouteGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "project/RouteNumberInput.h"
#include "ui/KeyJudge.h"
#include "ui/QtText.h"

namespace kx {

namespace {

const QString kNumberEditorName = QStringLiteral("RouteNumberEditor");

// The text the number editor would hold with `inserted` typed or pasted at
// its caret, over its selection when it has one.
QString TextAfterInsert(const QLineEdit* edit, const QString& inserted) {
  QString text = edit->text();
  if (edit->hasSelectedText())
    text.replace(edit->selectionStart(), edit->selectedText().size(), inserted);
  else
    text.insert(edit->cursorPosition(), inserted);
  return text;
}

// Judges what typing or pasting into a route number cell would make of it.
// Editing keys pass whatever text X11 gives them.
class RouteNumberFilter : public QObject {
public:
  explicit RouteNumberFilter(QLineEdit* edit) : QObject(edit), edit_(edit) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit_ || event->type() != QEvent::KeyPress)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste))
      return !Allowed(QApplication::clipboard()->text());
    if (IsEditingKey(key))
      return false;
    return !Allowed(key->text());
  }

private:
  bool Allowed(const QString& inserted) const {
    return RouteNumberTextAllowed(FromQ(TextAfterInsert(edit_, inserted)));
  }

  QLineEdit* edit_;
};

bool IsEnter(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

RouteGrid::RouteGrid(QWidget* parent) : EditableView(parent) {
  setItemDelegate(new RouteCellDelegate(this));
  // Tab leaves the list; the arrows move between its cells.
  setTabKeyNavigation(false);
}

void RouteGrid::keyPressEvent(QKeyEvent* event) {
  if (!IsEditing() && IsEnter(event) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    emit EditRequested();
    return;
  }
  EditableView::keyPressEvent(event);
}

RouteCellDelegate::RouteCellDelegate(RouteGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* RouteCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  grid_->EditorCreated(edit);
  if (index.column() == 0) {
    edit->setObjectName(kNumberEditorName);
    edit->installEventFilter(new RouteNumberFilter(edit));
    // Nothing may reach the number past the filter: no menu, no drops.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
  }
  return edit;
}

void RouteCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                     const QModelIndex& index) const {
  // The window stores the text through the project, whose rows the model shows.
  const auto* edit = qobject_cast<QLineEdit*>(editor);
  if (edit && edit->text() != index.data(Qt::EditRole).toString())
    emit grid_->CellTextCommitted(index.column(), index.row(), edit->text());
}

bool RouteCellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(object);
  if (edit && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The window's shortcuts on Enter, Delete and Insert act on routes; while
    // a cell is edited these keys belong to its text.
    if (event->type() == QEvent::ShortcutOverride) {
      if (IsEnter(key) || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Insert) {
        event->accept();
        return true;
      }
    } else if (IsEnter(key) && edit->objectName() == kNumberEditorName && edit->text().isEmpty()) {
      return true; // a route number cannot be left empty by Enter
    }
  }
  // Middle-button pasting would pass the number filter by.
  if (edit && edit->objectName() == kNumberEditorName &&
      (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
    return true;
  return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace kx
