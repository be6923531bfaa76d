#include "app/AppSettings.h"

#include "app/AppPaths.h"
#include "app/IniFile.h"

namespace kx {

namespace {

// The keys of the one section; no window names them itself.
enum class Key {
  MainForm,
  StationForm,
  FileEditForm,
  LastProject,
  GetPointForm,
  LastChpFile,
  LastWptFile,
  LastKmlFile,
  StationFormMap,
  MainFormMap,
  MapTiles,
  LastGpxFile,
  Language,
  VerifyAfterWrite
};

constexpr std::array<const char*, 14> kKeyNames = {
    "MainForm",    "StationForm", "FileEditForm",   "LastProject", "GetPointForm", "LastChpFile",
    "LastWptFile", "LastKmlFile", "StationFormMap", "MainFormMap", "MapTiles",     "LastGpxFile",
    "Language",    "VerifyAfterWrite"};

Key KeyOf(HandedLayout which) {
  switch (which) {
  case HandedLayout::StationForm:
    return Key::StationForm;
  case HandedLayout::FileEditForm:
    return Key::FileEditForm;
  case HandedLayout::StationFormMap:
    return Key::StationFormMap;
  case HandedLayout::MainFormMap:
    break;
  }
  return Key::MainFormMap;
}

const char* KeyName(Key key) {
  return kKeyNames[static_cast<std::size_t>(key)];
}

std::string ReadKey(const IniFile& ini, Key key) {
  return ini.Read(kSettingsSection, KeyName(key));
}

void WriteKey(IniFile& ini, Key key, const std::string& value) {
  ini.Write(kSettingsSection, KeyName(key), value);
}

} // namespace

std::vector<int> MainLayout::Numbers() const {
  return {top, left, width, height, sections[0], sections[1], sections[2]};
}

void AppSettings::Read() {
  IniFile ini = IniFile::Load(path_);
  mainForm_ = WindowLayout(7);
  mainForm_.Read(ReadKey(ini, Key::MainForm));
  for (const HandedLayout which : {HandedLayout::StationForm, HandedLayout::FileEditForm,
                                   HandedLayout::StationFormMap, HandedLayout::MainFormMap})
    handed_[static_cast<std::size_t>(which)] = ReadKey(ini, KeyOf(which));
  lastProject_ = ReadKey(ini, Key::LastProject);
  // A missing key is the default server; an empty one turns tiles off.
  const char* unset = "\n";
  mapTiles_ = ini.Read(kSettingsSection, KeyName(Key::MapTiles), unset);
  if (mapTiles_ == unset)
    mapTiles_.reset();
}

std::string AppSettings::ReadLanguage() const {
  return ReadKey(IniFile::Load(path_), Key::Language);
}

bool AppSettings::ReadVerifyAfterWrite() const {
  return ReadKey(IniFile::Load(path_), Key::VerifyAfterWrite) != "0";
}

void AppSettings::StoreVerifyAfterWrite(bool verify) {
  try {
    IniFile::WriteValue(path_, kSettingsSection, KeyName(Key::VerifyAfterWrite), verify ? "1" : "0");
  } catch (const std::exception&) {
    // Failures to write the settings are not reported.
  }
}

std::optional<MainLayout> AppSettings::ApplyGeometry() const {
  if (!mainForm_.Complete())
    return std::nullopt;
  const WindowLayout& n = mainForm_;
  return MainLayout{
      n[0], n[1], n[2], n[3], {n.WidthOr(4, 200), n.WidthOr(5, 70), n.WidthOr(6, 70)}};
}

void AppSettings::StoreGeometrySetting(HandedLayout which, const std::string& text) {
  std::string& kept = handed_[static_cast<std::size_t>(which)];
  if (kept == text)
    return;
  kept = text;
  try {
    IniFile::WriteValue(path_, kSettingsSection, KeyName(KeyOf(which)), text);
  } catch (const std::exception&) {
    // Failures to write the settings are not reported.
  }
}

PickerSettings AppSettings::ReadPickerSettings() const {
  const IniFile ini = IniFile::Load(path_);
  return {ReadKey(ini, Key::GetPointForm), ReadKey(ini, Key::LastChpFile),
          ReadKey(ini, Key::LastWptFile), ReadKey(ini, Key::LastKmlFile),
          ReadKey(ini, Key::LastGpxFile)};
}

void AppSettings::WritePickerSettings(const PickerSettings& keys) const noexcept {
  try {
    // Everything else in a file we could not read would be lost.
    std::optional<IniFile> ini = IniFile::LoadForUpdate(path_);
    if (!ini)
      return;
    WriteKey(*ini, Key::GetPointForm, keys.Layout);
    WriteKey(*ini, Key::LastChpFile, keys.LastChpFile);
    WriteKey(*ini, Key::LastWptFile, keys.LastWptFile);
    WriteKey(*ini, Key::LastKmlFile, keys.LastKmlFile);
    WriteKey(*ini, Key::LastGpxFile, keys.LastGpxFile);
    ini->Save(path_); // at program end there is no one left to tell of a failure
  } catch (const std::exception&) {
  }
}

void AppSettings::WriteAtEnd(const MainLayout& current,
                             const std::string& projectFileName) noexcept {
  // Called from the main window's destructor: nothing may escape, and
  // failures to write the settings are not reported.
  try {
    WriteKeysAtEnd(current, projectFileName);
  } catch (const std::exception&) {
  }
}

void AppSettings::WriteKeysAtEnd(const MainLayout& current, const std::string& projectFileName) {
  // A stored text that is not a whole layout is always replaced.
  const std::optional<std::string> layout = mainForm_.Complete()
                                                ? mainForm_.ChangedText(current.Numbers())
                                                : WindowLayout::Format(current.Numbers());
  if (!layout && projectFileName.empty())
    return;
  std::optional<IniFile> ini = IniFile::LoadForUpdate(path_);
  if (!ini)
    return;
  if (layout)
    WriteKey(*ini, Key::MainForm, *layout);
  if (!projectFileName.empty())
    WriteKey(*ini, Key::LastProject, projectFileName);
  ini->Save(path_);
}

} // namespace kx
