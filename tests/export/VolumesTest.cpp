/*
 * Checks how mounted volumes are offered as export targets: ParseMountTable reads mount-table
 * text, and ListDrives asks a VolumeSource which mounts are removable and how much space each has
 * free, producing lines of a path ending in '/' with an optional size in MiB. DriveLinePath,
 * DriveLineForFolder and CheckFreeSpace then work back from those lines. FakeVolumes answers from
 * fixed maps; GatedVolumes is driven with a timeout to check that shares that do not answer delay
 * the listing only once.
 */
#include <chrono>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "export/GatedVolumes.h"
#include "export/Volumes.h"

namespace kx {
namespace {

// A mount table like a desktop's with a stick and a card reader plugged in.
constexpr const char* kMounts =
    "proc /proc proc rw,nosuid,nodev,noexec,relatime 0 0\n"
    "sysfs /sys sysfs rw,nosuid,nodev,noexec,relatime 0 0\n"
    "/dev/nvme0n1p2 / ext4 rw,relatime 0 0\n"
    "tmpfs /run tmpfs rw,nosuid,nodev 0 0\n"
    "/dev/nvme0n1p1 /boot/efi vfat rw,relatime 0 0\n"
    "/dev/loop3 /snap/core/1 squashfs ro,nodev,relatime 0 0\n"
    "/dev/sdb1 /media/user/MY\\040STICK vfat rw,nosuid,nodev,relatime 0 0\n"
    "server:/export /mnt/share nfs4 rw,relatime 0 0\n"
    "/dev/sr0 /media/user/CDROM iso9660 ro,nosuid 0 0\n"
    "/dev/mmcblk0p1 /media/user/CARD exfat rw,nosuid 0 0\n";

class FakeVolumes : public VolumeSource {
public:
  std::vector<MountEntry> mounts = ParseMountTable(kMounts);
  // Keyed by mount point without a trailing slash; CARD has no entry, so its line carries no size.
  std::map<std::string, std::uint64_t> free = {{"/", 53687091200ull},
                                               {"/boot/efi", 500ull << 20},
                                               {"/media/user/MY STICK", 7ull << 30},
                                               {"/mnt/share", 1ull << 40}};
  // Matched against each mount's source device.
  std::vector<std::string> removable = {"/dev/sdb1", "/dev/mmcblk0p1"};

  std::vector<MountEntry> Mounts() override { return mounts; }
  bool IsRemovable(const MountEntry& mount) override {
    return std::find(removable.begin(), removable.end(), mount.Source) != removable.end();
  }
  std::optional<std::uint64_t> FreeBytes(const std::string& path) override {
    // Listed paths end in '/', so the slash is dropped before the lookup, while '/' itself is
    // kept.
    std::string key = path;
    if (key.size() > 1 && key.back() == '/')
      key.pop_back();
    auto it = free.find(key);
    if (it == free.end())
      return std::nullopt; // the card reader without a card
    return it->second;
  }
};

TEST(export_Volumes, MountTableFieldsAreUnescaped) {
  // \040 and \134 are octal escapes for a space and a backslash; the blank line and the two-field
  // line yield no entry.
  std::vector<MountEntry> mounts = ParseMountTable("/dev/sdc1 /media/a\\040b\\134c vfat rw 0 0\n"
                                                   "\n"
                                                   "broken line\n");
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_EQ(mounts[0].Source, "/dev/sdc1");
  EXPECT_EQ(mounts[0].MountPoint, "/media/a b\\c");
  EXPECT_EQ(mounts[0].Type, "vfat");
}

TEST(export_Volumes, DrivesAreWritableRealFileSystemsRemovableFirst) {
  FakeVolumes volumes;
  // Removable mounts come first, then the rest, each in table order; proc, sysfs, tmpfs and the
  // read-only squashfs and iso9660 mounts are left out. Sizes are free bytes in MiB: 53687091200 /
  // 1048576 = 51200.
  EXPECT_EQ(ListDrives(volumes), (std::vector<std::string>{
                                     "/media/user/MY STICK/    (7168 Мб свободно)",
                                     "/media/user/CARD/",
                                     "/    (51200 Мб свободно)",
                                     "/boot/efi/    (500 Мб свободно)",
                                     "/mnt/share/    (1048576 Мб свободно)",
                                 }));
}

TEST(export_Volumes, LaterMountOnTheSamePointHidesTheEarlier) {
  FakeVolumes volumes;
  // Two mounts on /mnt give a single line, with the free space asked of that point.
  volumes.mounts = ParseMountTable("/dev/sda1 /mnt ext4 rw 0 0\n/dev/sdb1 /mnt vfat rw 0 0\n");
  volumes.free = {{"/mnt", 3ull << 20}};
  EXPECT_EQ(ListDrives(volumes), (std::vector<std::string>{"/mnt/    (3 Мб свободно)"}));
}

TEST(export_Volumes, FreeSpaceMayFallShortByOneMebibyte) {
  FakeVolumes volumes;
  volumes.free = {{"/media/stick", 8951424}};
  const std::string line = "/media/stick/    (8 Мб свободно)";
  // 10000000 needed against 8951424 free is short by exactly 1048576 bytes and passes; one byte
  // less free fails.
  EXPECT_TRUE(CheckFreeSpace(line, 10000000, volumes));
  volumes.free["/media/stick"] = 8951423;
  EXPECT_FALSE(CheckFreeSpace(line, 10000000, volumes));
  // FreeSpaceSuffices takes free bytes, then needed bytes; it must still pass when both are the
  // largest uint64.
  EXPECT_TRUE(FreeSpaceSuffices(100, 100));
  EXPECT_TRUE(FreeSpaceSuffices(0, 1 << 20));
  EXPECT_FALSE(FreeSpaceSuffices(0, (1 << 20) + 1));
  EXPECT_TRUE(FreeSpaceSuffices(~0ull, ~0ull));
  EXPECT_FALSE(CheckFreeSpace("/nowhere/", 2 << 20, volumes)); // unreadable counts as 0
  EXPECT_TRUE(CheckFreeSpace("/nowhere/", 1 << 20, volumes));
}

TEST(export_Volumes, LinePathDropsOnlyTheFreeSpaceSuffix) {
  // The size suffix is stripped only at the end of the line; the same text inside a path is kept.
  EXPECT_EQ(DriveLinePath("/media/a/    (12 Мб свободно)"), "/media/a/");
  EXPECT_EQ(DriveLinePath("/media/a/"), "/media/a/");
  EXPECT_EQ(DriveLinePath("/media/x    (y)/"), "/media/x    (y)/");
}

TEST(export_Volumes, ChosenFolderSelectsTheVolumeHoldingIt) {
  FakeVolumes volumes;
  // Indices into this list: 0 stick, 1 card, 2 root, 3 /boot/efi, 4 share.
  const std::vector<std::string> lines = ListDrives(volumes);
  // A folder maps to the deepest listed mount point containing it at a path-component boundary,
  // with or without a trailing slash.
  EXPECT_EQ(DriveLineForFolder(lines, "/media/user/MY STICK/Маршруты/", volumes), 0);
  EXPECT_EQ(DriveLineForFolder(lines, "/media/user/MY STICK", volumes), 0);
  EXPECT_EQ(DriveLineForFolder(lines, "/boot/efi/x", volumes), 3);
  EXPECT_EQ(DriveLineForFolder(lines, "/boot/efifoo", volumes), 2); // not below /boot/efi
  EXPECT_EQ(DriveLineForFolder(lines, "/home/user", volumes), 2);
  // A folder on a volume that cannot take an export selects nothing, not its parent's line.
  EXPECT_EQ(DriveLineForFolder(lines, "/run/user", volumes), -1);
  EXPECT_EQ(DriveLineForFolder(lines, "/media/user/CDROM/a", volumes), -1);
}

TEST(export_Volumes, SharesThatDoNotAnswerAreListedWithoutSizesAfterOneTimeout) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds kTimeout{400};
  test::GatedVolumes volumes;
  volumes.mounts = ParseMountTable("/dev/sdb1 /media/stick vfat rw 0 0\n"
                                   "a:/x /mnt/a nfs4 rw 0 0\n"
                                   "//b/y /mnt/b cifs rw 0 0\n"
                                   "c:/z /mnt/c nfs rw 0 0\n");
  volumes.freeBytes = 5ull << 20;
  // The test expects these three shares to give no answer until Release is called.
  volumes.hung = {"/mnt/a", "/mnt/b", "/mnt/c"};
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(ListDrives(volumes, kTimeout),
            (std::vector<std::string>{"/media/stick/    (5 Мб свободно)", "/mnt/a/", "/mnt/b/",
                                      "/mnt/c/"}));
  // All are asked at once: three dead shares cost one timeout, not three.
  EXPECT_LT(Clock::now() - start, 2 * kTimeout);

  // Asked again while its probe still hangs, a share gets no second thread,
  // and free space it does not tell counts as none.
  EXPECT_FALSE(CheckFreeSpace("/mnt/a/", 2 << 20, volumes, kTimeout));
  // A single call for /mnt/a shows that the listing's stuck probe was waited on again instead of a
  // new one being started.
  EXPECT_EQ(volumes.Calls("/mnt/a"), 1);
  volumes.Release();
  // Waits for the released probes to end, so the next check makes a fresh call that now reports 5
  // MiB.
  while (ProbesRunning(volumes))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(CheckFreeSpace("/mnt/a/", 2 << 20, volumes, kTimeout));
  EXPECT_EQ(volumes.Calls("/mnt/a"), 2);
}

TEST(export_Volumes, SystemListIsWellFormed) {
  // Reads the host's real volumes; whatever is mounted, each line's path must start and end with
  // '/'.
  for (const std::string& line : ListDrives()) {
    const std::string path = DriveLinePath(line);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/') << line;
    EXPECT_EQ(path.back(), '/') << line;
  }
}

} // namespace
} // namespace kx
