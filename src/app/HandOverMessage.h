#pragma once

// What a second copy of the editor tells the running one over the local
// socket: open this project file, or, with no file, just come to the front.
// The socket is the user's own, but its bytes are still outside data: the
// size is bounded and anything else is refused.

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

class HandOverMessage {
public:
  // A path as long as the system allows (PATH_MAX with its terminator).
  static constexpr std::size_t kMaxPathBytes = 4095;
  static constexpr std::string_view kMagic{"kxroute-editor 1\0", 17};
  static constexpr std::size_t kMaxMessageBytes = kMagic.size() + kMaxPathBytes + 1;

  enum class Status {
    Incomplete, // the bytes so far begin a message: read on
    Complete,   // a whole message, and nothing after it
    Invalid     // not a message of ours: drop the connection
  };

  // The message for an absolute path; an empty path asks only to come to the front.
  static std::string Encode(std::string_view path);
  // Reads the bytes received so far; on Complete, `path` holds the path (empty
  // for a plain raise). Only absolute paths without NUL are accepted.
  static Status Parse(std::string_view bytes, std::string& path);
};

} // namespace kx
