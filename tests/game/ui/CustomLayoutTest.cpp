/*
 * Checks the scrolling lists that create objects only for the entries near the view. Each fixture
 * test builds a list through MakeList, adds entries by id, moves the content and runs a fixed
 * step, because showing and removing entries happens in that step and not in AddItem. The
 * listeners write down which ids were shown and deleted, and the tests compare those records with
 * the list's own indices and with the objects under the content. A last test without a host checks
 * which setting names each list accepts.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/AssetResolver.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/testing/Host.h"
#include "ui/CustomLayout.h"

namespace {

// A viewport with a stretched content object carrying the list, and an item template beside it.
// The list is added while the content is inactive so that its settings are in place at wake-up.
class CustomLayoutTest : public ::testing::Test {
protected:
    // Builds the viewport, content and template, then the list itself. The template is switched
    // off so that it is not seen as an item. The listeners are attached before the content is
    // activated, so that nothing shown from wake-up on is missed. `configure` is a plain function
    // pointer, so a lambda passed for it cannot capture anything.
    template <typename List>
    List* MakeList(glm::vec2 viewportSize, glm::vec2 contentPivot, void (*configure)(List&)) {
        engine::GameObject* viewport = engine::GameObject::Create("Viewport", host_.Find("Canvas"), true);
        viewport->rectTransform()->SetSizeDelta(viewportSize);
        // A scroll view's viewport has its pivot on the edge the content starts from.
        viewport->rectTransform()->SetPivot(contentPivot);
        content_ = engine::GameObject::Create("Content", viewport, true);
        content_->SetActive(false);
        engine::RectTransform* rt = content_->rectTransform();
        // The anchors span the whole viewport, so with a zero size delta the content starts
        // exactly as large as the viewport.
        rt->SetAnchorMin({0.0f, 0.0f});
        rt->SetAnchorMax({1.0f, 1.0f});
        rt->SetPivot(contentPivot);
        rt->SetSizeDelta({0.0f, 0.0f});
        item_ = engine::GameObject::Create("Item", host_.Find("Canvas"), true);
        item_->SetActive(false);
        List* list = content_->AddComponent<List>();
        configure(*list);
        list->ItemObj = item_;
        list->OnShowItem.AddListener([this](engine::GameObject* obj, int id) {
            shown_.push_back(id);
            shownObjects_.push_back(obj);
        });
        list->OnDelItem.AddListener([this](engine::GameObject*, int id) { deleted_.push_back(id); });
        content_->SetActive(true);
        return list;
    }

    // One entry takes 50 + 10 = 60 units here, and most expected numbers in the vertical tests are
    // multiples of that step. The pivot at the top centre makes entry positions negative and
    // scrolling down a positive y.
    CustomLayoutVertical* MakeVertical() {
        return MakeList<CustomLayoutVertical>({400.0f, 300.0f}, {0.5f, 1.0f}, [](CustomLayoutVertical& l) {
            l.ItemSize = 50.0f;
            l.ItemSpace = 10.0f;
            l.StartSpace = 5.0f;
            l.EndSpace = 5.0f;
        });
    }

    // The next fixed step: one frame of 1/60 s always holds one.
    void FixedStep() { host_.Step(2); }

    // Children of the content that are active and not being destroyed.
    int LiveItems() const {
        // An entry that leaves the view has its object switched off and kept for reuse, so
        // counting the children alone would give too many.
        int live = 0;
        for (const auto& child : content_->children())
            if (child->activeSelf() && !child->IsDestroying()) ++live;
        return live;
    }

    engine::testing::Host host_;
    engine::GameObject* content_ = nullptr;
    engine::GameObject* item_ = nullptr;
    // Filled by the listeners in call order and emptied only by a test itself, so they cover the
    // whole test and not just the last step.
    std::vector<int> shown_;
    std::vector<engine::GameObject*> shownObjects_;
    std::vector<int> deleted_;
};

TEST_F(CustomLayoutTest, VerticalGeometryFollowsTheSettings) {
    CustomLayoutVertical* list = MakeVertical();
    EXPECT_EQ(list->CountCanShow(), 8);  // 300 / 60 = 5, + 3
    for (int id = 0; id < 3; ++id) list->AddItem(100 + id);
    // The position is the middle of the entry: 5 of top space plus half of 50 gives 30, and two
    // steps of 60 further down gives 150.
    EXPECT_FLOAT_EQ(list->Items()[0]._ItemPos.y, -30.0f);
    EXPECT_FLOAT_EQ(list->Items()[2]._ItemPos.y, -150.0f);
    // The content is as tall as the entries plus the top and bottom space.
    EXPECT_FLOAT_EQ(content_->rectTransform()->rect().height, 5.0f + 5.0f + 3 * 60.0f);
}

TEST_F(CustomLayoutTest, NewEntriesAreShownInOrderAtTheNextFixedStepNamedAfterTheirIds) {
    CustomLayoutVertical* list = MakeVertical();
    for (int id : {7, 3, 9}) list->AddItem(id);
    // Adding only records the entries; no object has been shown before the fixed step has run.
    EXPECT_TRUE(shown_.empty());
    FixedStep();
    EXPECT_EQ(shown_, (std::vector<int>{7, 3, 9}));
    ASSERT_EQ(shownObjects_.size(), 3u);
    EXPECT_EQ(shownObjects_[0]->name(), "7");
    EXPECT_EQ(shownObjects_[2]->name(), "9");
    // Id 3 is the second entry, so its place comes from its index 1 and not from its id: 5 + 25 +
    // 60 = 90 below the top.
    EXPECT_FLOAT_EQ(shownObjects_[1]->transform().localPosition().y, -90.0f);
}

TEST_F(CustomLayoutTest, ScrolledToTopOffset600ShowsEntries9To16) {
    CustomLayoutVertical* list = MakeVertical();
    for (int id = 0; id < 40; ++id) list->AddItem(id);
    FixedStep();
    engine::RectTransform* rt = content_->rectTransform();
    rt->SetAnchoredPosition({rt->anchoredPosition().x, 600.0f});
    FixedStep();
    // The first index is 600 / 60 - 1 = 9, one entry ahead of the view, and eight entries from
    // there end at 16.
    EXPECT_EQ(list->ShowIndices(), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16}));
    for (int index = 9; index <= 16; ++index) EXPECT_TRUE(list->Items()[index].CloneItemObj) << index;
    EXPECT_FALSE(list->Items()[0].CloneItemObj);
    EXPECT_EQ(LiveItems(), 8);
}

TEST_F(CustomLayoutTest, AnEntryLeavingTheViewIsDeletedOnceAndItsObjectReused) {
    CustomLayoutVertical* list = MakeVertical();
    for (int id = 0; id < 20; ++id) list->AddItem(id);
    FixedStep();
    // This raw pointer is kept to recognise the object later; it stays valid because the list
    // switches the object off instead of destroying it.
    engine::GameObject* first = list->Items()[0].CloneItemObj.Get();
    engine::RectTransform* rt = content_->rectTransform();
    rt->SetAnchoredPosition({0.0f, 120.0f});  // first in view: 120 / 60 - 1 = 1
    FixedStep();
    EXPECT_EQ(deleted_, (std::vector<int>{0}));
    // The shown range moves from 0..7 to 1..8, so entry 8 is the only newcomer.
    EXPECT_EQ(shown_.back(), 8);
    // Still inactive after the step, so entry 8 did not take over the object that entry 0 gave up
    // in that same step.
    EXPECT_FALSE(first->activeSelf());
    // Another step at an unchanged position must not report entry 0 a second time.
    FixedStep();
    EXPECT_EQ(deleted_, (std::vector<int>{0}));
    rt->SetAnchoredPosition({0.0f, 180.0f});  // entry 1 leaves, entry 9 comes: the pooled object
    FixedStep();
    EXPECT_EQ(deleted_, (std::vector<int>{0, 1}));
    // The range is now 2..9. Entry 9 gets the object that entry 0 left behind a move earlier,
    // renamed after its new id.
    EXPECT_EQ(list->Items()[9].CloneItemObj.Get(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->name(), "9");
}

TEST_F(CustomLayoutTest, ClearAllStartsOverAtIndexZeroWithFreshObjects) {
    CustomLayoutVertical* list = MakeVertical();
    for (int id = 0; id < 3; ++id) list->AddItem(id);
    FixedStep();
    // The Ref turns null once its object is destroyed, which is how the check below can tell that
    // the object was not pooled.
    engine::Ref<engine::GameObject> old = list->Items()[0].CloneItemObj;
    deleted_.clear();
    list->ClearAll();
    list->AddItem(42);
    EXPECT_EQ(list->Items().size(), 1u);
    EXPECT_EQ(list->Items()[0].Index(), 0);
    FixedStep();
    // ClearAll drops the entries without calling OnDelItem, so listeners get no notice for entries
    // removed this way.
    EXPECT_TRUE(deleted_.empty());
    EXPECT_FALSE(old);
    ASSERT_TRUE(list->Items()[0].CloneItemObj);
    EXPECT_EQ(list->Items()[0].CloneItemObj->name(), "42");
    EXPECT_EQ(LiveItems(), 1);
}

TEST_F(CustomLayoutTest, TenThousandEntriesKeepObjectsOnlyForTheVisibleOnes) {
    CustomLayoutVertical* list = MakeVertical();
    engine::RectTransform* rt = content_->rectTransform();
    for (int id = 0; id < 10000; ++id) {
        list->AddItem(id);
        // At id 999 the content moves to 60 * 995 = 59700. The first index is then 995 - 1 = 994,
        // and only 994 to 999 exist to fill the eight places.
        if (id % 1000 == 999) {
            rt->SetAnchoredPosition({0.0f, 60.0f * static_cast<float>(id - 4)});
            FixedStep();
            EXPECT_LE(static_cast<int>(list->ShowIndices().size()), list->CountCanShow());
            // This counts every child, inactive ones included, so a pool that grew with the number
            // of entries would break the bound of 16.
            EXPECT_LE(content_->childCount(), 2 * list->CountCanShow());
        }
    }
    // Far jumps in both directions replace the whole shown range at once, unlike the small moves
    // of the tests above.
    for (float y : {0.0f, 300000.0f, 123456.0f, 599000.0f}) {
        rt->SetAnchoredPosition({0.0f, y});
        FixedStep();
        EXPECT_EQ(LiveItems(), static_cast<int>(list->ShowIndices().size()));
        EXPECT_LE(content_->childCount(), 2 * list->CountCanShow()) << y;
    }
}

TEST_F(CustomLayoutTest, VerticalShowPlaceByOrderStyle) {
    CustomLayoutVertical* list = MakeVertical();
    for (int id = 0; id < 10; ++id) list->AddItem(id);
    list->SetShowPlace(2);
    // With ten entries, index 2 puts the content at 210 in the default order and at 330 in
    // descending order.
    EXPECT_FLOAT_EQ(content_->transform().localPosition().y, 3.5f * 60.0f);
    list->SetOrderStyle(OrderStyle::DescendingOrder);
    list->SetShowPlace(2);
    EXPECT_FLOAT_EQ(content_->transform().localPosition().y, 5.5f * 60.0f);
    const float before = content_->transform().localPosition().y;
    // A value outside the enum matches no order, and SetShowPlace then has to leave the content
    // where it was.
    list->SetOrderStyle(static_cast<OrderStyle>(7));
    list->SetShowPlace(0);
    EXPECT_FLOAT_EQ(content_->transform().localPosition().y, before);
}

TEST_F(CustomLayoutTest, HorizontalListDiffersOnlyInItsAxisRules) {
    auto* list =
        MakeList<CustomLayoutHorizontal>({500.0f, 200.0f}, {0.0f, 0.5f}, [](CustomLayoutHorizontal& l) {
            l.ItemSize = 80.0f;
            l.ItemSpace = 20.0f;
            l.StartSpace = 10.0f;
            l.EndSpace = 30.0f;
        });
    // The horizontal count rounds up after adding one, where the vertical list divides and adds
    // three.
    EXPECT_EQ(list->CountCanShow(), 6);  // ceil(500 / 100 + 1)
    for (int id : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) list->AddItem(id);
    // 10 of left space plus half of 80 gives 50, and index 3 lies three steps of 100 further on.
    EXPECT_FLOAT_EQ(list->Items()[0]._ItemPos.x, 50.0f);
    EXPECT_FLOAT_EQ(list->Items()[3]._ItemPos.x, 350.0f);
    // Ten entries have nine gaps between them, which makes 1020. The vertical list counts a gap
    // for each entry instead.
    EXPECT_FLOAT_EQ(content_->rectTransform()->sizeDelta().x, 30.0f + 10.0f + 20.0f * 9 + 80.0f * 10);
    FixedStep();
    EXPECT_EQ(list->ShowIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(shownObjects_[0]->name(), "Item");  // items keep their template's name

    EXPECT_EQ(list->GetIndexById(8), 3);
    EXPECT_EQ(list->GetIndexById(99), -1);
    // SetShowPlace takes an id in this list: id 8 is looked up as index 3, which moves the content
    // by three steps of 100 to the left.
    list->SetShowPlace(8);  // index 3
    EXPECT_FLOAT_EQ(content_->transform().localPosition().x, -300.0f);
    FixedStep();
    EXPECT_EQ(list->ShowIndices().front(), 3);  // |-300 / 100|, no - 1
    list->SetOrderStyle(OrderStyle::DescendingOrder);
    list->SetShowPlace(8);
    // The same id in descending order gives 100 * 4.5 = 450, to the right of the start.
    EXPECT_FLOAT_EQ(content_->transform().localPosition().x, 100.0f * (10 - 3 - 2.5f));
    FixedStep();
    EXPECT_EQ(list->ShowIndices().front(), 0);  // a positive x shows from the first entry
}

// A template names the settings after the list's axis, and each list takes only the names of its own.
TEST(CustomLayoutSettings, EachListReadsTheNamesOfItsAxis) {
    struct Case {
        const char* key;
        float CustomLayout::*field;
        bool down;
        bool across;
    };
    const Case cases[] = {
        {"ItemHeight", &CustomLayout::ItemSize, true, false},
        {"TopSpace", &CustomLayout::StartSpace, true, false},
        {"BottomSpace", &CustomLayout::EndSpace, true, false},
        {"ItemWidth", &CustomLayout::ItemSize, false, true},
        {"LeftSpace", &CustomLayout::StartSpace, false, true},
        {"RightSpace", &CustomLayout::EndSpace, false, true},
        {"ItemSpace", &CustomLayout::ItemSpace, true, true},
    };
    engine::NullAssetResolver assets;
    const nlohmann::json value = 37.0f;
    for (const Case& c : cases) {
        CustomLayoutVertical down;
        CustomLayoutHorizontal across;
        // Read from the vertical list but compared with both below, so the test also relies on
        // both lists starting with the same default.
        const float before = down.*c.field;
        EXPECT_EQ(down.ReadProperty(c.key, value, assets), c.down) << c.key;
        EXPECT_EQ(across.ReadProperty(c.key, value, assets), c.across) << c.key;
        EXPECT_EQ(down.*c.field, c.down ? 37.0f : before) << c.key;
        EXPECT_EQ(across.*c.field, c.across ? 37.0f : before) << c.key;
    }
}

}  // namespace
