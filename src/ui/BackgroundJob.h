#pragma once

// Work a window hands to a thread of its own, and the way its result comes
// back. The thread is detached: the work may block for good (a network share
// that never answers), and nothing may wait for it, not even the program's
// exit. The result comes back through a queued call bound to the window; a
// window that goes away cuts its link first, and the call is dropped.

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace kx {

// The threads of background jobs still running, all windows together: a test
// waits for none before the objects its jobs use go away.
inline std::atomic<int>& RunningBackgroundJobs() {
  static std::atomic<int> running{0};
  return running;
}

class WindowLink {
public:
  explicit WindowLink(QObject* window) : window_(window) {}
  WindowLink(const WindowLink&) = delete;
  WindowLink& operator=(const WindowLink&) = delete;

  // No call is posted once this has returned; the window's destructor calls it.
  void Cut() {
    std::lock_guard lock(mutex_);
    window_ = nullptr;
  }
  // Runs `call` in the window's thread when its event loop comes to it.
  void Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    if (window_)
      QMetaObject::invokeMethod(window_, std::move(call), Qt::QueuedConnection);
  }

private:
  std::mutex mutex_;
  QObject* window_;
};

// One piece of work under way, shared by its thread and the window.
template <class Result> class BackgroundJob {
public:
  // Waits at most `grace` for the work's end: quick work is taken up at once,
  // without a busy indicator flashing up. True when it has ended.
  bool WaitBriefly(std::chrono::milliseconds grace) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, grace, [this] { return done_; });
  }
  // The result, once the work has ended; rethrows the work's failure.
  Result Take() {
    std::lock_guard lock(mutex_);
    if (failure_)
      std::rethrow_exception(failure_);
    return std::move(*result_);
  }

  // Runs `work` on a detached thread; when it has ended, `ended` runs in the
  // window's thread with this job, unless the window has gone.
  static std::shared_ptr<BackgroundJob>
  Start(std::shared_ptr<WindowLink> link, std::function<Result()> work,
        std::function<void(const std::shared_ptr<BackgroundJob>&)> ended) {
    auto job = std::make_shared<BackgroundJob>();
    ++RunningBackgroundJobs();
    try {
      std::thread([job, link = std::move(link), work = std::move(work), ended = std::move(ended)] {
        job->Run(work);
        link->Post([job, ended] { ended(job); });
        --RunningBackgroundJobs();
      }).detach();
    } catch (...) {
      --RunningBackgroundJobs();
      throw;
    }
    return job;
  }

private:
  void Run(const std::function<Result()>& work) {
    std::optional<Result> result;
    std::exception_ptr failure;
    try {
      result.emplace(work());
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
    failure_ = failure;
    done_ = true;
    ended_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::optional<Result> result_;
  std::exception_ptr failure_;
};

} // namespace kx
