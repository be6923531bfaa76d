#pragma once

#include <QBoxLayout>
#include <QPushButton>

namespace kx {

struct OkCancelButtons {
  QPushButton* Ok;
  QPushButton* Cancel;
};

// The confirm and cancel buttons at the bottom right of a dialog
// (objectNames btnOk and btnCancel); Enter in a field presses neither.
inline OkCancelButtons AddOkCancelRow(QBoxLayout* layout, QWidget* owner, const QString& okText) {
  auto* row = new QHBoxLayout();
  OkCancelButtons buttons{new QPushButton(okText, owner), new QPushButton(QStringLiteral("Отмена"), owner)};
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

} // namespace kx
