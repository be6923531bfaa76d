#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/CheckPointFile.h"

namespace kx {
namespace {

using Shape = std::vector<std::vector<TrackVertex>>;

Shape ShapeOf(const PolygonList& polygons) {
  Shape shape;
  for (const TTrackPolygon& polygon : polygons)
    shape.push_back(polygon.Vertices);
  return shape;
}

struct PolygonCase {
  const char* Text;
  Shape Expected;
};

void PrintTo(const PolygonCase& c, std::ostream* os) {
  *os << '"' << c.Text << '"';
}

class ParsePolygonsTest : public testing::TestWithParam<PolygonCase> {};

TEST_P(ParsePolygonsTest, KeepsTheVerticesCompletedBeforeAnError) {
  PolygonList polygons;
  ParsePolygons(GetParam().Text, polygons);
  EXPECT_EQ(ShapeOf(polygons), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParsePolygonsTest,
    testing::Values(PolygonCase{"(1 2,3 4,5 6),(7 8,9 10)",
                                {{{1, 2}, {3, 4}, {5, 6}}, {{7, 8}, {9, 10}}}},
                    PolygonCase{"(1 2),(3 4),(5 6)", {{{1, 2}}, {{3, 4}}, {{5, 6}}}},
                    // Blanks and tabs where they are allowed.
                    PolygonCase{" \t( 1 \t 2,\t3  4) \t, ( 5 6)  ", {{{1, 2}, {3, 4}}, {{5, 6}}}},
                    PolygonCase{"(-1.5 +2.25,.5 -.5)", {{{-1.5, 2.25}, {0.5, -0.5}}}},
                    // A second "." runs on inside the number; the C reading stops before it.
                    PolygonCase{"(1.2.3 4)", {{{1.2, 4}}}},
                    // A blank after the second number is an error.
                    PolygonCase{"(1 2 ,3 4)", {}}, PolygonCase{"(1 2,3 4 )", {{{1, 2}}}},
                    // A vertex not followed by "," or ")" is not collected.
                    PolygonCase{"(1 2,3 4", {{{1, 2}}}}, PolygonCase{"(1 2),(3 4", {{{1, 2}}}},
                    // Anything but a number character inside a number ends the walk.
                    PolygonCase{"(1e5 2)", {}}, PolygonCase{"(1 2,3x 4)", {{{1, 2}}}},
                    PolygonCase{"(1 2)x(3 4)", {{{1, 2}}}}, PolygonCase{"(1 2);(3 4)", {{{1, 2}}}},
                    // A lone sign or point is no number.
                    PolygonCase{"(+ 2)", {}}, PolygonCase{"(1 -)", {}}, PolygonCase{"()", {}},
                    PolygonCase{"(1,2)", {}}, PolygonCase{"", {}}, PolygonCase{"R(1 2)", {}}));

TEST(ParsePolygons, AppendsToTheGivenList) {
  PolygonList polygons(1);
  ParsePolygons("(1 2)", polygons);
  ParsePolygons("(3 4,5 6)", polygons);
  EXPECT_EQ(ShapeOf(polygons), (Shape{{}, {{1, 2}}, {{3, 4}, {5, 6}}}));
}

TEST(ParsePolygons, StopsAtAnEmbeddedNul) {
  using namespace std::string_literals;
  PolygonList polygons;
  ParsePolygons("(1 2,3 4\0,5 6)"s, polygons);
  EXPECT_EQ(ShapeOf(polygons), (Shape{{{1, 2}}}));
}

} // namespace
} // namespace kx
