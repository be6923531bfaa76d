#pragma once

// Safe removal of a written disk through UDisks2 on D-Bus: the file system
// is unmounted (which writes out everything the stick still holds), then its
// drive is powered off, so the operator can pull the stick at once.
//
// Thread rules: every operation may be called from any thread, also from
// several at once. The object keeps nothing but the connection, and Qt's
// D-Bus connections are thread-safe; calls block the calling thread without
// needing an event loop there. A QCoreApplication (or QApplication) must exist
// while the object is used: Qt's D-Bus runs on a thread of its own under it.
// Eject may block for over a minute while a slow stick is flushed (80 s at the
// most: the lookup 5 s, the unmount 60 s, the power-off 15 s): never call it
// on a window's thread. CanEject waits 5 s at the most, Available 1 s.
//
// Every reply is treated as untrusted: a reply of the wrong shape is reported
// as an error, never trusted or crashed on.

#include <string>

#include <QDBusConnection>

namespace kx {

enum class EjectStatus {
  Ejected,        // unmounted and powered off
  Unmounted,      // unmounted; the drive cannot be powered off, the disk may be pulled
  NoService,      // UDisks2 does not answer on the bus
  NotFound,       // no ejectable disk of UDisks2 is mounted there
  BadReply,       // UDisks2's answer has the wrong shape
  Busy,           // unmount refused: the file system is in use
  UnmountFailed,  // unmount refused for another reason
  PowerOffFailed, // unmounted, but the drive refused to power off
};

struct EjectResult {
  EjectStatus Status = EjectStatus::NoService;
  // What happened, in the session's language, naming the mount point (also
  // on success, for a status line).
  std::string Message;

  // The disk may be pulled out: its file system is unmounted.
  bool Safe() const {
    return Status == EjectStatus::Ejected || Status == EjectStatus::Unmounted ||
           Status == EjectStatus::PowerOffFailed;
  }
  bool Ok() const { return Status == EjectStatus::Ejected || Status == EjectStatus::Unmounted; }
};

class DiskEjector {
public:
  // `bus`: the system bus in the program (QDBusConnection::systemBus()).
  explicit DiskEjector(QDBusConnection bus);

  // UDisks2 answers on the bus, or the bus starts it on demand. Bounded by a
  // short timeout: false at once when there is no bus or no service.
  bool Available() const;

  // A file system UDisks2 knows is mounted at `mountPoint` (a trailing '/'
  // is allowed) and it lies on a drive UDisks2 knows.
  bool CanEject(const std::string& mountPoint) const;

  // Unmounts the file system at `mountPoint`, then powers its drive off when
  // the drive can be powered off.
  EjectResult Eject(const std::string& mountPoint) const;

private:
  QDBusConnection bus_;
};

} // namespace kx
