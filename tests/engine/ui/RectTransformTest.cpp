#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/testing/Host.h"

namespace {

struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 expectLocal;    // pivot point in the parent's local space
    engine::Rect expectRect;  // own rect in its local space
};
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

// Parent: 800x600 with pivot (0.5, 0.5), so its rect is x -400..400, y -300..300.
class RectTransformTest : public ::testing::TestWithParam<RectCase> {
protected:
    engine::testing::Host host{engine::testing::HostOptions{.canvas = false, .eventSystem = false}};
};

TEST_P(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRect) {
    const RectCase& c = GetParam();
    auto* parent = engine::GameObject::Create("Parent", nullptr, true);
    parent->rectTransform()->SetSizeDelta({800, 600});
    auto* child = engine::GameObject::Create("Child", parent, true);
    auto* rt = child->rectTransform();
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);

    glm::vec3 local = rt->localPosition();
    EXPECT_NEAR(local.x, c.expectLocal.x, 1e-3f);
    EXPECT_NEAR(local.y, c.expectLocal.y, 1e-3f);
    engine::Rect r = rt->rect();
    EXPECT_NEAR(r.x, c.expectRect.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expectRect.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expectRect.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expectRect.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformTest,
    ::testing::Values(
        // Point anchor at the centre: the pivot sits at anchoredPosition.
        RectCase{"CentredPoint",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {10, 20},
                 {100, 50},
                 {10, 20},
                 {-50, -25, 100, 50}},
        // Point anchor at the top left, pivot at the rect's top left.
        RectCase{
            "TopLeftPoint", {0, 1}, {0, 1}, {0, 1}, {30, -40}, {100, 50}, {-370, 260}, {0, -50, 100, 50}},
        // Stretched over the parent with a 20-unit inset on each side.
        RectCase{"StretchedInset",
                 {0, 0},
                 {1, 1},
                 {0.5f, 0.5f},
                 {0, 0},
                 {-40, -40},
                 {0, 0},
                 {-380, -280, 760, 560}},
        // Stretched horizontally along the bottom, pivot at the bottom centre, raised 10.
        RectCase{"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {0, -290}, {-400, 0, 800, 80}},
        // Stretched with a pivot off centre: the reference point moves with the pivot.
        RectCase{"StretchedPivot",
                 {0.25f, 0.5f},
                 {0.75f, 0.5f},
                 {0, 1},
                 {5, 0},
                 {100, 60},
                 {-195, 0},
                 {0, -60, 500, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransformOffsets, OffsetsMoveTheEdgesOfAStretchedRect) {
    engine::testing::Host host{engine::testing::HostOptions{.canvas = false, .eventSystem = false}};
    auto* parent = engine::GameObject::Create("Parent", nullptr, true);
    parent->rectTransform()->SetSizeDelta({800, 600});
    auto* rt = engine::GameObject::Create("Child", parent, true)->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->sizeDelta(), glm::vec2(-40, -60));
    EXPECT_EQ(rt->rect().size(), glm::vec2(760, 540));
    // Edges: left -400+10, right 400-30 -> centre -10; bottom -300+20, top 300-40 -> centre -10.
    EXPECT_NEAR(rt->localPosition().x, -10.0f, 1e-3f);
    EXPECT_NEAR(rt->localPosition().y, -10.0f, 1e-3f);
    EXPECT_EQ(rt->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-30, -40));
}

}  // namespace
