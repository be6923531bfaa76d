#pragma once

// Safe removal of a written disk, as the export wizard needs it. The real
// service speaks to the system's disk manager over D-Bus; tests give their
// own. Both calls may block for a while (a stick is flushed before it is
// let go), so the wizard makes them off its thread.

#include <string>

namespace kx {

class DiskEjectService {
public:
  virtual ~DiskEjectService() = default;
  // Whether the disk mounted at `folder` can be removed this way; false when
  // there is no disk manager at all.
  virtual bool CanEject(const std::string& folder) = 0;
  // Unmounts the disk mounted at `folder` and powers it off. Empty on
  // success, else the reason in the session's language.
  virtual std::string Eject(const std::string& folder) = 0;
};

// The system's disk manager.
DiskEjectService& SystemDiskEjection();

} // namespace kx
