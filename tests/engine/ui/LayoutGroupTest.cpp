/*
 * Checks where layout groups put the children of one 1000x400 row, comparing local positions with
 * numbers worked out by hand. The tests add plain children at the row's centre, attach a group,
 * write its fields directly and then step the host. Positions are read only after that step, so
 * the expectations rest on one frame having run.
 */
#include <gtest/gtest.h>

#include "UiTestObjects.h"
#include "engine/testing/Host.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

using engine::GameObject;
using uitest::MakeRect;

namespace {

class LayoutGroupTest : public ::testing::Test {
protected:
    // Must stay above `row`: members initialise in declaration order, and the row is created under
    // this host's canvas.
    engine::testing::Host host;
    // A 1000x400 row at the canvas centre: its local x runs -500..500, y -200..200.
    GameObject* row = MakeRect("Row", host.canvas(), {0, 0}, {1000, 400});

    // Every child starts at (0, 0), so an offset seen later comes from the group.
    std::vector<GameObject*> AddChildren(int n, glm::vec2 size) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i) out.push_back(MakeRect("C" + std::to_string(i), row, {0, 0}, size));
        return out;
    }
    static glm::vec2 Local(GameObject* o) { return glm::vec2(o->transform().localPosition()); }
};

TEST_F(LayoutGroupTest, HorizontalGroupPlacesChildrenOnlyWhileEnabled) {
    auto kids = AddChildren(3, {100, 50});
    auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
    group->spacing = 20;
    group->childAlignment = engine::TextAnchor::MiddleCenter;
    // Disabled before the first step, so no layout has run when the zero position is checked.
    group->SetEnabled(false);
    host.Step();
    EXPECT_EQ(Local(kids[0]), glm::vec2(0, 0));

    group->SetEnabled(true);
    host.Step();
    // Block of 3 * 100 + 2 * 20 = 340 centred: centres at -120, 0, 120.
    EXPECT_NEAR(Local(kids[0]).x, -120.0f, 1e-3f);
    EXPECT_NEAR(Local(kids[1]).x, 0.0f, 1e-3f);
    EXPECT_NEAR(Local(kids[2]).x, 120.0f, 1e-3f);
    EXPECT_NEAR(Local(kids[2]).y, 0.0f, 1e-3f);

    // A disabled group lets go of its children: the position set by hand must survive the next
    // step.
    group->SetEnabled(false);
    kids[0]->transform().SetLocalPosition({300, 100, 0});
    host.Step();
    EXPECT_NEAR(Local(kids[0]).x, 300.0f, 1e-3f);
    EXPECT_NEAR(Local(kids[0]).y, 100.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, VerticalGroupHonoursPaddingAndUpperLeftAlignment) {
    auto kids = AddChildren(2, {100, 50});
    auto* group = row->AddComponent<engine::VerticalLayoutGroup>();
    // The 10 pushes the children right and the 30 pushes them down; `childAlignment` keeps its
    // default here.
    group->padding = {10, 0, 30, 0};
    group->spacing = 5;
    host.Step();
    // Top-left corner at (-500, 200): first child centre at (-500+10+50, 200-30-25).
    EXPECT_NEAR(Local(kids[0]).x, -440.0f, 1e-3f);
    EXPECT_NEAR(Local(kids[0]).y, 145.0f, 1e-3f);
    // One slot down is the 50 height plus the 5 spacing.
    EXPECT_NEAR(Local(kids[1]).y, 145.0f - 55.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, InactiveChildrenTakeNoSlot) {
    auto kids = AddChildren(3, {100, 50});
    kids[1]->SetActive(false);
    auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
    host.Step();
    EXPECT_NEAR(Local(kids[0]).x, -450.0f, 1e-3f);
    // The third child takes the second slot, -500 + 100 + 50; a slot kept for the inactive one
    // would give -250.
    EXPECT_NEAR(Local(kids[2]).x, -350.0f, 1e-3f);
    (void)group;
}

TEST_F(LayoutGroupTest, GridFillsRowsAndSizesCells) {
    auto kids = AddChildren(5, {10, 10});
    auto* grid = row->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {200, 100};
    grid->spacing = {50, 20};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    host.Step();
    // The cell size replaces the children's own 10x10.
    EXPECT_EQ(kids[4]->rectTransform()->rect().size(), glm::vec2(200, 100));
    EXPECT_NEAR(Local(kids[0]).x, -400.0f, 1e-3f);
    EXPECT_NEAR(Local(kids[0]).y, 150.0f, 1e-3f);
    // Columns are 200 + 50 = 250 apart, so the third centre is at x = 100.
    EXPECT_NEAR(Local(kids[2]).x, -400.0f + 2 * 250.0f, 1e-3f);
    // With three columns the fourth child wraps to column 0, one row pitch of 100 + 20 lower, at y
    // = 30.
    EXPECT_NEAR(Local(kids[3]).x, -400.0f, 1e-3f);
    EXPECT_NEAR(Local(kids[3]).y, 150.0f - 120.0f, 1e-3f);
}

}  // namespace
