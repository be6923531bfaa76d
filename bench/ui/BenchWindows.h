#pragma once

// What the window benchmarks share: prompts that never wait for a person, and
// a program folder whose settings reopen a project at the first show.

#include <filesystem>
#include <fstream>
#include <string>

#include "ui/UserPrompts.h"

namespace kx::bench {

class SilentPrompts : public UserPrompts {
public:
  void Message(QWidget*, const QString&, const QString&, MessageIcon) override {}
  Answer Ask(QWidget*, const QString&, const QString&, bool) override { return Answer::No; }
  QString SaveFileName(QWidget*, const FileDialogSpec&) override { return {}; }
  QString OpenFileName(QWidget*, const FileDialogSpec&) override { return {}; }
  QString ExistingFolder(QWidget*, const QString&, const QString&) override { return {}; }
};

// `folder`/program/, whose settings reopen `project`.
inline std::string ProgramDirFor(const std::string& folder, const std::string& project) {
  const std::string dir = folder + "/program/";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "RERurudAzuzad.ini") << "[COMMON]\nLastProject=" << project << "\n";
  return dir;
}

} // namespace kx::bench
