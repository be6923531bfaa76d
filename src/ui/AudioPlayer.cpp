// The player's thread runs a timer: each tick renders as much of the program
// as the output has room for and writes it, so the thread is never blocked
// and a stop is seen within a tick.
#include "ui/AudioPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "audio/ProgramMixer.h"

namespace kx {

PcmSink::~PcmSink() = default;

namespace {

// The worker pumps every 10 ms while a session runs.
constexpr int kTickMs = 10;
// The output buffer of the sound card, and the most one tick renders.
constexpr int kBufferMs = 200;
// This caps one Pump. At 48000 Hz, 500 ms is 24000 frames.
constexpr int kTickMostMs = 500;

// The sound card through Qt Multimedia, fed in push mode.
class DeviceSink final : public PcmSink {
public:
  explicit DeviceSink(QAudioDevice device) : device_(std::move(device)) {}
  ~DeviceSink() override { DeviceSink::Close(); }

  bool Open(int rate, int channels) override {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // For example, 44100 Hz stereo at 2 bytes per sample gives 176400 bytes per second.
    bytesPerSecond_ = static_cast<qint64>(rate) * channels * 2;
    sink_ = std::make_unique<QAudioSink>(device_, format);
    // At 176400 bytes per second, 200 ms gives a buffer of 35280 bytes.
    sink_->setBufferSize(static_cast<qsizetype>(bytesPerSecond_ * kBufferMs / 1000));
    io_ = sink_->start();
    // In push mode, start() gives the device to write to. The open fails when there is no device
    // or the sink reports an error.
    return io_ && sink_->error() == QAudio::NoError;
  }
  qint64 Write(const char* data, qint64 bytes) override {
    if (!io_ || Failed())
      return -1;
    written_ += bytes;
    sinceWrite_.start();
    const qint64 took = io_->write(data, bytes);
    // written_ ends up grown by only the bytes taken. Offering 4000 and taking 3000 adds 3000, and
    // a -1 adds nothing.
    written_ -= bytes - std::max<qint64>(took, 0);
    return took;
  }
  // Reporting 0 when closed or failed makes Pump render nothing.
  qint64 Free() const override { return io_ && !Failed() ? sink_->bytesFree() : 0; }
  bool Drained() const override {
    if (!io_ || Failed() || sink_->state() == QAudio::IdleState)
      return true;
    // Everything has been heard once the played time reaches the length of all written bytes. For
    // example, 176400 bytes at 176400 B/s is 1000000 µs.
    if (bytesPerSecond_ > 0 && sink_->processedUSecs() >= written_ * 1000000 / bytesPerSecond_)
      return true;
    // Should the output report neither, the buffer has surely run out by now.
    return sinceWrite_.isValid() && sinceWrite_.elapsed() > kBufferMs + 500;
  }
  void Close() override {
    if (sink_) {
      sink_->stop();
      sink_.reset();
    }
    io_ = nullptr;
  }

private:
  bool Failed() const {
    const QAudio::Error error = sink_->error();
    // An underrun only means the buffer ran empty, so it does not count as a failure.
    return error != QAudio::NoError && error != QAudio::UnderrunError;
  }

  QAudioDevice device_;
  std::unique_ptr<QAudioSink> sink_;
  QIODevice* io_ = nullptr;
  qint64 bytesPerSecond_ = 0;
  qint64 written_ = 0;
  QElapsedTimer sinceWrite_;
};

} // namespace

// Lives on the player's thread; everything here runs there.
class PlayerWorker : public QObject {
public:
  PlayerWorker(AudioPlayer* player, std::shared_ptr<AudioPlayer::Gate> gate)
      : player_(player), gate_(std::move(gate)), timer_(this) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Pump(); });
  }
  ~PlayerWorker() override { End(); }

  void Start(std::uint64_t session, PcmSinkFactory factory, int rate, int channels, PlayProgram program) {
    // End comes first, so any earlier session's output is closed before a new one opens.
    End();
    // Start arrives queued. If Stop or a newer Play changed the gate meanwhile, nothing opens and
    // the player is not told, because it has already moved on.
    if (!Current(session))
      return;
    session_ = session;
    channels_ = channels;
    std::unique_ptr<PcmSink> sink = factory ? factory() : nullptr;
    if (!sink || !sink->Open(rate, channels)) {
      // Finish queues Ended to the player, which then emits Stopped.
      Finish(); // an output that did not open is not closed
      return;
    }
    sink_ = std::move(sink);
    mixer_ = std::make_unique<ProgramMixer>(std::move(program), rate, channels);
    tickMostFrames_ = static_cast<std::size_t>(rate) * kTickMostMs / 1000;
    timer_.start();
    // The first stretch goes out at once instead of after the first tick.
    Pump();
  }

  // Feeds the output; ends the session when stopped, done or failed.
  void Pump() {
    if (!sink_)
      return;
    if (!Current(session_)) {
      // The player already emitted Stopped in Stop, so the worker only closes the output and does
      // not report.
      End();
      return;
    }
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels_);
    std::size_t rendered = 0;
    for (;;) {
      // The loop alternates: once the pending stretch is fully written, it renders a new one;
      // otherwise it writes the rest of the current one.
      if (writtenBytes_ == pending_.size() * sizeof(std::int16_t)) {
        pending_.clear();
        writtenBytes_ = 0;
        if (mixer_->Finished() || rendered >= tickMostFrames_)
          break;
        const qint64 free = sink_->Free();
        const std::size_t frames =
            std::min(static_cast<std::size_t>(std::max<qint64>(free, 0)) / frameBytes, tickMostFrames_ - rendered);
        if (frames == 0)
          break;
        pending_.resize(frames * static_cast<std::size_t>(channels_));
        const std::size_t got = mixer_->Render(pending_.data(), frames);
        // The mixer may give fewer frames than asked near the program's end, so pending_ shrinks
        // to what was really rendered.
        pending_.resize(got * static_cast<std::size_t>(channels_));
        rendered += got;
        continue;
      }
      const qint64 took = WriteRest();
      if (took < 0) {
        Finish(); // the output failed
        return;
      }
      if (took == 0)
        break; // full for now, or stopped
    }
    // The session ends only when the mixer is done, nothing is pending and the output has played
    // it all, so the tail is heard.
    if (mixer_->Finished() && pending_.empty() && sink_->Drained())
      Finish();
  }

private:
  bool Current(std::uint64_t session) {
    const std::lock_guard lock(gate_->mutex);
    return gate_->session == session;
  }

  // Writes what is left of the rendered stretch; gives the bytes taken, 0
  // when the session was stopped meanwhile.
  qint64 WriteRest() {
    const char* bytes = reinterpret_cast<const char*>(pending_.data()) + writtenBytes_;
    const qint64 size = static_cast<qint64>(pending_.size() * sizeof(std::int16_t) - writtenBytes_);
    // The pointer and size are computed before taking the lock; only the session check and the
    // Write itself run under it.
    const std::lock_guard lock(gate_->mutex);
    if (gate_->session != session_)
      return 0;
    const qint64 took = sink_->Write(bytes, size);
    if (took > 0)
      writtenBytes_ += static_cast<std::size_t>(took);
    return took;
  }

  // The session ended by itself: the player hears of it.
  void Finish() {
    const std::uint64_t session = session_;
    End();
    AudioPlayer* player = player_;
    // Only the player pointer and the session are captured, so the queued call never touches the
    // worker. It runs on the player's thread.
    QMetaObject::invokeMethod(player, [player, session] { player->Ended(session); }, Qt::QueuedConnection);
  }

  void End() {
    timer_.stop();
    if (sink_) {
      sink_->Close();
      sink_.reset();
    }
    mixer_.reset();
    pending_.clear();
    writtenBytes_ = 0;
  }

  AudioPlayer* player_;
  std::shared_ptr<AudioPlayer::Gate> gate_;
  QTimer timer_;
  std::uint64_t session_ = 0;
  int channels_ = 2;
  std::size_t tickMostFrames_ = 0;
  std::unique_ptr<PcmSink> sink_;
  std::unique_ptr<ProgramMixer> mixer_;
  std::vector<std::int16_t> pending_;
  std::size_t writtenBytes_ = 0; // of pending_
};

namespace {

// The default output's own format, as 16-bit PCM in one or two channels
// (the decoder puts out no more).
bool ChooseDefaultOutput(PcmSinkFactory& factory, int& rate, int& channels) {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull())
    return false;
  QAudioFormat format = device.preferredFormat();
  format.setSampleFormat(QAudioFormat::Int16);
  // A six-channel device, for example, is asked for 2 channels.
  format.setChannelCount(std::clamp(format.channelCount(), 1, 2));
  if (format.sampleRate() <= 0)
    format.setSampleRate(44100);
  // 48000 stereo is tried first, then 44100 stereo. If neither is supported, the last one tried is
  // used anyway, and the output still counts as found.
  if (!device.isFormatSupported(format)) {
    for (const int fallback : {48000, 44100}) {
      format.setSampleRate(fallback);
      format.setChannelCount(2);
      if (device.isFormatSupported(format))
        break;
    }
  }
  rate = format.sampleRate();
  channels = format.channelCount();
  // The device is captured by value. The sink itself is built later, on the worker's thread.
  factory = [device] { return std::make_unique<DeviceSink>(device); };
  return true;
}

} // namespace

AudioPlayer::AudioPlayer(QObject* parent)
    : AudioPlayer(PcmSinkFactory(), 0, 0, parent) {
  choose_ = [](Output& output) { return ChooseDefaultOutput(output.factory, output.rate, output.channels); };
}

AudioPlayer::AudioPlayer(PcmSinkFactory factory, int rate, int channels, QObject* parent)
    : QObject(parent), gate_(std::make_shared<Gate>()) {
  // A fixed output always counts as available. With an empty factory, the worker finishes at once.
  choose_ = [factory = std::move(factory), rate, channels](Output& output) {
    output = {factory, rate, channels};
    return true;
  };
  thread_.setObjectName(QStringLiteral("AudioPlayer"));
  worker_ = new PlayerWorker(this, gate_);
  worker_->moveToThread(&thread_);
  // The worker is deleted on its own thread as the thread ends, and its destructor closes the
  // output.
  connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
  thread_.start();
}

AudioPlayer::~AudioPlayer() {
  {
    const std::lock_guard lock(gate_->mutex);
    // With the gate cleared, the worker writes nothing more before the thread stops.
    gate_->session = 0;
  }
  // The worker closes the output as it is deleted, on its own thread.
  thread_.quit();
  thread_.wait();
}

bool AudioPlayer::Available() const {
  Output output;
  return choose_(output);
}

QString AudioPlayer::UnavailableText() const {
  return tr("Нет устройства вывода звука");
}

void AudioPlayer::Play(PlayProgram program) {
  Output output;
  // With no output, a playing program goes on.
  if (!choose_(output))
    return;
  // Stop emits Stopped before Start emits Started.
  Stop();
  Start(std::move(output), std::move(program));
}

void AudioPlayer::Start(Output output, PlayProgram program) {
  // Sessions count from 1, since 0 in the gate means none.
  const std::uint64_t session = ++lastSession_;
  {
    const std::lock_guard lock(gate_->mutex);
    // The gate is set before the call is queued, so the worker's Current check sees this session.
    gate_->session = session;
  }
  // Playing counts from here, before the worker has opened the output.
  playing_ = true;
  PlayerWorker* worker = worker_;
  QMetaObject::invokeMethod(
      worker_,
      [worker, session, output = std::move(output), program = std::move(program)]() mutable {
        worker->Start(session, std::move(output.factory), output.rate, output.channels, std::move(program));
      },
      Qt::QueuedConnection);
  emit Started();
}

void AudioPlayer::Stop() {
  if (!playing_)
    return;
  {
    const std::lock_guard lock(gate_->mutex);
    gate_->session = 0;
  }
  playing_ = false;
  PlayerWorker* worker = worker_;
  // This wakes the worker so that it closes the output now instead of at its next tick; Pump sees
  // the cleared gate and ends.
  QMetaObject::invokeMethod(worker_, [worker] { worker->Pump(); }, Qt::QueuedConnection);
  emit Stopped();
}

void AudioPlayer::Ended(std::uint64_t session) {
  // A stale report is dropped. For example, after Play starts session 4, an Ended(3) is ignored,
  // as is any Ended after Stop.
  if (!playing_ || session != lastSession_)
    return;
  playing_ = false;
  {
    const std::lock_guard lock(gate_->mutex);
    gate_->session = 0;
  }
  emit Stopped();
}

namespace {

struct WindowOutput {
  PcmSinkFactory factory;
  int rate = 0;
  int channels = 0;
};

WindowOutput& WindowPlayerOutput() {
  // A single function-local output is shared by every window's player.
  static WindowOutput output;
  return output;
}

} // namespace

AudioPlayer* NewAudioPlayer(QObject* parent) {
  const WindowOutput& output = WindowPlayerOutput();
  // A set factory wins; an empty one falls back to the system's default output.
  if (output.factory)
    return new AudioPlayer(output.factory, output.rate, output.channels, parent);
  return new AudioPlayer(parent);
}

void SetWindowPlayerOutput(PcmSinkFactory factory, int rate, int channels) {
  WindowPlayerOutput() = {std::move(factory), rate, channels};
}

} // namespace kx
