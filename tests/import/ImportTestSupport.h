#pragma once

// Shared by the point reader tests: a message recorder and a temporary folder.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "import/MessageSink.h"

namespace kx::test {

struct Message {
  std::string Title;
  std::string Text;
  bool operator==(const Message&) const = default;
};

class RecordingSink : public MessageSink {
public:
  std::vector<Message> Messages;
  void ShowMessage(const std::string& title, const std::string& text) override {
    Messages.push_back({title, text});
  }
};

// A folder of its own for each test, removed with the object.
class TempFolder {
public:
  TempFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kx_import_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  // Writes the bytes to a file of that name in the folder; gives its path.
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

inline std::string DataFile(const std::string& name) {
  return std::string(KX_TEST_DATA_DIR) + "/import/" + name;
}

} // namespace kx::test
