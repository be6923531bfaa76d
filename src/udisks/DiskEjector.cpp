/*
 * Ejects a mounted disk by talking to UDisks2 over D-Bus with blocking calls. Eject fetches
 * UDisks2's object list and lets FindEjectTarget pick the file system and drive for the mount
 * point. It then unmounts the file system and, when the drive allows it, powers the drive off.
 * Each outcome becomes an EjectResult whose message is the translated text, filled with the mount
 * point and the service's error text. Available asks the bus daemon rather than UDisks2, and
 * CanEject runs the same lookup without acting on it.
 */
#include "udisks/DiskEjector.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "text/Translation.h"
#include "udisks/EjectTarget.h"

namespace kx {
namespace {

constexpr char kService[] = "org.freedesktop.UDisks2";
constexpr char kRoot[] = "/org/freedesktop/UDisks2";
// The error name UDisks2 gives when an unmount is refused because the file system is in use; only
// this name leads to the Busy status.
constexpr char kBusyError[] = "org.freedesktop.UDisks2.Error.DeviceBusy";

// The availability check asks only the bus itself, which answers at once.
constexpr int kQuickMs = 500;
// Bounds the GetManagedObjects lookup that both CanEject and Eject make.
constexpr int kQueryMs = 5000;
// Unmounting writes out what the stick still holds: a slow stick needs time.
constexpr int kUnmountMs = 60000;
constexpr int kPowerOffMs = 15000;

// Each message takes the mount point as %1; those that also have %2 take the error text UDisks2
// sent.
inline constexpr const char* kMsgEjected =
    KX_TEXT("kx::Core", "Диск %1 извлечён, его можно вынуть.");
inline constexpr const char* kMsgUnmounted =
    KX_TEXT("kx::Core", "Диск %1 отключён, его можно вынуть; выключить его питание нельзя.");
inline constexpr const char* kMsgNoService =
    KX_TEXT("kx::Core", "Не удалось извлечь диск %1: служба UDisks2 недоступна (%2).");
inline constexpr const char* kMsgNotFound =
    KX_TEXT("kx::Core", "Не удалось извлечь диск %1: он не подключён или его нельзя извлечь.");
inline constexpr const char* kMsgBadReply = KX_TEXT(
    "kx::Core", "Не удалось извлечь диск %1: служба UDisks2 прислала ответ неверного вида.");
inline constexpr const char* kMsgBusy = KX_TEXT(
    "kx::Core", "Не удалось извлечь диск %1: он занят, закройте открытые на нём файлы (%2).");
inline constexpr const char* kMsgUnmountFailed =
    KX_TEXT("kx::Core", "Не удалось извлечь диск %1: %2");
inline constexpr const char* kMsgPowerOffFailed = KX_TEXT(
    "kx::Core", "Диск %1 отключён, его можно вынуть, но выключить его питание не удалось: %2");

QDBusMessage Call(const QDBusConnection& bus, const char* service, const QString& path,
                  const char* interface, const char* method, const QVariantList& arguments,
                  int timeoutMs) {
  QDBusMessage message = QDBusMessage::createMethodCall(
      QLatin1String(service), path, QLatin1String(interface), QLatin1String(method));
  message.setArguments(arguments);
  // QDBus::Block waits on this thread. An error or a timeout comes back as an error message
  // instead of a reply, which Failed detects.
  return bus.call(message, QDBus::Block, timeoutMs);
}

// UDisks2's methods all take an a{sv} of options; none are needed here.
QDBusMessage CallUDisks(const QDBusConnection& bus, const QString& path, const char* interface,
                        const char* method, int timeoutMs) {
  // The single argument is an empty options map.
  return Call(bus, kService, path, interface, method, {QVariant::fromValue(QVariantMap())},
              timeoutMs);
}

QDBusMessage ManagedObjects(const QDBusConnection& bus) {
  return Call(bus, kService, QLatin1String(kRoot), "org.freedesktop.DBus.ObjectManager",
              "GetManagedObjects", {}, kQueryMs);
}

bool Failed(const QDBusMessage& reply) {
  return reply.type() != QDBusMessage::ReplyMessage;
}

std::string ErrorText(const QDBusMessage& reply) {
  // The error's human-readable text is preferred; the error name is used when the service sent no
  // text.
  const QString text = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
  return text.toStdString();
}

// The single argument of a reply, when it has exactly the type T.
template <class T> bool ReplyIs(const QDBusMessage& reply, auto&& accept) {
  const QVariantList arguments = reply.arguments();
  // The argument count and the exact meta type are checked before value<T>(), so a reply of
  // another shape gives false instead of a converted value.
  return !Failed(reply) && arguments.size() == 1 &&
         arguments[0].metaType() == QMetaType::fromType<T>() && accept(arguments[0].value<T>());
}

EjectResult Result(EjectStatus status, const char* text, const std::string& mountPoint,
                   const std::string& detail = {}) {
  // Tr picks the session's translation, then Fill puts the mount point in %1 and the detail in %2;
  // a message without %2 leaves the detail unused.
  return {status, Fill(Tr(text), {mountPoint, detail})};
}

} // namespace

DiskEjector::DiskEjector(QDBusConnection bus) : bus_(std::move(bus)) {}

bool DiskEjector::Available() const {
  // Without a connection, no call is made.
  if (!bus_.isConnected())
    return false;
  const auto ask = [this](const char* method, const QVariantList& arguments) {
    return Call(bus_, "org.freedesktop.DBus", QStringLiteral("/org/freedesktop/DBus"),
                "org.freedesktop.DBus", method, arguments, kQuickMs);
  };
  const QString service = QLatin1String(kService);
  const QDBusMessage owner = ask("NameHasOwner", {service});
  // NameHasOwner answering true means UDisks2 is running now.
  if (ReplyIs<bool>(owner, [](bool has) { return has; }))
    return true;
  // The bus daemon itself did not answer, so the second question is not asked. A false answer, or
  // one of another shape, goes on to check activation.
  if (Failed(owner))
    return false;
  // On the system bus UDisks2 is usually started by the first call to it.
  return ReplyIs<QStringList>(ask("ListActivatableNames", {}),
                              [&](const QStringList& names) { return names.contains(service); });
}

bool DiskEjector::CanEject(const std::string& mountPoint) const {
  const QDBusMessage objects = ManagedObjects(bus_);
  // Only Found::Yes counts: a bad reply and a mount point that is not found both give false.
  return !Failed(objects) && FindEjectTarget(objects, mountPoint).Result == EjectTarget::Found::Yes;
}

EjectResult DiskEjector::Eject(const std::string& mountPoint) const {
  const QDBusMessage objects = ManagedObjects(bus_);
  if (Failed(objects))
    return Result(EjectStatus::NoService, kMsgNoService, mountPoint, ErrorText(objects));
  const EjectTarget target = FindEjectTarget(objects, mountPoint);
  switch (target.Result) {
  case EjectTarget::Found::Yes:
    break;
  case EjectTarget::Found::NotFound:
    return Result(EjectStatus::NotFound, kMsgNotFound, mountPoint);
  case EjectTarget::Found::BadReply:
    return Result(EjectStatus::BadReply, kMsgBadReply, mountPoint);
  }

  // target.Filesystem is the block object that holds the file system; Unmount is called there,
  // with up to 60 s for the flush.
  const QDBusMessage unmount = CallUDisks(
      bus_, target.Filesystem, "org.freedesktop.UDisks2.Filesystem", "Unmount", kUnmountMs);
  if (Failed(unmount)) {
    // Busy is told apart only by the error name; any other refusal becomes UnmountFailed with the
    // service's text.
    if (unmount.errorName() == QLatin1String(kBusyError))
      return Result(EjectStatus::Busy, kMsgBusy, mountPoint, ErrorText(unmount));
    return Result(EjectStatus::UnmountFailed, kMsgUnmountFailed, mountPoint, ErrorText(unmount));
  }
  // The file system is already unmounted, so the disk may be pulled without a power-off; this
  // result still counts as Ok.
  if (!target.CanPowerOff)
    return Result(EjectStatus::Unmounted, kMsgUnmounted, mountPoint);

  const QDBusMessage powerOff =
      CallUDisks(bus_, target.Drive, "org.freedesktop.UDisks2.Drive", "PowerOff", kPowerOffMs);
  // PowerOffFailed comes only after a successful unmount, so EjectResult::Safe still holds for it.
  if (Failed(powerOff))
    return Result(EjectStatus::PowerOffFailed, kMsgPowerOffFailed, mountPoint, ErrorText(powerOff));
  return Result(EjectStatus::Ejected, kMsgEjected, mountPoint);
}

} // namespace kx
