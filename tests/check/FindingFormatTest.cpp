/*
 * Pins the two report formats, FormatFindingsText and FormatFindingsJson, against one sample
 * report of three findings. Together the findings fill every place field: route number, direction,
 * station and shared file. Their messages hold TAB, newline, quote, backslash, a control byte and
 * bytes that are not UTF-8, so the expected strings show exactly how each format treats them.
 * Empty reports are checked as well.
 */
#include <gtest/gtest.h>

#include "check/ProjectCheck.h"

namespace kx {
namespace {

// Builds a Finding field by field, so each sample states all eight values in one call.
Finding Make(FindingSeverity severity, const char* code, std::size_t route, const char* number,
             FindingDirection direction, std::optional<std::size_t> station,
             std::optional<std::size_t> file, const std::string& message) {
  Finding f;
  f.Severity = severity;
  f.Code = code;
  f.Route = route;
  f.Number = number;
  f.Direction = direction;
  f.Station = station;
  f.File = file;
  f.Message = message;
  return f;
}

CheckReport Sample() {
  CheckReport report;
  // The second finding has an empty number and a station index. The third has a shared-file index
  // with no station, and a message with a control byte and bytes that are not valid UTF-8.
  report.Findings = {
      Make(FindingSeverity::Error, "route-number", 0, "1234", FindingDirection::None, {}, {},
           "Маршрут 1234: номер «1234» не помещается в метку устройства"),
      Make(FindingSeverity::Warning, "no-announcements", 1, "", FindingDirection::Reverse, 3, {},
           "Маршрут без номера, остановка «Сад\tи\nпарк»: у остановки нет объявлений"),
      Make(FindingSeverity::Error, "file-missing", 2, "7\"а\\", FindingDirection::Shared, {}, 0,
           std::string("файл \x01 «a\xff.mp3» \xd0"))};
  // These counts, 2 and 1, agree with the three severities above.
  report.Errors = 2;
  report.Warnings = 1;
  return report;
}

// One line per finding: severity, place and message between TABs; the user's
// TABs and line breaks never split a line.
TEST(FindingFormat, PlainLinesAndTheCountLine) {
  // In the text form, the control byte, the TAB and the newline each become a space, while the
  // invalid bytes pass through unchanged. The place column adds the number in parentheses only
  // when it is not empty, and names the direction and station only when they are set.
  EXPECT_EQ(
      FormatFindingsText(Sample()),
      "ошибка\tмаршрут 0 (1234)\tМаршрут 1234: номер «1234» не помещается в метку устройства\n"
      "предупреждение\tмаршрут 1, обратное направление, остановка 3\tМаршрут без номера, "
      "остановка «Сад и парк»: у остановки нет объявлений\n"
      "ошибка\tмаршрут 2 (7\"а\\), общие объявления, объявление 0\tфайл   «a\xff.mp3» \xd0\n"
      "Ошибок: 2, предупреждений: 1\n");
  // The count line is printed even when there are no findings.
  EXPECT_EQ(FormatFindingsText(CheckReport{}), "Ошибок: 0, предупреждений: 0\n");
  // FormatPlace alone yields the second column, without severity or message.
  EXPECT_EQ(FormatPlace(Sample().Findings[1]), "маршрут 1, обратное направление, остановка 3");
}

// Absent places are null; quotes, backslashes and control characters are
// escaped, and bytes that are not UTF-8 become U+FFFD, so the output parses.
TEST(FindingFormat, JsonObject) {
  EXPECT_EQ(
      FormatFindingsJson(Sample()),
      "{\"errors\": 2, \"warnings\": 1, \"findings\": [\n"
      "{\"severity\": \"error\", \"code\": \"route-number\", \"route\": 0, \"number\": "
      "\"1234\", \"direction\": null, \"station\": null, \"file\": null, \"message\": "
      "\"Маршрут 1234: номер «1234» не помещается в метку устройства\"},\n"
      "{\"severity\": \"warning\", \"code\": \"no-announcements\", \"route\": 1, \"number\": "
      "\"\", \"direction\": \"reverse\", \"station\": 3, \"file\": null, \"message\": "
      "\"Маршрут без номера, остановка «Сад\\tи\\nпарк»: у остановки нет объявлений\"},\n"
      "{\"severity\": \"error\", \"code\": \"file-missing\", \"route\": 2, \"number\": "
      "\"7\\\"а\\\\\", \"direction\": \"shared\", \"station\": null, \"file\": 0, \"message\": "
      "\"файл \\u0001 «a\\ufffd.mp3» \\ufffd\"}\n"
      "]}\n");
  // An empty report gives an empty array on the same line.
  EXPECT_EQ(FormatFindingsJson(CheckReport{}),
            "{\"errors\": 0, \"warnings\": 0, \"findings\": []}\n");
}

} // namespace
} // namespace kx
