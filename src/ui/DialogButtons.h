#pragma once

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QShowEvent>

namespace kx {

struct OkCancelButtons {
  QPushButton* Ok;
  QPushButton* Cancel;
};

// The confirm and cancel buttons at the bottom right of a dialog
// (objectNames btnOk and btnCancel); Enter in a field presses neither.
inline OkCancelButtons AddOkCancelRow(QBoxLayout* layout, QWidget* owner, const QString& okText) {
  auto* row = new QHBoxLayout();
  OkCancelButtons buttons{new QPushButton(okText, owner), new QPushButton(QCoreApplication::translate("kx::TCheckedDialog", "Отмена"), owner)};
  buttons.Ok->setObjectName(QStringLiteral("btnOk"));
  buttons.Cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons.Ok->setAutoDefault(false);
  buttons.Cancel->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(buttons.Ok);
  row->addWidget(buttons.Cancel);
  layout->addLayout(row);
  return buttons;
}

// A long-lived dialog that every way of closing asks first (its buttons,
// Enter and Esc, the title bar's close button): a refused close leaves it
// open with the user's entries.
class TCheckedDialog : public QDialog {
public:
  using QDialog::QDialog;

  void done(int result) final {
    if (FormCloseQuery(result))
      QDialog::done(result);
  }

protected:
  // True when the dialog may close with this result.
  virtual bool FormCloseQuery(int result) = 0;
  // Runs each time the program shows the dialog, not when the window
  // system shows it again.
  virtual void FormShow() {}
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    if (!event->spontaneous())
      FormShow();
  }
};

} // namespace kx
