#include "ui/DiskEjectService.h"

namespace kx {

namespace {

class NoDiskManager : public DiskEjectService {
public:
  bool CanEject(const std::string&) override { return false; }
  std::string Eject(const std::string&) override { return {}; }
};

} // namespace

DiskEjectService& SystemDiskEjection() {
  static NoDiskManager none;
  return none;
}

} // namespace kx
