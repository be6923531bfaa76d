#include "app/HandOverMessage.h"

#include <algorithm>

namespace kx {

std::string HandOverMessage::Encode(std::string_view path) {
  std::string message(kMagic);
  message += path;
  message += '\0';
  return message;
}

HandOverMessage::Status HandOverMessage::Parse(std::string_view bytes, std::string& path) {
  if (bytes.size() > kMaxMessageBytes)
    return Status::Invalid;
  const std::size_t head = std::min(bytes.size(), kMagic.size());
  if (bytes.substr(0, head) != kMagic.substr(0, head))
    return Status::Invalid;
  if (bytes.size() == head)
    return Status::Incomplete;
  std::string_view body = bytes.substr(kMagic.size());
  const std::size_t end = body.find('\0');
  if (end == std::string_view::npos)
    return body.size() > kMaxPathBytes ? Status::Invalid : Status::Incomplete;
  const std::string_view found = body.substr(0, end);
  // Bytes after the terminator, or a relative path, which would be taken
  // against the running copy's folder and not the sender's.
  if (end + 1 != body.size() || found.size() > kMaxPathBytes ||
      (!found.empty() && found.front() != '/'))
    return Status::Invalid;
  path.assign(found);
  return Status::Complete;
}

} // namespace kx
