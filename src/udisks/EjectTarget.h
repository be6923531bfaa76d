#pragma once

// Finds what to eject in UDisks2's list of objects (the reply of
// org.freedesktop.DBus.ObjectManager.GetManagedObjects), trusting nothing of
// its shape.

#include <string>
#include <string_view>

#include <QString>

class QDBusMessage;

namespace kx {

struct EjectTarget {
  enum class Found { Yes, NotFound, BadReply };
  Found Result = Found::NotFound;
  QString Filesystem; // object path of the block device holding the file system
  QString Drive;      // object path of its drive
  bool CanPowerOff = false;
};

// `path` without a trailing '/' and with repeated separators folded, so that
// "/media/u/STICK/" and "/media/u/STICK" compare equal.
std::string NormalMountPoint(std::string_view path);

// The file system mounted at `mountPoint` and its drive, from `reply`.
// BadReply when the reply, or a property needed to decide, has the wrong type
// or is missing; NotFound when no file system is mounted there or its drive
// is not listed.
EjectTarget FindEjectTarget(const QDBusMessage& reply, const std::string& mountPoint);

} // namespace kx
