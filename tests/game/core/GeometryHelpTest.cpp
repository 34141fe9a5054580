/*
 * Checks the angle, distance, side and easing helpers of myHelp on small inputs whose results can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include "util/myHelp.h"

namespace {

TEST(GeometryHelpTest, AnglesAndDistances) {
    EXPECT_FLOAT_EQ(myHelp::GetAngleByTwoVector({1, 0, 0}, {0, 1, 0}), 90.0f);
    EXPECT_FLOAT_EQ(myHelp::GetAngleByTwoVector({0, 2, 0}, {0, 1, 0}), 0.0f);
    // GetAngle turns from +x towards +z, whereas GetAngleY turns from +z towards +x, which puts
    // (-1, 0, 1) at 315 rather than -45.
    EXPECT_NEAR(myHelp::GetAngle({0, 0, 0}, {1, 0, 1}), 45.0f, 1e-4);
    EXPECT_NEAR(myHelp::GetAngle({0, 0, 0}, {-1, 0, 0}), 180.0f, 1e-4);
    EXPECT_NEAR(myHelp::GetAngleY({0, 0, 0}, {-1, 0, 1}), 315.0f, 1e-4);
    EXPECT_FLOAT_EQ(myHelp::Distancd2D({0, 0}, {3, 4}), 5.0f);
    EXPECT_FLOAT_EQ(myHelp::DistancePosToVector({0, 3, 0}, {1, 0, 0}, {5, 0, 0}), 3.0f);
    // Only the part along the given direction counts: (4, 3, 0) along x is 4.
    EXPECT_FLOAT_EQ(myHelp::DistancePosToPosByVector({0, 0, 0}, {4, 3, 0}, {1, 0, 0}), 4.0f);
    EXPECT_EQ(myHelp::LeftOrRight({0, 0, 1}, {0, 0, 0}, {1, 0, 0}), 1);
    EXPECT_EQ(myHelp::LeftOrRight({0, 0, 1}, {0, 0, 0}, {-1, 0, 0}), -1);
    EXPECT_DOUBLE_EQ(myHelp::CubicEaseOut(0, 10, 5, 2), 10.0);
    EXPECT_DOUBLE_EQ(myHelp::CubicEaseOut(2, 10, 5, 2), 15.0);
}

}  // namespace
