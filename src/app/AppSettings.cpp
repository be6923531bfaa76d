#include "app/AppSettings.h"

#include "app/AppPaths.h"
#include "app/IniFile.h"
#include "app/LayoutText.h"

namespace kx {

namespace {

MainLayout FromNumbers(const std::vector<int>& n) {
  return MainLayout{n[0], n[1], n[2], n[3], {n[4], n[5], n[6]}};
}

} // namespace

void AppSettings::Read() {
  IniFile ini = IniFile::Load(path_);
  mainForm_ = ini.Read(kSettingsSection, kKeyMainForm);
  stationForm_ = ini.Read(kSettingsSection, kKeyStationForm);
  fileEditForm_ = ini.Read(kSettingsSection, kKeyFileEditForm);
  lastProject_ = ini.Read(kSettingsSection, kKeyLastProject);
  remembered_ = FromNumbers(ParseLayout(mainForm_, 7).values);
}

std::optional<MainLayout> AppSettings::ApplyGeometry() const {
  LayoutNumbers numbers = ParseLayout(mainForm_, 7);
  if (!numbers.complete)
    return std::nullopt;
  MainLayout layout = FromNumbers(numbers.values);
  for (std::size_t i = 0; i < layout.sections.size(); ++i)
    if (layout.sections[i] <= 0)
      layout.sections[i] = i == 0 ? 200 : 70;
  return layout;
}

void AppSettings::StoreGeometrySetting(const std::string& key, const std::string& text) {
  std::string* kept = key == kKeyStationForm ? &stationForm_
                      : key == kKeyFileEditForm ? &fileEditForm_
                                                : nullptr;
  if (!kept || *kept == text)
    return;
  *kept = text;
  try {
    IniFile::WriteValue(path_, kSettingsSection, key, text);
  } catch (const std::exception&) {
    // Failures to write the settings are not reported.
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
  const bool layoutChanged = !(current == remembered_) || !ParseLayout(mainForm_, 7).complete;
  if (!layoutChanged && projectFileName.empty())
    return;
  std::optional<IniFile> ini = IniFile::LoadForUpdate(path_);
  if (!ini)
    return;
  if (layoutChanged) {
    ini->Write(kSettingsSection, kKeyMainForm,
               FormatLayout({current.top, current.left, current.width, current.height,
                             current.sections[0], current.sections[1], current.sections[2]}));
  }
  if (!projectFileName.empty())
    ini->Write(kSettingsSection, kKeyLastProject, projectFileName);
  ini->Save(path_);
}

} // namespace kx
