#include "ui/RouteGrid.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "project/RouteNumberInput.h"
#include "ui/QtText.h"

namespace kx {

namespace {

// Filters the characters typed into a route number cell.
class RouteNumberFilter : public QObject {
public:
  explicit RouteNumberFilter(QLineEdit* edit) : QObject(edit), edit_(edit) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit_ || event->type() != QEvent::KeyPress)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    char32_t typed = 0;
    if (key->key() == Qt::Key_Backspace)
      typed = kKeyBackspace;
    else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
      typed = kKeyEnter;
    else if (!key->text().isEmpty())
      typed = key->text().toUcs4().value(0);
    else
      return false; // caret movement and the like are not characters
    return !AcceptRouteNumberKey(FromQ(edit_->text()), typed);
  }

private:
  QLineEdit* edit_;
};

} // namespace

RouteGrid::RouteGrid(QWidget* parent) : EditableGrid(parent) {
  setItemDelegate(new RouteCellDelegate(this));
}

RouteCellDelegate::RouteCellDelegate(RouteGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* RouteCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  grid_->EditorCreated(edit);
  const int column = index.column();
  const int row = index.row();
  if (column == 0) {
    edit->setObjectName(QStringLiteral("RouteNumberEditor"));
    edit->installEventFilter(new RouteNumberFilter(edit));
    edit->setContextMenuPolicy(Qt::NoContextMenu); // no pasting past the filter
  }
  connect(edit, &QLineEdit::textEdited, grid_,
          [this, column, row](const QString& text) { emit grid_->CellTextEdited(column, row, text); });
  return edit;
}

} // namespace kx
