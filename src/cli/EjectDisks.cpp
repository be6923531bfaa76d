// kxroute export --eject: the written disks let go through the system's disk
// manager, as the wizard's "Извлечь" does.
#include <QCoreApplication>
#include <QDBusConnection>
#include <memory>

#include "cli/Commands.h"
#include "udisks/DiskEjector.h"

namespace kx::cli {

bool EjectDisks(const std::vector<std::string>& folders) {
  // Qt's D-Bus runs under an application object; the tool makes one only
  // for this.
  std::unique_ptr<QCoreApplication> application;
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "kxroute";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QCoreApplication>(argc, argv);
  }
  const DiskEjector ejector(QDBusConnection::systemBus());
  bool allEjected = true;
  for (const std::string& folder : folders) {
    const EjectResult result = ejector.Eject(folder);
    PrintLine(stdout, result.Message);
    allEjected = allEjected && result.Ok();
  }
  return allEjected;
}

} // namespace kx::cli
