// A stand-in for the UDisks2 service on a private session bus: one USB
// stick (a partition with a file system, on a drive), a second stick and a
// root file system without a drive. Every call it receives is appended to
// the log file as "interface.method path signature" before it answers.
//
// fake_udisks --mount-point PATH --log FILE [--busy] [--refuse-power-off]
//             [--cannot-power-off] [--shape SHAPE]
// SHAPE breaks its answer to GetManagedObjects: objects-as-string,
// mount-points-as-strings, no-drive-property, drive-as-string,
// no-can-power-off, drive-missing.

#include <cstdio>

#include <QByteArrayList>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>
#include <QMap>
#include <QVariantMap>

namespace {

using Interfaces = QMap<QString, QVariantMap>;
using Objects = QMap<QDBusObjectPath, Interfaces>;

// sdx1 is the stick being ejected, on Fake_Stick; sdy1 on Other_Stick is mounted at the mount
// point plus "2"; dm_2d0 is the root file system, whose Drive is "/".
const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kStick = kRoot + QStringLiteral("/block_devices/sdx1");
const QString kStickDrive = kRoot + QStringLiteral("/drives/Fake_Stick");
const QString kOther = kRoot + QStringLiteral("/block_devices/sdy1");
const QString kOtherDrive = kRoot + QStringLiteral("/drives/Other_Stick");
const QString kRootFs = kRoot + QStringLiteral("/block_devices/dm_2d0");

// An empty Shape means a well-formed answer; --cannot-power-off clears CanPowerOff.
struct Options {
  QByteArray MountPoint;
  QString Shape;
  bool Busy = false;
  bool RefusePowerOff = false;
  bool CanPowerOff = true;
};

// UDisks2 sends MountPoints as an array of byte arrays, each ending in a NUL byte, which a
// registered QByteArrayList marshals as aay. The mount-points-as-strings shape sends a string list
// instead, with no terminators.
QVariant MountPoints(const QByteArrayList& points, const Options& options) {
  if (options.Shape == QLatin1String("mount-points-as-strings")) {
    QStringList texts;
    for (const QByteArray& point : points)
      texts << QString::fromUtf8(point);
    return texts;
  }
  QByteArrayList terminated;
  for (const QByteArray& point : points)
    terminated << point + '\0';
  return QVariant::fromValue(terminated);
}

// Drive is normally an object path; drive-as-string sends the same path as a plain string, and
// no-drive-property leaves the key out.
QVariantMap Block(const QString& drive, const Options& options) {
  QVariantMap block;
  if (options.Shape == QLatin1String("drive-as-string"))
    block[QStringLiteral("Drive")] = drive;
  else if (options.Shape != QLatin1String("no-drive-property"))
    block[QStringLiteral("Drive")] = QVariant::fromValue(QDBusObjectPath(drive));
  return block;
}

// Removable and Ejectable are always present; CanPowerOff is left out in the no-can-power-off
// shape.
QVariantMap Drive(bool canPowerOff, const Options& options) {
  QVariantMap drive{{QStringLiteral("Removable"), true}, {QStringLiteral("Ejectable"), true}};
  if (options.Shape != QLatin1String("no-can-power-off"))
    drive[QStringLiteral("CanPowerOff")] = canPowerOff;
  return drive;
}

// Registered with SubPath, so every message to kRoot or to any path below it reaches
// handleMessage, which logs the call and then sends the answer.
class FakeUDisks : public QDBusVirtualObject {
public:
  FakeUDisks(Options options, const QString& logPath)
      : options_(std::move(options)), log_(logPath) {
    // Opened for append, so earlier lines stay; the test truncates the file itself when it takes
    // the calls.
    log_.open(QIODevice::WriteOnly | QIODevice::Append);
  }

  // Empty introspection data: only the methods matched in Answer are served.
  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString method = message.interface() + QLatin1Char('.') + message.member();
    QString line = method + QLatin1Char(' ') + message.path();
    // Calls without arguments have an empty signature and are logged without one, as the test's
    // expected lines require.
    if (!message.signature().isEmpty())
      line += QLatin1Char(' ') + message.signature();
    log_.write(line.toUtf8() + '\n');
    // Flushed before replying, so the line is in the file by the time the caller has its answer.
    log_.flush();
    connection.send(Answer(message, method));
    // Returning true claims every message, so unknown methods get Answer's UnknownMethod error.
    return true;
  }

private:
  QDBusMessage Answer(const QDBusMessage& message, const QString& method) {
    const QString path = message.path();
    // Unmount and PowerOff are answered only when they carry a single options dictionary; any
    // other argument list falls through to UnknownMethod.
    const bool options = message.signature() == QLatin1String("a{sv}");
    if (method == QLatin1String("org.freedesktop.DBus.ObjectManager.GetManagedObjects") &&
        path == kRoot) {
      if (options_.Shape == QLatin1String("objects-as-string"))
        return message.createReply(QStringLiteral("no objects here"));
      return message.createReply(QVariant::fromValue(ManagedObjects()));
    }
    if (method == kFilesystem + QLatin1String(".Unmount") && path == kStick && options) {
      if (options_.Busy)
        return message.createErrorReply(
            QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy"),
            QStringLiteral("Error unmounting /dev/sdx1: target is busy"));
      // Once the stick is unmounted, later lookups report it with no mount points.
      unmounted_ = true;
      return message.createReply();
    }
    if (method == kDrive + QLatin1String(".PowerOff") && path == kStickDrive && options) {
      if (options_.RefusePowerOff)
        return message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.Failed"),
                                        QStringLiteral("Error powering off drive: no reply"));
      return message.createReply();
    }
    return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                    QStringLiteral("No such method here: ") + method);
  }

  Objects ManagedObjects() const {
    Objects objects;
    const QByteArray stick = unmounted_ ? QByteArray() : options_.MountPoint;
    objects[QDBusObjectPath(kStick)] = {
        {kBlock, Block(kStickDrive, options_)},
        {kFilesystem,
         {{QStringLiteral("MountPoints"),
           MountPoints(stick.isEmpty() ? QByteArrayList() : QByteArrayList{stick}, options_)}}}};
    objects[QDBusObjectPath(kOther)] = {
        {kBlock, Block(kOtherDrive, options_)},
        {kFilesystem,
         {{QStringLiteral("MountPoints"), MountPoints({options_.MountPoint + "2"}, options_)}}}};
    // The root file system's Drive is the path "/", which no drive object has, so the lookup finds
    // no drive for "/".
    objects[QDBusObjectPath(kRootFs)] = {
        {kBlock,
         {{QStringLiteral("Drive"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))}}},
        {kFilesystem, {{QStringLiteral("MountPoints"), MountPoints({"/"}, options_)}}}};
    // drive-missing leaves the stick's Drive path pointing at an object that is not listed.
    if (options_.Shape != QLatin1String("drive-missing"))
      objects[QDBusObjectPath(kStickDrive)] = {{kDrive, Drive(options_.CanPowerOff, options_)}};
    objects[QDBusObjectPath(kOtherDrive)] = {{kDrive, Drive(true, options_)}};
    objects[QDBusObjectPath(kRoot + QStringLiteral("/Manager"))] = {
        {QStringLiteral("org.freedesktop.UDisks2.Manager"),
         {{QStringLiteral("Version"), QStringLiteral("2.9.4")}}}};
    return objects;
  }

  Options options_;
  QFile log_;
  bool unmounted_ = false;
};

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  const QCommandLineOption mountPoint(QStringLiteral("mount-point"), QString(),
                                      QStringLiteral("PATH"));
  const QCommandLineOption log(QStringLiteral("log"), QString(), QStringLiteral("FILE"));
  const QCommandLineOption shape(QStringLiteral("shape"), QString(), QStringLiteral("SHAPE"));
  const QCommandLineOption busy(QStringLiteral("busy"));
  const QCommandLineOption refusePowerOff(QStringLiteral("refuse-power-off"));
  const QCommandLineOption cannotPowerOff(QStringLiteral("cannot-power-off"));
  parser.addOptions({mountPoint, log, shape, busy, refusePowerOff, cannotPowerOff});
  parser.process(app);

  // The container types must be registered before any reply marshals them.
  qDBusRegisterMetaType<QByteArrayList>();
  qDBusRegisterMetaType<Interfaces>();
  qDBusRegisterMetaType<Objects>();

  Options options;
  options.MountPoint = parser.value(mountPoint).toUtf8();
  options.Shape = parser.value(shape);
  options.Busy = parser.isSet(busy);
  options.RefusePowerOff = parser.isSet(refusePowerOff);
  options.CanPowerOff = !parser.isSet(cannotPowerOff);

  // The session bus here is the private one, because the test starts this process with the private
  // bus's environment.
  QDBusConnection bus = QDBusConnection::sessionBus();
  FakeUDisks fake(options, parser.value(log));
  // The object is registered before the name, so by the time a waiter sees the name, the object
  // already answers.
  if (!bus.registerVirtualObject(kRoot, &fake, QDBusConnection::SubPath) ||
      !bus.registerService(kService)) {
    std::fprintf(stderr, "fake_udisks: cannot register on the bus: %s\n",
                 qPrintable(bus.lastError().message()));
    return 1;
  }
  return app.exec();
}
