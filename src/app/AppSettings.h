#pragma once

// The one owner of the settings file. The main window reads its keys once at
// its first show, layouts handed back by other windows are written at once,
// the point picker's keys go in and out through here, and the main window's
// layout and the last project are written at the end.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowLayout.h"

namespace kx {

// The layouts windows hand over during the run, written at once: the route
// editor's and the announcement dialog's, and the state of the two maps
// (kept under keys of their own, so that the layouts keep their numbers).
enum class HandedLayout { StationForm, FileEditForm, StationFormMap, MainFormMap };

// The main window's layout: position, size and the three header section widths.
struct MainLayout {
  int top = 0;
  int left = 0;
  int width = 0;
  int height = 0;
  std::array<int, 3> sections{};

  bool operator==(const MainLayout&) const = default;
  // In the stored order.
  std::vector<int> Numbers() const;
};

// The point picker's keys: its layout text and the last file of each kind.
struct PickerSettings {
  std::string Layout;
  std::string LastChpFile;
  std::string LastWptFile;
  std::string LastKmlFile;
  std::string LastGpxFile;

  bool operator==(const PickerSettings&) const = default;
};

class AppSettings {
public:
  explicit AppSettings(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  // Reads the main window's four keys with one opening of the file; an
  // unreadable file reads as empty.
  void Read();

  const std::string& StationFormText() const { return Handed(HandedLayout::StationForm); }
  const std::string& FileEditFormText() const { return Handed(HandedLayout::FileEditForm); }
  const std::string& Handed(HandedLayout which) const {
    return handed_[static_cast<std::size_t>(which)];
  }
  // The map tile URL template: none when the key is missing (the default
  // server), empty when the user turned tiles off.
  const std::optional<std::string>& MapTiles() const { return mapTiles_; }
  const std::string& LastProject() const { return lastProject_; }

  // The `Language` key as written ("ru", "en"; empty when missing), read on
  // its own before any window is built.
  std::string ReadLanguage() const;

  // The export wizard's "read the disk back" choice: on unless turned off.
  bool ReadVerifyAfterWrite() const;
  void StoreVerifyAfterWrite(bool verify);

  // The layout to apply, when the stored text holds all seven numbers;
  // section widths of 0 or below become 200 and 70.
  std::optional<MainLayout> ApplyGeometry() const;

  // A layout handed back by a window: written at once when it changed.
  // A file that cannot be written is passed over in silence.
  void StoreGeometrySetting(HandedLayout which, const std::string& text);

  // The picker's five keys, read with one opening of the file.
  PickerSettings ReadPickerSettings() const;
  // Writes the picker's five keys, changed or not. A file that is there but
  // cannot be read is left alone. Never throws.
  void WritePickerSettings(const PickerSettings& keys) const noexcept;

  // Program end: the main window's layout when it differs from the one
  // read, and the project when one was named. Never throws.
  void WriteAtEnd(const MainLayout& current, const std::string& projectFileName) noexcept;

private:
  void WriteKeysAtEnd(const MainLayout& current, const std::string& projectFileName);

  std::string path_;
  std::array<std::string, 4> handed_;
  std::optional<std::string> mapTiles_;
  std::string lastProject_;
  WindowLayout mainForm_{7}; // the numbers read from MainForm (0 where unread)
};

} // namespace kx
