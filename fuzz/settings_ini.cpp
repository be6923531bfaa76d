// Arbitrary bytes as the settings file: read every key the program reads,
// write one and read the result back.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kx::IniFile ini = kx::IniFile::Parse(bytes);
  for (const char* key : {"MainForm", "StationForm", "FileEditForm", "LastProject", "GetPointForm",
                          "LastChpFile", "LastWptFile", "LastKmlFile"})
    ini.Read("COMMON", key);
  ini.Write("COMMON", "LastProject", "/дом/проект.kxrtp");
  // What we write must read back as written, whatever was in the file.
  if (kx::IniFile::Parse(ini.Text()).Read("COMMON", "LastProject") != "/дом/проект.kxrtp")
    __builtin_trap();
  return 0;
}
