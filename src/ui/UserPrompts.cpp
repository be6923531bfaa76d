/*
 * Implements the prompts interface with Qt's message boxes and file dialogs, each run modally and
 * turned into the interface's own values. Saving and opening share one dialog runner that differs
 * only in accept mode.
 */
#include "ui/UserPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kx {

namespace {

// Maps the interface's icons onto Qt's; None and any value outside the enum become NoIcon.
QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
  case MessageIcon::Error:
    return QMessageBox::Critical;
  case MessageIcon::Warning:
    return QMessageBox::Warning;
  case MessageIcon::Information:
    return QMessageBox::Information;
  case MessageIcon::None:
    break;
  }
  return QMessageBox::NoIcon;
}

QString RunFileDialog(QWidget* parent, const FileDialogSpec& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, request.title, request.startPath, request.filter);
  dialog.setAcceptMode(mode);
  // Open dialogs take typed names of files that do not exist too: the
  // command that asked reports the missing file in its own words.
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!request.defaultSuffix.isEmpty())
    dialog.setDefaultSuffix(request.defaultSuffix);
  // A rejected dialog and an accepted one with nothing selected both give the empty string that
  // stands for cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().constFirst();
}

} // namespace

void QtUserPrompts::Message(QWidget* parent, const QString& caption, const QString& text,
                            MessageIcon icon) {
  QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::Ok, parent);
  box.exec();
}

Answer QtUserPrompts::Ask(QWidget* parent, const QString& caption, const QString& text,
                          bool withCancel) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (withCancel)
    buttons |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Warning, caption, text, buttons, parent);
  // Any result other than Yes or No, such as a closed box, counts as Cancel only when Cancel was
  // offered and as No otherwise, so a caller that did not ask for Cancel never receives it.
  switch (box.exec()) {
  case QMessageBox::Yes:
    return Answer::Yes;
  case QMessageBox::No:
    return Answer::No;
  default:
    return withCancel ? Answer::Cancel : Answer::No;
  }
}

QString QtUserPrompts::SaveFileName(QWidget* parent, const FileDialogSpec& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

QString QtUserPrompts::OpenFileName(QWidget* parent, const FileDialogSpec& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtUserPrompts::ExistingFolder(QWidget* parent, const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(parent, title, start);
}

} // namespace kx
