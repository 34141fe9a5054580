// Geometry of lines and dims before any backend draws them.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

TEST(MeshTest, LineJointIsMitredSoBothSegmentsKeepTheirWidth) {
    LineCommand line;
    line.points = {{0, 0}, {100, 0}, {100, 100}};
    line.widths = {10};  // repeats for every point
    Mesh m = TessellateLine(line);
    ASSERT_EQ(m.vertices.size(), 6u);
    ASSERT_EQ(m.indices.size(), 12u);  // two segments, two triangles each
    // At the corner the left side sits inside the turn, the right side outside it.
    EXPECT_NEAR(m.vertices[2].position.x, 95, 1e-3);
    EXPECT_NEAR(m.vertices[2].position.y, 5, 1e-3);
    EXPECT_NEAR(m.vertices[3].position.x, 105, 1e-3);
    EXPECT_NEAR(m.vertices[3].position.y, -5, 1e-3);
}

TEST(MeshTest, LineLoopClosesAndShortLinesDrawNothing) {
    LineCommand line;
    line.points = {{0, 0}};
    EXPECT_TRUE(TessellateLine(line).indices.empty());
    line.points = {{0, 0}, {100, 0}, {50, 80}};
    line.loop = true;
    EXPECT_EQ(TessellateLine(line).indices.size(), 18u);
}

TEST(MeshTest, DimHoleOutsideTheAreaLeavesNoInvertedBands) {
    DimCommand dim;
    dim.area = {0, 0, 100, 100};
    dim.hole = Rect{80, 80, 50, 50};  // reaches past the top right
    Mesh m = TessellateDim(dim);
    for (std::size_t i = 0; i + 3 < m.vertices.size(); i += 4) {
        EXPECT_LE(m.vertices[i].position.x, m.vertices[i + 2].position.x);
        EXPECT_LE(m.vertices[i].position.y, m.vertices[i + 2].position.y);
        EXPECT_LE(m.vertices[i + 2].position.x, 100);
        EXPECT_LE(m.vertices[i + 2].position.y, 100);
    }
    EXPECT_EQ(m.vertices.size(), 8u);  // the band below and the one left of the hole
}

}  // namespace
}  // namespace engine
