#pragma once

// Announcement files made of real MP3 data, for benchmarks that must read
// files a decoder judges sound.

#include <cstddef>
#include <filesystem>

namespace kx::bench {

// Writes whole audio frames of a real encoded file (64 kbit/s, 22050 Hz
// mono), repeated from the first, up to at most `bytes`.
void WriteMp3File(const std::filesystem::path& path, std::size_t bytes);

} // namespace kx::bench
