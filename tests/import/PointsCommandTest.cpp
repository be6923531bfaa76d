// The kxroute tool's points command, run as a process.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "ImportTestSupport.h"
#include "TestSupport.h"
#include "import/PointFiles.h"

namespace kx {
namespace {

using test::ToolRun;

ToolRun RunPoints(const std::string& arguments) {
  return test::RunCommand(std::string(KX_ROUTE_TOOL) + " points " + arguments);
}

std::string Quoted(const std::string& path) { return test::ShellQuoted(path); }

TEST(PointsCommand, PrintsOneTabSeparatedLinePerRow) {
  const ToolRun chp = RunPoints(Quoted(test::DataFile("sample.chp")));
  EXPECT_EQ(chp.Status, 0);
  EXPECT_EQ(chp.Out, "Без названия\t0° 00,000’ S\t0° 00,000’ W\t2\n"
                     "Красная площадь\t55° 45,349’ N\t37° 37,033’ E\t50\n"
                     "Южная\t33° 30,000’ S\t73° 59,259’ W\t32500\n");
  EXPECT_EQ(chp.Err, "");

  const ToolRun kml = RunPoints(Quoted(test::DataFile("sample.kml")));
  EXPECT_EQ(kml.Status, 0);
  EXPECT_EQ(kml.Out.rfind("Красная площадь\t55° 45,349’ N\t37° 37,033’ E\t30\n", 0), 0u) << kml.Out;

  const ToolRun wpt = RunPoints(Quoted(test::DataFile("sample-cp1251.wpt")));
  EXPECT_EQ(wpt.Status, 0);
  EXPECT_NE(wpt.Out.find("Дворцовая 2\t59° 56,345’ N\t30° 18,952’ E\t30\n"), std::string::npos)
      << wpt.Out;

  // GPX and KMZ files: the rows of the KML file they were made from.
  const ToolRun gpx = RunPoints(Quoted(test::DataFile("sample-kml.gpx")));
  EXPECT_EQ(gpx.Status, 0);
  EXPECT_EQ(gpx.Out, kml.Out);
  const ToolRun kmz = RunPoints(Quoted(test::DataFile("sample.kmz")));
  EXPECT_EQ(kmz.Status, 0);
  EXPECT_EQ(kmz.Out, kml.Out);
  EXPECT_EQ(kmz.Err, "");
}

TEST(PointsCommand, ChoosesTheReaderByExtensionIgnoringCase) {
  test::TempFolder folder;
  const std::string path = folder.Write(
      "POINTS.KmL", "<kml><Document><Placemark><name>A\tB\nC</name><Point><coordinates>1.5,2.5"
                    "</coordinates></Point></Placemark></Document></kml>");
  const ToolRun run = RunPoints(Quoted(path));
  EXPECT_EQ(run.Status, 0);
  // A TAB or line break inside a name does not split the row.
  EXPECT_EQ(run.Out, "A B C\t2° 30,000’ N\t1° 30,000’ E\t30\n");
}

TEST(PointsCommand, ReportsFilesThatWereNotRead) {
  test::TempFolder folder;
  const ToolRun chp = RunPoints(Quoted(folder.Path("none.chp")));
  EXPECT_EQ(chp.Status, 1);
  EXPECT_EQ(chp.Out, "");
  EXPECT_NE(chp.Err.find("Файл контрольных точек не найден."), std::string::npos) << chp.Err;

  const ToolRun wpt =
      RunPoints(Quoted(folder.Write("one.wpt", "OziExplorer Waypoint File Version 1.1\r\n")));
  EXPECT_EQ(wpt.Status, 1);
  EXPECT_NE(wpt.Err.find("Не удалось прочитать файл точек OziExplorer."), std::string::npos)
      << wpt.Err;

  const ToolRun kml = RunPoints(Quoted(folder.Write("bad.kml", "not xml")));
  EXPECT_EQ(kml.Status, 1);
  EXPECT_NE(kml.Err, "");

  for (const auto& [name, failure] : {std::pair{"bad.gpx", kMsgGpxFileDamaged},
                                      std::pair{"bad.kmz", kMsgKmzFileDamaged}}) {
    const ToolRun bad = RunPoints(Quoted(folder.Write(name, "not xml")));
    EXPECT_EQ(bad.Status, 1) << name;
    EXPECT_EQ(bad.Out, "") << name;
    EXPECT_EQ(bad.Err, std::string(failure) + "\n") << name;
  }
}

TEST(PointsCommand, WrongUsage) {
  EXPECT_EQ(RunPoints("").Status, 2);
  EXPECT_EQ(RunPoints("a.chp b.chp").Status, 2);
  const ToolRun unknown = RunPoints("points.txt");
  EXPECT_EQ(unknown.Status, 2);
  // The tool says which kinds it knows before its usage line.
  EXPECT_EQ(unknown.Err.rfind(std::string(kMsgPointFileKindUnknown) + "\n", 0), 0u) << unknown.Err;
}

} // namespace
} // namespace kx
