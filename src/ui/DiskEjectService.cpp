/*
 * Backs SystemDiskEjection with one program-wide object that builds a DiskEjector on the system
 * D-Bus for each call. Eject gives an empty string on success, else the result's message.
 */
#include "ui/DiskEjectService.h"

#include "udisks/DiskEjector.h"

namespace kx {

namespace {

class UDisksEjection : public DiskEjectService {
public:
  bool CanEject(const std::string& folder) override {
    const DiskEjector ejector(QDBusConnection::systemBus());
    // Without a disk manager on the bus, the answer is false.
    return ejector.Available() && ejector.CanEject(folder);
  }
  std::string Eject(const std::string& folder) override {
    const EjectResult result = DiskEjector(QDBusConnection::systemBus()).Eject(folder);
    return result.Ok() ? std::string() : result.Message;
  }
};

} // namespace

DiskEjectService& SystemDiskEjection() {
  static UDisksEjection udisks;
  return udisks;
}

} // namespace kx
