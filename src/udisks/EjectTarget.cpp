/*
 * Reads UDisks2's GetManagedObjects reply, which maps object path to interface to properties, and
 * finds the block object whose file system is mounted at a given path, along with its drive.
 * FindEjectTarget checks the reply's signature and demarshals it into Objects. It then compares
 * the normalised mount points of each object with a Filesystem interface against the normalised
 * path asked for. The first match is followed through its Block.Drive property to the drive
 * object, whose CanPowerOff is read. Property and MountPoints give nothing for a value of any
 * unexpected type, and the caller turns that into BadReply.
 */
#include "udisks/EjectTarget.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QVariant>

namespace kx {
namespace {

constexpr char kBlock[] = "org.freedesktop.UDisks2.Block";
constexpr char kFilesystem[] = "org.freedesktop.UDisks2.Filesystem";
constexpr char kDrive[] = "org.freedesktop.UDisks2.Drive";
// Object path to interface name to property name to variant; a reply of any other signature is
// refused before it is demarshalled.
constexpr char kObjectsSignature[] = "a{oa{sa{sv}}}";

using Interfaces = QMap<QString, QVariantMap>;
using Objects = QMap<QDBusObjectPath, Interfaces>;

// A property's value when the object has it with exactly the type T.
template <class T>
std::optional<T> Property(const Interfaces& object, const char* interface, const char* name) {
  const auto properties = object.constFind(QLatin1String(interface));
  if (properties == object.cend())
    return std::nullopt;
  const auto value = properties->constFind(QLatin1String(name));
  // The meta type must match exactly: a property sent with another D-Bus type counts as missing
  // instead of being converted.
  if (value == properties->cend() || value->metaType() != QMetaType::fromType<T>())
    return std::nullopt;
  return value->value<T>();
}

// MountPoints is `aay`: raw byte strings, each ending in a NUL.
std::optional<std::vector<std::string>> MountPoints(const Interfaces& object) {
  // An aay property arrives as a QDBusArgument, not as a ready list, so its signature is checked
  // before >> reads it.
  const auto value = Property<QDBusArgument>(object, kFilesystem, "MountPoints");
  if (!value || value->currentSignature() != QLatin1String("aay"))
    return std::nullopt;
  QList<QByteArray> raw;
  *value >> raw;
  std::vector<std::string> points;
  for (const QByteArray& bytes : raw) {
    // Each string is cut at its first NUL, or kept whole when it has none, then normalised the
    // same way as the path asked for.
    const qsizetype end = bytes.indexOf('\0');
    points.push_back(NormalMountPoint(std::string_view(
        bytes.constData(), static_cast<std::size_t>(end < 0 ? bytes.size() : end))));
  }
  return points;
}

EjectTarget With(EjectTarget::Found result) {
  EjectTarget target;
  target.Result = result;
  return target;
}

} // namespace

std::string NormalMountPoint(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    // Example: "/media//u/STICK/" folds to "/media/u/STICK/" here and loses its final '/' below;
    // "/" alone stays "/" because more than one character is needed to drop it.
    if (c == '/' && !out.empty() && out.back() == '/')
      continue;
    out += c;
  }
  if (out.size() > 1 && out.back() == '/')
    out.pop_back();
  return out;
}

EjectTarget FindEjectTarget(const QDBusMessage& reply, const std::string& mountPoint) {
  const std::string wanted = NormalMountPoint(mountPoint);
  // An empty or relative path cannot be a mount point, so it is NotFound without looking at the
  // reply.
  if (wanted.empty() || wanted.front() != '/')
    return With(EjectTarget::Found::NotFound);

  const QList<QVariant> arguments = reply.arguments();
  if (arguments.size() != 1 || arguments[0].metaType() != QMetaType::fromType<QDBusArgument>())
    return With(EjectTarget::Found::BadReply);
  const auto list = arguments[0].value<QDBusArgument>();
  if (list.currentSignature() != QLatin1String(kObjectsSignature))
    return With(EjectTarget::Found::BadReply);
  Objects objects;
  list >> objects;

  // A file system whose mount points cannot be read might be the one asked
  // for: then the answer is "bad reply", not "not found".
  bool unreadable = false;
  for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
    if (!object->contains(QLatin1String(kFilesystem)))
      continue;
    const auto points = MountPoints(*object);
    if (!points) {
      // The unreadable object is remembered, but the search goes on, since another file system may
      // still match.
      unreadable = true;
      continue;
    }
    if (std::find(points->begin(), points->end(), wanted) == points->end())
      continue;

    const auto drivePath = Property<QDBusObjectPath>(*object, kBlock, "Drive");
    // A matching file system without a readable Drive path makes the reply malformed, which is not
    // the same as a missing drive.
    if (!drivePath)
      return With(EjectTarget::Found::BadReply);
    // "/" is UDisks2's "no drive" (a loop device, a partition of a RAID).
    const auto drive = objects.constFind(*drivePath);
    // The drive must be listed and carry the Drive interface; otherwise the disk is NotFound.
    if (drivePath->path() == QLatin1String("/") || drive == objects.cend() ||
        !drive->contains(QLatin1String(kDrive)))
      return With(EjectTarget::Found::NotFound);
    const auto canPowerOff = Property<bool>(*drive, kDrive, "CanPowerOff");
    // CanPowerOff must be a bool. A false value is a valid answer and makes Eject stop after
    // unmounting.
    if (!canPowerOff)
      return With(EjectTarget::Found::BadReply);

    EjectTarget target;
    target.Result = EjectTarget::Found::Yes;
    target.Filesystem = object.key().path();
    target.Drive = drivePath->path();
    target.CanPowerOff = *canPowerOff;
    return target;
  }
  // With no match, the result is BadReply if any file system's mount points were unreadable, since
  // that one might have been asked for; otherwise it is NotFound.
  return With(unreadable ? EjectTarget::Found::BadReply : EjectTarget::Found::NotFound);
}

} // namespace kx
