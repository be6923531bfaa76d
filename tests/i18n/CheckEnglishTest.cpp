/*
 * Runs the project check in an English session and tests its texts. Each text constant of the
 * check must translate to something non-empty with no Cyrillic letter. The formatted findings of a
 * fixture project must read in English while quoting the fixture's own names unchanged. Both tests
 * take their language switch from EnglishSession: English in SetUp, Russian again in TearDown.
 */
#include <gtest/gtest.h>

#include "EnglishSession.h"
#include "check/CheckFixture.h"
#include "check/CheckTexts.h"
#include "check/ProjectCheck.h"
#include "project/ProjectDocument.h"

namespace kx {
namespace {

class CheckInEnglish : public test::EnglishSession {};

// Every text of the check has its English in the catalogue the program carries.
TEST_F(CheckInEnglish, EveryTextOfTheCheckHasItsEnglish) {
  using namespace check_text;
  // The list of check texts is kept by hand, so a constant missing from it goes untested.
  const char* const texts[] = {
      kRoute,           kStation,          kAnnouncement,    kSharedAnnouncement,
      kNoNumber,        kNoCoordinates,    kZeroCoordinates, kCoordinateInvalid,
      kRadiusRange,     kAzimuthRange,     kCaptureRange,    kHeadingMismatch,
      kZonesOverlap,    kDuplicateStation, kForwardEmpty,    kReverseEmpty,
      kNoAnnouncements, kSharedMissing,    kSharedNone,      kDelayRange,
      kFileMissing,     kFileNotMp3,       kFileDamaged,     kRouteNumber,
      kPlaceRoute,      kPlaceRouteNumber, kPlaceForward,    kPlaceReverse,
      kPlaceShared,     kPlaceStation,     kPlaceFile,       kError,
      kWarning,         kTotals,
  };
  for (const char* text : texts) {
    const std::string english = Tr(text);
    // Streaming the constant into each expectation names the text that failed.
    EXPECT_FALSE(english.empty()) << text;
    EXPECT_FALSE(test::HasCyrillic(english)) << text;
  }
}

// Findings in English keep the user's names, and show decimals with a point.
TEST_F(CheckInEnglish, FindingsAreEnglishAroundTheUsersNames) {
  const test::check::CheckFixture fixture;
  pugi::xml_document document;
  ASSERT_TRUE(ParseDocument(fixture.xml, document));
  const CheckReport report = CheckProject(document);
  // The fixture plants a known set of findings; the check must report exactly as many, before any
  // wording is compared.
  ASSERT_EQ(report.Findings.size(), fixture.planted.size());
  const std::string text = FormatFindingsText(report);
  // Each expected line is searched for as a substring of the whole report, so order does not
  // matter. Because each ends in a newline, it must match to the end of its line. A line is
  // severity, place and message, split by tabs. The last line is the totals line.
  for (const char* line :
       {"error\troute 0 (12), forward direction, stop 9\tRoute 12, stop «Мост»: azimuth 361 "
        "outside 0…360\n",
        "warning\troute 0 (12), forward direction, stop 4\tRoute 12, stop «Завод»: direction of "
        "travel 180.0° outside the sector: azimuth 220°, capture angle 30°\n",
        "warning\troute 3, forward direction\tRoute without a number: the forward direction has no "
        "stops\n",
        "Errors: 10, warnings: 8\n"}) {
    // On failure the whole report is printed after the missing line, so the actual wording can be
    // seen.
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

} // namespace
} // namespace kx
