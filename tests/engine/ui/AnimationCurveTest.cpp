/*
 * Checks how a curve built from keys of time, value and two tangents is sampled: between keys by
 * cubics that the tangents shape, and outside them by the nearest end key's value. The curves come
 * from a key list, from JSON pairs or from AddKey, and the results are held against values worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"

namespace {

struct CurveCase {
    float t;
    float expect;
};

// The reel's ease: (0, 1) to (1, 0) with flat tangents is 1 - (3t^2 - 2t^3).
TEST(AnimationCurve, FlatTangentsGiveSmoothstep) {
    engine::AnimationCurve ease({{0, 1, 0, 0}, {1, 0, 0, 0}});
    for (CurveCase c : {CurveCase{0, 1}, CurveCase{1, 0}, CurveCase{0.25f, 1 - (3 * 0.0625f - 2 * 0.015625f)},
                        CurveCase{0.5f, 0.5f}, CurveCase{0.9f, 1 - (3 * 0.81f - 2 * 0.729f)}})
        EXPECT_NEAR(ease.Evaluate(c.t), c.expect, 1e-5f) << "t = " << c.t;
}

TEST(AnimationCurve, HitsKeysAndClampsOutside) {
    engine::AnimationCurve curve({{1, 10, 0, 0}, {2, 20, 0, 0}, {4, -5, 0, 0}});
    for (CurveCase c :
         {CurveCase{1, 10}, CurveCase{2, 20}, CurveCase{4, -5}, CurveCase{-3, 10}, CurveCase{9, -5}})
        EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.expect) << "t = " << c.t;
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
    // Slope-1 tangents on a 0..1 ramp give the straight line; steeper tangents overshoot it.
    engine::AnimationCurve line({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_NEAR(line.Evaluate(0.3f), 0.3f, 1e-6f);
    // At t = 0.2 a cubic Hermite segment with both slopes 3 gives 0.104 + 3 * 0.096 = 0.392, above
    // the line; by symmetry t = 0.8 gives 0.608, below it.
    engine::AnimationCurve steep({{0, 0, 3, 3}, {1, 1, 3, 3}});
    EXPECT_GT(steep.Evaluate(0.2f), 0.2f);
    EXPECT_LT(steep.Evaluate(0.8f), 0.8f);
}

TEST(AnimationCurve, JsonPairsMakeStraightSegments) {
    engine::AnimationCurve c;
    ASSERT_TRUE(engine::AnimationCurve::FromJson(nlohmann::json::parse("[[0,0],[1,10],[3,0]]"), c));
    EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-5f);
    // The second segment falls by 10 between t = 1 and t = 3, so t = 2 is its midpoint.
    EXPECT_NEAR(c.Evaluate(2.0f), 5.0f, 1e-5f);
    EXPECT_FALSE(engine::AnimationCurve::FromJson(nlohmann::json::parse("[[0,0],[1]]"), c));
    EXPECT_FALSE(engine::AnimationCurve::FromJson(nlohmann::json::parse("{\"t\":1}"), c));
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    engine::AnimationCurve c;
    c.AddKey(2, 4);
    c.AddKey(0, 0);
    // The returned index is the key's place in time order: 1 falls between 0 and 2.
    EXPECT_EQ(c.AddKey(1, 1), 1);
    EXPECT_EQ(c.keys().front().time, 0.0f);
    EXPECT_EQ(c.keys().back().time, 2.0f);
}

}  // namespace
