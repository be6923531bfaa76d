/*
 * Scans a project held in memory, whose route lists a missing, an unreadable and a non-MP3 file,
 * and checks the scan's error lines in English around a Cyrillic station name. It then switches
 * the core language to Russian and checks that the same scan gives the Russian text.
 */
#include <gtest/gtest.h>

#include "EnglishSession.h"
#include "export/ExportRun.h"
#include "export/MemoryFileSystem.h"
#include "export/ProjectScan.h"

namespace kx {
namespace {

namespace xml = test::xml;

class ScanInEnglish : public test::EnglishSession {};

// The scan's lines in English name the same files, routes and stations; the
// user's own names stay as they are written.
TEST_F(ScanInEnglish, LinesAreEnglishAroundTheUsersNames) {
  test::MemoryFileSystem files;
  // bad.mp3 exists with content, so only the verdict set on the next line makes it a format error
  // rather than a missing file.
  files.Sources = {{"/s/bad.mp3", "not a sound"}};
  files.Sound["/s/bad.mp3"].verdict = Mp3Facts::Verdict::NotMpeg;
  files.Unreadable = {"/s/locked.mp3"};
  pugi::xml_document document = test::ProjectFromXml(xml::Project({xml::Route(
      "R", "7", {xml::Station("Вокзал", {xml::File("/s/gone.mp3"), xml::File("/s/bad.mp3")})},
      {xml::Station("Park", {xml::File("/s/locked.mp3")})}, {})}));
  const ScanResult scan = ScanProject(document, files);
  // The missing and the unreadable file come before the format error, even though bad.mp3 is
  // listed before locked.mp3. Only the format error names its route and stop.
  EXPECT_EQ(scan.Errors, (std::vector<std::string>{
                             "File not found: /s/gone.mp3",
                             "No access to file: /s/locked.mp3",
                             "Not an MP3 file: /s/bad.mp3 (route 7, stop «Вокзал»)",
                         }));

  // The same document is scanned again, so the message language follows the setting at the time of
  // the scan.
  TranslateCore(UiLanguage::Russian);
  EXPECT_EQ(ScanProject(document, files).Errors.front(), "Не найден файл: /s/gone.mp3");
}

} // namespace
} // namespace kx
