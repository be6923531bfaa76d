#pragma once

// A private D-Bus session bus for a test, and processes that die with the
// test: a daemon left behind by a failed or crashed test would outlive it.

#include <chrono>
#include <string>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>

namespace kx::test {

// A child process, killed when this object goes, and by the kernel when the
// test process dies first.
class ChildProcess {
public:
  ChildProcess(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.setProcessEnvironment(environment);
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start();
    process_.waitForStarted(5000);
  }
  ~ChildProcess() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  QProcess& Process() { return process_; }
  bool Running() const { return process_.state() == QProcess::Running; }
  std::string Errors() { return process_.readAllStandardError().toStdString(); }

private:
  QProcess process_;
};

// `dbus-daemon --session` of its own; Address() is empty when it did not start.
class PrivateBus {
public:
  PrivateBus()
      : daemon_(QStringLiteral(KX_DBUS_DAEMON),
                {QStringLiteral("--session"), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address")}) {
    QProcess& process = daemon_.Process();
    while (!process.canReadLine() && process.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(process.readLine().trimmed());
  }

  const QString& Address() const { return address_; }
  std::string Errors() { return daemon_.Errors(); }

  // The environment of a program that is to use this bus as its session bus.
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return environment;
  }

  // Waits until `service` has an owner on `connection`, while `owner` runs.
  static bool WaitForService(const QDBusConnection& connection, const QString& service,
                             const ChildProcess& owner) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (owner.Running() && std::chrono::steady_clock::now() < end) {
      if (connection.interface()->isServiceRegistered(service))
        return true;
      QThread::msleep(10);
    }
    return false;
  }

private:
  ChildProcess daemon_;
  QString address_;
};

} // namespace kx::test
