#pragma once

// Work on many files spread over every core of the machine.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace kx {

// Calls work(i) for every i below count, each once, on as many threads as the
// machine has cores (the calling thread is one of them); returns when all are
// done. work must be safe to call from several threads at once.
template <typename Work>
void ForEachOnAllCores(std::size_t count, const Work& work) {
  std::atomic<std::size_t> next{0};
  const auto run = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;)
      work(i);
  };
  const std::size_t threads =
      std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      pool.emplace_back(run);
    } catch (const std::system_error&) {
      break; // fewer threads do the same work
    }
  }
  run();
  for (std::thread& thread : pool)
    thread.join();
}

} // namespace kx
