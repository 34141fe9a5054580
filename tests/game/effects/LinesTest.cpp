/*
 * Checks the two line effects at the level of their points, widths and colours. DrawLine keeps a
 * main line with an arrow and a separate continuous line under the container given to Init().
 * LightingChainManager hands out ids for bolts between two objects and computes their points in
 * UpDate(), which the tests call by hand to control when a bolt changes. Both are shared
 * instances, and what they remove is looked for in the containers only after a host step.
 */
#include <set>
#include <vector>

#include "EffectsFixture.h"
#include "effects/DrawLine.h"
#include "effects/LightingChainManager.h"
#include "engine/anim/LineRenderer.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

// DrawLine outlives a single test, so Init() points it at a container made for this one.
class DrawLineTest : public EffectsFixture {
protected:
    DrawLineTest() {
        container_ = engine::GameObject::Create("Lines", uiClone_, true);
        DrawLine::Instance().Init(container_);
    }
    engine::GameObject* container_;
    const std::vector<glm::vec3> five_{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 0, 0}};
};

TEST_F(DrawLineTest, MainLineAndArrowNarrowingToTheFirstPoint) {
    DrawLine::Instance().DrawLineByPoints(five_, 0.2f, 0.05f, true);
    engine::LineRenderer* main = DrawLine::Instance().MainLine();
    engine::LineRenderer* arrow = DrawLine::Instance().ArrowLine();
    ASSERT_TRUE(main && arrow);
    EXPECT_EQ(main->positions(), five_);
    EXPECT_EQ(main->startColor, kRed);
    EXPECT_EQ(main->endColor, kBlue);
    EXPECT_FLOAT_EQ(main->startWidth, 0.2f);
    EXPECT_FLOAT_EQ(main->endWidth, 0.05f);
    // The arrow runs from the third point to the first, here from (2, 1, 0) to (0, 0, 0), so its
    // narrow end lies on the first point.
    EXPECT_EQ(arrow->positions(), (std::vector<glm::vec3>{five_[2], five_[0]}));
    EXPECT_FLOAT_EQ(arrow->startWidth, 0.2f);
    EXPECT_FLOAT_EQ(arrow->endWidth, 0.05f);
    EXPECT_EQ(arrow->startColor, kRed);
    EXPECT_EQ(main->gameObject()->parent(), container_);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(DrawLineTest, FewerThanTwoPointsOnlyClearTheLines) {
    DrawLine::Instance().DrawLineByPoints(five_, 0.1f, 0.1f, true);
    DrawLine::Instance().DrawLineContinuous(five_, 0.1f, 0.1f);
    host_.Step();
    // The main line, its arrow and the continuous line.
    ASSERT_EQ(container_->childCount(), 3);
    // One point cannot make a line, yet the call still removes what was there, the continuous line
    // included.
    DrawLine::Instance().DrawLineByPoints({{1, 1, 0}}, 0.1f, 0.1f, true);
    host_.Step();
    EXPECT_EQ(container_->childCount(), 0);
    EXPECT_EQ(DrawLine::Instance().MainLine(), nullptr);
    EXPECT_EQ(DrawLine::Instance().ContinuousLine(), nullptr);
}

TEST_F(DrawLineTest, ContinuousLineIsReusedUntilCleared) {
    DrawLine::Instance().DrawLineContinuous(five_, 0.3f, 0.1f);
    engine::LineRenderer* first = DrawLine::Instance().ContinuousLine();
    ASSERT_TRUE(first);
    const std::vector<glm::vec3> two{{5, 5, 0}, {6, 6, 0}};
    // Only the points are replaced on a line that exists; the 0.9 widths are ignored until
    // ClearLine() makes room for a new one.
    DrawLine::Instance().DrawLineContinuous(two, 0.9f, 0.9f);
    EXPECT_EQ(DrawLine::Instance().ContinuousLine(), first);
    EXPECT_EQ(first->positions(), two);
    EXPECT_FLOAT_EQ(first->startWidth, 0.3f);  // the widths of the call that made it

    DrawLine::Instance().ClearLine();
    host_.Step();
    DrawLine::Instance().DrawLineContinuous(two, 0.9f, 0.9f);
    ASSERT_TRUE(DrawLine::Instance().ContinuousLine());
    EXPECT_FLOAT_EQ(DrawLine::Instance().ContinuousLine()->startWidth, 0.9f);
}

class LightingChainTest : public EffectsFixture {
protected:
    LightingChainTest() {
        a_ = engine::GameObject::Create("A");
        b_ = engine::GameObject::Create("B");
        a_->transform().SetPosition({-3, 1, 0});
        b_->transform().SetPosition({4, -2, 0});
    }
    // ASSERT_TRUE needs a function returning void, so a missing bolt is only reported here and the
    // pointer is used all the same. Pass ids of live bolts.
    LightingChain& Chain(int id) {
        LightingChain* chain = manager_.Find(id);
        EXPECT_TRUE(chain);
        return *chain;
    }
    LightingChainManager& manager_ = LightingChainManager::Instance();
    engine::GameObject* a_;
    engine::GameObject* b_;
};

TEST_F(LightingChainTest, DisplacementSetsHowOftenEachLineIsHalved) {
    struct Case {
        float detail, displacement;
        std::size_t points;
    };
    // A line is halved while the displacement is not below the detail, and the displacement halves
    // each time. 15 with detail 1 goes 15, 7.5, 3.75, 1.875 and stops at 0.9375: four halvings, 16
    // pieces, 17 points. 0.5 is below 1 at once, which leaves the two ends; 0.15 with detail 0.1
    // is halved once, which gives 3.
    for (const Case& c : {Case{1.0f, 0.5f, 2}, Case{1.0f, 15.0f, 17}, Case{0.1f, 0.15f, 3}}) {
        const int id = manager_.CreateLightingChain(a_, b_, c.detail, c.displacement, 1);
        manager_.UpDate();
        const auto& lines = Chain(id).lines();
        ASSERT_EQ(lines.size(), 1u);
        const std::vector<glm::vec3>& points = lines[0]->positions();
        ASSERT_EQ(points.size(), c.points) << c.displacement;
        EXPECT_EQ(points.front(), a_->transform().position());
        EXPECT_EQ(points.back(), b_->transform().position());
        manager_.RemoveLightingChain(id);
    }
}

TEST_F(LightingChainTest, EveryLineOfABoltFlickersOnItsOwn) {
    // A fixed seed makes the random bends, and so the comparison of shapes, repeatable.
    engine::Random::Seed(5);
    const int id = manager_.CreateLightingChain(a_, b_, 1.0f, 15.0f, 3);
    manager_.UpDate();
    const auto& lines = Chain(id).lines();
    ASSERT_EQ(lines.size(), 3u);
    // Equal shapes would collapse into one entry, so three entries mean three different lines.
    std::set<std::vector<float>> shapes;
    for (const auto& line : lines) {
        std::vector<float> xs;
        for (const glm::vec3& p : line->positions()) xs.push_back(p.x);
        shapes.insert(xs);
    }
    EXPECT_EQ(shapes.size(), 3u);
    // A copy, since the next UpDate() rewrites the points of this line.
    const std::vector<glm::vec3> before = lines[0]->positions();
    manager_.UpDate();
    EXPECT_NE(lines[0]->positions(), before);  // redrawn each frame

    // At time scale 0 the bolt must hold its shape. The scale is global, so it is put back to 1
    // before the test ends.
    engine::Time::SetTimeScale(0.0f);
    const std::vector<glm::vec3> frozen = lines[0]->positions();
    manager_.UpDate();
    EXPECT_EQ(lines[0]->positions(), frozen);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(LightingChainTest, DestroyedEndSitsAtTheOrigin) {
    const int id = manager_.CreateLightingChain(a_, b_, 1.0f, 4.0f, 1);
    // Destroyed at once rather than at the end of a frame, so UpDate() already finds the end
    // missing. The bolt itself stays and keeps its other end on A.
    engine::GameObject::DestroyImmediate(b_);
    manager_.UpDate();
    const std::vector<glm::vec3>& points = Chain(id).lines()[0]->positions();
    EXPECT_EQ(points.front(), glm::vec3(-3, 1, 0));
    EXPECT_EQ(points.back(), glm::vec3(0.0f));
}

TEST_F(LightingChainTest, IdsCountUpAndAreNeverReused) {
    const int first = manager_.CreateLightingChain(a_, b_);
    const int second = manager_.CreateLightingChain(a_, b_);
    EXPECT_EQ(second, first + 1);
    manager_.RemoveLightingChain(first);
    manager_.RemoveLightingChain(first);  // unknown now: ignored
    manager_.RemoveLightingChain(123456);
    EXPECT_EQ(manager_.Find(first), nullptr);
    EXPECT_EQ(manager_.CreateLightingChain(a_, b_), second + 1);
    // A missing end is refused with 0, a value that therefore cannot stand for a bolt.
    EXPECT_EQ(manager_.CreateLightingChain(a_, nullptr), 0);
    EXPECT_EQ(manager_.CreateLightingChain(a_, b_), second + 2);  // a refused bolt takes no id
    host_.Step();
    // The object of a bolt is named after its id, which lets the container be searched for it.
    EXPECT_EQ(manager_.container()->Find(std::to_string(first)), nullptr);
    EXPECT_TRUE(manager_.container()->Find(std::to_string(second)));
}

TEST_F(LightingChainTest, DetailOfZeroStillEnds) {
    const int id = manager_.CreateLightingChain(a_, b_, 0.0f, 15.0f, 1);
    manager_.UpDate();
    EXPECT_EQ(Chain(id).lines()[0]->positions().size(), 17u);  // the default detail
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "detail"), 1);
    // Getting from 15 down to 1e-30 would take over a hundred halvings, each doubling the pieces.
    // The depth limit ends it at 2^kMaxDepth pieces, one point more than that.
    const int tiny = manager_.CreateLightingChain(a_, b_, 1e-30f, 15.0f, 1);
    manager_.UpDate();
    EXPECT_EQ(Chain(tiny).lines()[0]->positions().size(), (1u << LightingChain::kMaxDepth) + 1);
}

}  // namespace
