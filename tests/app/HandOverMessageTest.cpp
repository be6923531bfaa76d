/*
 * Tests that Encode and Parse carry any path through byte for byte and refuse anything else. Parse
 * reports Incomplete for each strict prefix, so bytes can be appended as they arrive, Complete for
 * one whole message and Invalid otherwise, leaving the output untouched on Invalid.
 */
#include <gtest/gtest.h>

#include "app/HandOverMessage.h"

namespace kx {
namespace {

using Status = HandOverMessage::Status;

TEST(HandOverMessage, PathsComeThroughByteForByte) {
  for (std::string path :
       {std::string(), std::string("/дом/проект.kxrtp"), std::string("/a b/new\nline\t\xFF.kxrtp"),
        "/" + std::string(HandOverMessage::kMaxPathBytes - 1, 'x')}) {
    const std::string message = HandOverMessage::Encode(path);
    // A non-empty start value shows that the empty path is really written out by Parse.
    std::string parsed = "stale";
    // Every shorter prefix is only the start of a message, as it arrives in pieces.
    for (std::size_t cut = 0; cut < message.size(); ++cut)
      ASSERT_EQ(HandOverMessage::Parse(message.substr(0, cut), parsed), Status::Incomplete) << cut;
    ASSERT_EQ(HandOverMessage::Parse(message, parsed), Status::Complete);
    EXPECT_EQ(parsed, path);
  }
}

TEST(HandOverMessage, AnythingElseIsRefused) {
  const std::string magic(HandOverMessage::kMagic);
  struct Case {
    const char* label;
    std::string bytes;
  };
  // The longest accepted path is the slash plus kMaxPathBytes - 1 bytes; one more byte is refused
  // even before its terminator arrives.
  const Case cases[] = {
      {"foreign", "GET / HTTP/1.1\r\n"},
      {"other version", "kxroute-editor 2" + std::string(1, '\0') + "/a" + std::string(1, '\0')},
      {"relative path", magic + "a.kxrtp" + std::string(1, '\0')},
      {"bytes after the end", magic + "/a" + std::string(1, '\0') + "x"},
      {"second message", HandOverMessage::Encode("/a") + HandOverMessage::Encode("/b")},
      {"path too long unfinished", magic + "/" + std::string(HandOverMessage::kMaxPathBytes, 'x')},
      {"path too long",
       HandOverMessage::Encode("/" + std::string(HandOverMessage::kMaxPathBytes, 'x'))},
  };
  for (const Case& c : cases) {
    std::string path = "kept";
    EXPECT_EQ(HandOverMessage::Parse(c.bytes, path), Status::Invalid) << c.label;
    EXPECT_EQ(path, "kept") << c.label;
  }
}

} // namespace
} // namespace kx
