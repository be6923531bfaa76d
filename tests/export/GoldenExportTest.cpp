// Golden cases: each folder of tests/data/export is a project and the exact
// files its export must leave in the destination (see the README there).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "ExportRun.h"
#include "export/ExportThread.h"
#include "export/ProjectScan.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// KX_TEST_DATA_DIR is a macro given to the test's compilation; each subfolder of its export folder
// is one case.
const fs::path kCases = fs::path(KX_TEST_DATA_DIR) / "export";

// code is the expected ResultCode; files maps each relative name to its exact bytes; folders lists
// folders that must exist, even empty ones.
struct Expected {
  int code = 0;
  std::map<std::string, std::string> files; // name -> bytes
  std::set<std::string> folders;
};

// Hex pairs and "quoted" ASCII, comments after '#'.
void AppendBytes(const std::string& line, std::string& out, const std::string& where) {
  // Each token is either two hex digits, for example "0A" appending one byte, or a quoted run
  // appended as it is; spaces, tabs and CR separate tokens.
  for (std::size_t i = 0; i < line.size();) {
    char c = line[i];
    if (c == '#')
      return;
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '"') {
      std::size_t end = line.find('"', i + 1);
      // An unclosed quote fails and ends the parsing of this line; where names the line of
      // expected.txt.
      ASSERT_NE(end, std::string::npos) << where;
      out += line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      // A hex token needs two characters, so a single digit left at the end of a line fails.
      ASSERT_LE(i + 2, line.size()) << where;
      out += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
      i += 2;
    }
  }
}

// "file NAME" starts a file whose bytes follow on later lines, "copy NAME SOURCE" takes the bytes
// from a file of the case, and "folder" and "code" set the other fields. Blank lines and lines
// beginning with '#' are skipped, and any other line is bytes for the current file.
Expected ReadExpected(const fs::path& folder) {
  Expected expected;
  std::istringstream lines(test::ReadFileBytes(folder / "expected.txt"));
  std::string line, current;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::string word, name, source;
    words >> word;
    const std::string where = "expected.txt:" + std::to_string(number);
    if (word.empty() || word[0] == '#') {
      continue;
    } else if (word == "file") {
      words >> current;
      // Using operator[] creates the entry, so a file with no byte lines is expected to be empty.
      expected.files[current];
    } else if (word == "copy") {
      words >> name >> source;
      expected.files[name] = test::ReadFileBytes(folder / source);
      // Clearing current makes byte lines after a copy an error instead of adding them to an
      // earlier file.
      current.clear();
    } else if (word == "folder") {
      words >> name;
      expected.folders.insert(name);
    } else if (word == "code") {
      words >> expected.code;
    } else {
      EXPECT_FALSE(current.empty()) << where << ": bytes outside a file";
      AppendBytes(line, expected.files[current], where);
    }
  }
  return expected;
}

// Uppercase hex with a space after each byte, so a mismatch prints readable bytes: "AB" gives "41
// 42 ".
std::string Hex(const std::string& bytes) {
  std::string out;
  // Room for two digits, the space, and the terminator that snprintf writes.
  char pair[4];
  for (unsigned char b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X ", b);
    out += pair;
  }
  return out;
}

class export_Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(export_Golden, WritesExactlyTheExpectedFiles) {
  const fs::path folder = kCases / GetParam();
  std::string xml = test::ReadFileBytes(folder / "project.kxrtp");
  // Every @DIR@ becomes the case folder's path, so the project can name files of the case by
  // absolute path.
  for (std::size_t at; (at = xml.find("@DIR@")) != std::string::npos;)
    xml.replace(at, 5, folder.string());
  pugi::xml_document document = test::ProjectFromXml(xml);
  const Expected expected = ReadExpected(folder);

  test::TempDir dest;
  const ScanResult scan = ScanProject(document);
  ProgressClock clock;
  TExportThread worker;
  worker.Document = &document;
  worker.TotalBytes = scan.TotalSize;
  // The destination is given with a trailing '/'.
  worker.DestDir = dest.path().string() + "/";
  worker.Clock = &clock;
  worker.Start();
  worker.WaitFor();
  // Fatal: with a wrong code, comparing the files would only add noise.
  ASSERT_EQ(worker.ResultCode(), expected.code);
  if (expected.code == 0) {
    EXPECT_EQ(worker.DoneBytes(), scan.TotalSize);
  }

  std::set<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(dest.path())) {
    const std::string name = entry.path().lexically_relative(dest.path()).generic_string();
    // Folders are skipped here and checked by name at the end; files must match in both
    // directions.
    if (entry.is_directory())
      continue;
    written.insert(name);
    auto it = expected.files.find(name);
    if (it == expected.files.end()) {
      ADD_FAILURE() << "unexpected file " << name;
      continue;
    }
    const std::string bytes = test::ReadFileBytes(entry.path());
    // Compared as hex so that a failure shows both sides byte by byte.
    EXPECT_EQ(Hex(bytes), Hex(it->second)) << name;
  }
  for (const auto& [name, bytes] : expected.files)
    EXPECT_TRUE(written.count(name)) << "missing " << name;
  for (const std::string& name : expected.folders)
    EXPECT_TRUE(fs::is_directory(dest.path() / name)) << "missing folder " << name;
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  // Every subfolder is a case; plain files beside them, such as a README, are skipped.
  for (const auto& entry : fs::directory_iterator(kCases))
    if (entry.is_directory())
      names.push_back(entry.path().filename().string());
  // Sorted because directory_iterator gives no fixed order, so the cases keep stable names and
  // order.
  std::sort(names.begin(), names.end());
  return names;
}

// The folder name becomes each test's name, so it must use only characters that gtest accepts in a
// test name.
INSTANTIATE_TEST_SUITE_P(Cases, export_Golden, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace kx
