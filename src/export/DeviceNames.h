#pragma once

// The device's own names in a destination folder: the route list, the
// direction files, the route folders and the copies inside them. The device
// reads a FAT disk, so a name is the device's whatever its letter case.

#include <string>
#include <string_view>

namespace kx {

// "RT009F.KXRT" -> "rt009f.kxrt"; only ASCII letters change.
std::string AsciiLower(std::string_view name);

// rtNNNf.kxrt or rtNNNr.kxrt (NNN three digits), any letter case.
bool IsDirectionFileName(std::string_view name);
// rtNNNfl or rtNNNrl, any letter case.
bool IsRouteFolderName(std::string_view name);
// afileNNN.mp3 or sfileNNN.mp3 as the export numbers them (three digits or
// more, no extra leading zero), any letter case.
bool IsCopyName(std::string_view name);

} // namespace kx
