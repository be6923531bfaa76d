#pragma once

// Plays a program of announcements (one file, or a station's announcements in
// time) through the sound card. Decoding, mixing and feeding the card happen
// on the player's own thread; the window's thread only starts and stops.

#include <QObject>
#include <QString>
#include <QThread>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "audio/PlayProgram.h"

namespace kx {

// Where the PCM goes (signed 16-bit, interleaved). Created, used and destroyed
// on the player's thread.
class PcmSink {
public:
  virtual ~PcmSink();
  virtual bool Open(int rate, int channels) = 0;
  // Takes up to bytes; gives how many it took, or -1 when the output failed.
  virtual qint64 Write(const char* data, qint64 bytes) = 0;
  // How many bytes Write takes now.
  virtual qint64 Free() const = 0;
  // Whether everything written has been heard.
  virtual bool Drained() const = 0;
  virtual void Close() = 0;
};

using PcmSinkFactory = std::function<std::unique_ptr<PcmSink>()>;

class PlayerWorker;

class AudioPlayer : public QObject {
  Q_OBJECT
public:
  // The system's default sound output.
  explicit AudioPlayer(QObject* parent = nullptr);
  // Any output, in a fixed format.
  AudioPlayer(PcmSinkFactory factory, int rate, int channels, QObject* parent = nullptr);
  // Stops playback and waits for the player's thread.
  ~AudioPlayer() override;
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Whether there is an output to play through; without one Play does nothing.
  bool Available() const;
  // Why the play buttons are disabled when nothing is available.
  QString UnavailableText() const;

  // Stops what plays and starts the program.
  void Play(PlayProgram program);
  void Stop();
  bool Playing() const { return playing_; }

signals:
  void Started();
  // On Stop, at the end of the program, and when the output fails.
  void Stopped();

private:
  struct Output {
    PcmSinkFactory factory;
    int rate = 0;
    int channels = 0;
  };
  void Start(Output output, PlayProgram program);
  void Ended(std::uint64_t session);

  std::function<bool(Output&)> choose_; // the output for the next program, if any
  QThread thread_;
  PlayerWorker* worker_ = nullptr; // lives on thread_
  bool playing_ = false;
  std::uint64_t lastSession_ = 0;
  // The session the worker may feed; 0 when none. The worker writes to the
  // sink only while holding the lock and seeing its own session here, so
  // nothing reaches the sink once Stop returns.
  struct Gate {
    std::mutex mutex;
    std::uint64_t session = 0;
  };
  std::shared_ptr<Gate> gate_;
  friend class PlayerWorker;
};

// The players of the windows. They play through the system's sound output,
// or through the one a test set here (there is no sound card in a test run);
// an empty factory restores the system's.
AudioPlayer* NewAudioPlayer(QObject* parent);
void SetWindowPlayerOutput(PcmSinkFactory factory, int rate, int channels);

} // namespace kx
