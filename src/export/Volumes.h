#pragma once

// The export wizard's choice of destination without its window: the list of
// volumes an export can go to, the free-space rule, and the volume holding a
// chosen folder. A drive line is a mount point ending in '/', followed by
// "    (%d Мб свободно)" (in the session's language) when its free space could
// be read.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Translation.h"

namespace kx {

inline constexpr const char* kMsgNoSpace =
    KX_TEXT("kx::Core", "Недостаточно места на выбранном диске");
// Inside the parentheses of a drive line; %1 is the free space in MiB.
inline constexpr const char* kFreeSpace = KX_TEXT("kx::Core", "%1 Мб свободно");
// The margin on the free side of the comparison: an export may start when
// free + 1 MiB >= total.
inline constexpr std::uint64_t kFreeSpaceMargin = 1ull << 20;
// How long a volume is given to tell its free space: a dead network share
// never answers, and must hold nothing up for longer than this.
inline constexpr std::chrono::milliseconds kVolumeProbeTimeout{2000};

// One line of the mount table.
struct MountEntry {
  std::string Source;
  std::string MountPoint;
  std::string Type;
  std::string Options;
};

// What the volume functions need of the system; tests replace it.
class VolumeSource {
public:
  virtual ~VolumeSource() = default;
  // The mounted file systems, in the mount table's order.
  virtual std::vector<MountEntry> Mounts() = 0;
  // True for removable media (USB sticks, memory cards).
  virtual bool IsRemovable(const MountEntry& mount) = 0;
  // Total free bytes of the volume holding `path`; nothing when it cannot be read.
  virtual std::optional<std::uint64_t> FreeBytes(const std::string& path) = 0;
};

// /proc/self/mounts, statvfs and the kernel's block device attributes.
VolumeSource& SystemVolumes();

// The free bytes of the volume holding `path`, asked on a thread of its own
// and waited for until `deadline`; nothing when it has not answered by then.
// A probe that never returns (a hung mount) is left behind, never waited
// for, and while it hangs no second probe of the same path is started.
// `volumes` must outlive every probe it is given to.
std::optional<std::uint64_t> ProbeFreeBytes(VolumeSource& volumes, const std::string& path,
                                            std::chrono::steady_clock::time_point deadline);
// Whether a probe given `volumes` still runs: a source that lives for a while
// only (a test's) waits for this to turn false before it goes away.
bool ProbesRunning(const VolumeSource& volumes);

// Lines of the mount table's text format; octal escapes (\040) are decoded.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// A mounted, writable file system on a block device or a network share:
// the kind of volume an export can go to.
bool IsExportVolume(const MountEntry& mount);

// The drive lines: removable media first, each group in mount order. The
// volumes are asked at the same time; one that has not answered within
// `timeout` is listed without its free space.
std::vector<std::string> ListDrives(VolumeSource& volumes = SystemVolumes(),
                                    std::chrono::milliseconds timeout = kVolumeProbeTimeout);

// The mount point (or folder) a drive line names: the line without its suffix,
// in Russian or in the session's language.
std::string DriveLinePath(std::string_view line);

// Whether an export of `totalSize` bytes may start on the volume of the line.
// Free space that cannot be read within `timeout` counts as 0.
bool CheckFreeSpace(std::string_view line, std::uint64_t totalSize,
                    VolumeSource& volumes = SystemVolumes(),
                    std::chrono::milliseconds timeout = kVolumeProbeTimeout);
bool FreeSpaceSuffices(std::uint64_t freeBytes, std::uint64_t totalSize);

// The index of the line of the volume holding `folder` (the longest mount
// point of the whole mount table that contains it); -1 when that volume is
// not listed.
int DriveLineForFolder(const std::vector<std::string>& lines, const std::string& folder,
                       VolumeSource& volumes = SystemVolumes());

} // namespace kx
