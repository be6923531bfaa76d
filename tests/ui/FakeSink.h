#pragma once

// A sound card for tests: it plays at a chosen speed and records what it was
// given, one session per opened output.

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ui/AudioPlayer.h"

namespace kx {

// What the fake outputs were given, one session per opened output.
struct SinkLog {
  struct Session {
    int rate = 0;
    int channels = 0;
    std::string bytes;
    bool closed = false;
  };
  std::mutex mutex;
  std::vector<Session> sessions;
  bool offUiThread = true; // every call came from another thread than the test's
  QThread* uiThread = QThread::currentThread();

  void Touch() {
    if (QThread::currentThread() == uiThread)
      offUiThread = false;
  }
  std::size_t Count() {
    const std::lock_guard lock(mutex);
    return sessions.size();
  }
  Session At(std::size_t i) {
    const std::lock_guard lock(mutex);
    return sessions.at(i);
  }
};

// A sound card with a buffer of 100 ms that plays `speed` times faster than life.
class FakeSink : public PcmSink {
public:
  FakeSink(std::shared_ptr<SinkLog> log, double speed, bool opens) : log_(std::move(log)), speed_(speed), opens_(opens) {}
  bool Open(int rate, int channels) override {
    const std::lock_guard lock(log_->mutex);
    log_->Touch();
    if (!opens_)
      return false;
    log_->sessions.push_back({rate, channels, {}, false});
    index_ = log_->sessions.size() - 1;
    bytesPerSecond_ = static_cast<double>(rate) * channels * 2;
    clock_.start();
    return true;
  }
  qint64 Write(const char* data, qint64 bytes) override {
    const std::lock_guard lock(log_->mutex);
    log_->Touch();
    const qint64 took = std::min(bytes, FreeNow());
    log_->sessions[index_].bytes.append(data, static_cast<std::size_t>(took));
    written_ += took;
    return took;
  }
  qint64 Free() const override {
    const std::lock_guard lock(log_->mutex);
    log_->Touch();
    return FreeNow();
  }
  bool Drained() const override {
    const std::lock_guard lock(log_->mutex);
    return Played() >= written_;
  }
  void Close() override {
    const std::lock_guard lock(log_->mutex);
    log_->Touch();
    log_->sessions[index_].closed = true;
  }

private:
  qint64 Played() const {
    return std::min(written_, static_cast<qint64>(static_cast<double>(clock_.nsecsElapsed()) * 1e-9 * speed_ * bytesPerSecond_));
  }
  qint64 FreeNow() const {
    return static_cast<qint64>(bytesPerSecond_ / 10) - (written_ - Played());
  }

  std::shared_ptr<SinkLog> log_;
  double speed_;
  bool opens_;
  std::size_t index_ = 0;
  double bytesPerSecond_ = 0;
  qint64 written_ = 0;
  QElapsedTimer clock_;
};

} // namespace kx
