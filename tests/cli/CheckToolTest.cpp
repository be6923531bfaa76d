// kxroute check, run as a process: the JSON it prints read by a JSON parser
// and compared finding by finding with the fixture's plan, its plain lines,
// and its exit statuses.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "check/CheckFixture.h"
#include "check/ProjectCheck.h"
#include "project/ProjectDocument.h"

namespace kx {
namespace {

using namespace test::check;
using test::ToolRun;

// Runs the check subcommand through a shell with a locale prefix. C.UTF-8 gives the Russian texts
// expected here; en_US.UTF-8 gives English ones, as ExitStatuses shows.
ToolRun Check(const std::string& arguments, const char* locale = "LC_ALL=C.UTF-8") {
  return test::RunCommand(std::string(locale) + " " + KX_ROUTE_TOOL + " check " + arguments);
}

std::string Utf8(const QString& text) {
  return text.toStdString();
}

// An absent station or file index is JSON null, and a present one is a number.
QJsonValue Place(const std::optional<std::size_t>& value) {
  return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue(QJsonValue::Null);
}

TEST(CheckTool, JsonHoldsTheFixturesFindingsOneByOne) {
  const CheckFixture fixture;
  // The path is shell-quoted because the command line goes through a shell.
  const ToolRun run = Check(test::ShellQuoted(fixture.path) + " --json");
  EXPECT_EQ(run.Status, 1); // errors found
  EXPECT_EQ(run.Err, "");
  QJsonParseError error{};
  // The output is read by Qt's JSON parser rather than compared as text, so its escaping must
  // yield valid JSON.
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(run.Out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << Utf8(error.errorString()) << "\n" << run.Out;
  const QJsonObject root = json.object();
  const QJsonArray findings = root["findings"].toArray();
  ASSERT_EQ(static_cast<std::size_t>(findings.size()), fixture.planted.size()) << run.Out;

  // The messages are the core's, in the tool's language.
  pugi::xml_document document;
  // The same project is loaded and checked in-process, so each message is compared with the core's
  // own text.
  ASSERT_EQ(LoadDocumentFile(fixture.path, document), LoadStatus::Ok);
  const CheckReport report = CheckProject(document);
  int errors = 0;
  for (qsizetype i = 0; i < findings.size(); ++i) {
    const Planted& want = fixture.planted[static_cast<std::size_t>(i)];
    const QJsonObject got = findings[i].toObject();
    SCOPED_TRACE(std::to_string(i) + " " + want.Code);
    // QJsonObject::keys returns its keys sorted, so this list is alphabetical and shows no field
    // is missing or extra.
    EXPECT_EQ(got.keys(), (QStringList{"code", "direction", "file", "message", "number", "route",
                                       "severity", "station"}));
    EXPECT_EQ(Utf8(got["severity"].toString()), want.Severity);
    EXPECT_EQ(Utf8(got["code"].toString()), want.Code);
    EXPECT_EQ(got["route"], QJsonValue(static_cast<qint64>(want.Route)));
    EXPECT_EQ(Utf8(got["number"].toString()), want.Number);
    EXPECT_EQ(got["direction"], want.Direction ? QJsonValue(QString::fromUtf8(want.Direction))
                                               : QJsonValue(QJsonValue::Null));
    EXPECT_EQ(got["station"], Place(want.Station));
    EXPECT_EQ(got["file"], Place(want.File));
    EXPECT_EQ(Utf8(got["message"].toString()),
              report.Findings[static_cast<std::size_t>(i)].Message);
    errors += std::string(want.Severity) == "error";
  }
  EXPECT_EQ(root["errors"], QJsonValue(errors));
  EXPECT_EQ(root["warnings"], QJsonValue(findings.size() - errors));

  // The plain form: the same findings in the same order, a line each.
  const ToolRun plain = Check(test::ShellQuoted(fixture.path));
  EXPECT_EQ(plain.Status, 1);
  // The plain output must equal FormatFindingsText of the in-process report byte for byte.
  EXPECT_EQ(plain.Out, FormatFindingsText(report));
  // In this fixture the route-number finding is on route 1 and is not on the first line, so it
  // follows a newline.
  EXPECT_NE(plain.Out.find("\nошибка\tмаршрут 1 (1234)\tМаршрут 1234: номер «1234» не помещается в "
                           "метку устройства\n"),
            std::string::npos);
  EXPECT_TRUE(plain.Out.ends_with("\nОшибок: " + std::to_string(errors) + ", предупреждений: " +
                                  std::to_string(findings.size() - errors) + "\n"));
}

// Status 0 comes with warnings only or with no findings, 1 when errors are found, and 2 when the
// project cannot be read or the arguments are wrong.
TEST(CheckTool, ExitStatuses) {
  const SoundFiles sounds;
  // An ordinary route (type 1) with an empty reverse list gives exactly one empty-direction
  // warning.
  const std::string warningsOnly = test::ShellQuoted(sounds.folder.Write(
      "warnings.kxrtp",
      ProjectXml({RouteXml(
          "5", "1",
          std::vector{StationXml("Остановка", ZoneXml("5540000", "3730000"), {FileXml(sounds.ok)})},
          std::vector<std::string>{})})));
  ToolRun run = Check(warningsOnly);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "предупреждение\tмаршрут 0 (5), обратное направление\tМаршрут 5: в обратном "
                     "направлении нет остановок, а маршрут не кольцевой\n"
                     "Ошибок: 0, предупреждений: 1\n");
  // The first seven bytes are enough to see the severity word switch to English.
  EXPECT_EQ(Check(warningsOnly, "LC_ALL=en_US.UTF-8").Out.substr(0, 7), "warning");

  // A project element with no routes checks clean.
  const std::string empty = test::ShellQuoted(
      sounds.folder.Write("empty.kxrtp", "<Project Version=\"KXRouteProjectFile 1.0\"/>"));
  run = Check(empty + " --json");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "{\"errors\": 0, \"warnings\": 0, \"findings\": []}\n");

  // A project that cannot be read: 2, and why on stderr.
  run = Check(test::ShellQuoted(sounds.folder.File("none.kxrtp")) + " --json");
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "Файл проекта не найден\n");
  run = Check(test::ShellQuoted(sounds.folder.Write("broken.kxrtp", "<Project><Route>")));
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "Ошибка при загрузке файла проекта.\n");

  // No arguments, two projects, and an unknown option each print the usage line on stderr and
  // nothing on stdout.
  for (const std::string& arguments : {std::string(), empty + " " + empty, empty + " --xml"}) {
    run = Check(arguments);
    EXPECT_EQ(run.Status, 2) << arguments;
    EXPECT_EQ(run.Out, "") << arguments;
    EXPECT_EQ(run.Err, "usage: kxroute check PROJECT.kxrtp [--json]\n") << arguments;
  }
}

} // namespace
} // namespace kx
