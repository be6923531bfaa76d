#pragma once

// The settings the main window keeps for the whole run: read once at its
// first show, layouts handed back by other windows written at once, its own
// layout and the last project written at the end.

#include <array>
#include <optional>
#include <string>

namespace kx {

inline constexpr const char* kKeyMainForm = "MainForm";
inline constexpr const char* kKeyStationForm = "StationForm";
inline constexpr const char* kKeyFileEditForm = "FileEditForm";
inline constexpr const char* kKeyLastProject = "LastProject";

// The main window's layout: position, size and the three header section widths.
struct MainLayout {
  int top = 0;
  int left = 0;
  int width = 0;
  int height = 0;
  std::array<int, 3> sections{};

  bool operator==(const MainLayout&) const = default;
};

class AppSettings {
public:
  explicit AppSettings(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  // Reads the four keys with one opening of the file; an unreadable file
  // reads as empty.
  void Read();

  const std::string& StationFormText() const { return stationForm_; }
  const std::string& FileEditFormText() const { return fileEditForm_; }
  const std::string& LastProject() const { return lastProject_; }

  // The layout to apply, when the stored text holds all seven numbers;
  // section widths of 0 or below become 200 and 70.
  std::optional<MainLayout> ApplyGeometry() const;

  // A layout handed back by a window: written at once when it changed.
  // A file that cannot be written is passed over in silence.
  void StoreGeometrySetting(const std::string& key, const std::string& text);

  // Program end: the main window's layout when it differs from the one
  // read, and the project when one was named. Never throws.
  void WriteAtEnd(const MainLayout& current, const std::string& projectFileName) noexcept;

private:
  void WriteKeysAtEnd(const MainLayout& current, const std::string& projectFileName);

  std::string path_;
  std::string mainForm_;
  std::string stationForm_;
  std::string fileEditForm_;
  std::string lastProject_;
  MainLayout remembered_; // the numbers read from MainForm (0 where unread)
};

} // namespace kx
