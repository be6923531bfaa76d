/*
 * Stands in for the user's boxes and dialogs in tests. Every message, question and file or folder
 * request is appended to a public vector that a test can inspect. Every answer is taken from the
 * front of a queue that the test fills beforehand. Questions draw on `answers`, while the save,
 * open and folder dialogs all share the one `fileNames` queue, so a test queues names in the order
 * the code under test asks for them.
 */
#pragma once

#include <deque>
#include <vector>

#include "ui/UserPrompts.h"

namespace kx::test {

// Records every box and answers every question and dialog from queues.
class FakePrompts : public UserPrompts {
public:
  struct Shown {
    QString caption;
    QString text;
    MessageIcon icon;
  };
  std::vector<Shown> messages;
  std::vector<QString> questions;
  std::vector<QString> questionCaptions;
  std::vector<FileDialogSpec> dialogs;
  std::deque<Answer> answers;    // empty: Cancel
  std::deque<QString> fileNames; // empty: the user cancels

  void Message(QWidget*, const QString& caption, const QString& text, MessageIcon icon) override {
    messages.push_back({caption, text, icon});
  }
  Answer Ask(QWidget*, const QString& caption, const QString& text, bool) override {
    questions.push_back(text);
    questionCaptions.push_back(caption);
    return Next(answers, Answer::Cancel);
  }
  QString SaveFileName(QWidget*, const FileDialogSpec& request) override {
    dialogs.push_back(request);
    return Next(fileNames, QString());
  }
  QString OpenFileName(QWidget*, const FileDialogSpec& request) override {
    dialogs.push_back(request);
    return Next(fileNames, QString());
  }
  QString ExistingFolder(QWidget*, const QString& title, const QString&) override {
    dialogs.push_back({title, {}, {}, {}});
    return Next(fileNames, QString());
  }

private:
  // Hands out answers first in, first out; on an empty queue it returns the fallback and leaves
  // the queue as it is.
  template <typename T> static T Next(std::deque<T>& queue, T fallback) {
    if (queue.empty())
      return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

} // namespace kx::test
