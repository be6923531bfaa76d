#pragma once

// Shared by the audio tests: the fixtures.

#include <string>

#include "TestSupport.h"

namespace kx::test {

inline std::string AudioFile(const std::string& name) {
  return std::string(KX_TEST_DATA_DIR) + "/audio/" + name;
}

} // namespace kx::test
