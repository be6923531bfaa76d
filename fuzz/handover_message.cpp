// Arbitrary bytes as a second copy's message on the instance socket.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/HandOverMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string path;
  if (kx::HandOverMessage::Parse(bytes, path) == kx::HandOverMessage::Status::Complete &&
      kx::HandOverMessage::Encode(path) != bytes)
    __builtin_trap(); // a message is accepted only in its one exact form
  return 0;
}
