#pragma once

// Every message box and file dialog the windows show goes through this
// interface, so tests can answer them and nothing modal waits for a person.

#include <QString>

class QWidget;

namespace kx {

enum class Answer { Yes, No, Cancel };
enum class MessageIcon { None, Error, Warning, Information };

struct FileDialogSpec {
  QString title;
  QString filter;        // Qt form: "Text (*.txt);;Any files (*)"
  QString defaultSuffix; // empty: none
  QString startPath;
};

class UserPrompts {
public:
  virtual ~UserPrompts() = default;
  // A box with an OK button.
  virtual void Message(QWidget* parent, const QString& caption, const QString& text,
                       MessageIcon icon) = 0;
  // Yes/No/Cancel (or Yes/No when `withCancel` is false), warning icon.
  virtual Answer Ask(QWidget* parent, const QString& caption, const QString& text,
                     bool withCancel) = 0;
  // Empty when the user cancels. Save dialogs ask before overwriting; open
  // dialogs also take the name of a file that does not exist.
  virtual QString SaveFileName(QWidget* parent, const FileDialogSpec& request) = 0;
  virtual QString OpenFileName(QWidget* parent, const FileDialogSpec& request) = 0;
  virtual QString ExistingFolder(QWidget* parent, const QString& title, const QString& start) = 0;
};

// The real boxes and dialogs.
class QtUserPrompts : public UserPrompts {
public:
  void Message(QWidget* parent, const QString& caption, const QString& text,
               MessageIcon icon) override;
  Answer Ask(QWidget* parent, const QString& caption, const QString& text,
             bool withCancel) override;
  QString SaveFileName(QWidget* parent, const FileDialogSpec& request) override;
  QString OpenFileName(QWidget* parent, const FileDialogSpec& request) override;
  QString ExistingFolder(QWidget* parent, const QString& title, const QString& start) override;
};

} // namespace kx
