// The draw list built from the scene: what is drawn, in which order, where on the screen.
#include <gtest/gtest.h>

#include "engine/anim/LineRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/testing/Host.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GuideHole.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Each test sets up a small scene under the host's canvas, steps the engine one frame, and checks
// the draw commands that the scene turns into. The scene must be complete before Build, since the
// list is a snapshot and later changes need another Build. The checks then pick commands out by
// type, or compare the order of the quads. Expected positions are pixels counted from the bottom
// left of a 1920x1080 screen unless a test resizes it, so a box at the canvas origin is centred on
// (960, 540).
class DrawListBuilderTest : public ::testing::Test {
protected:
    GameObject* Box(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size, float red = 1.0f) {
        GameObject* obj = GameObject::Create(name, parent, true);
        obj->rectTransform()->SetAnchoredPosition(pos);
        obj->rectTransform()->SetSizeDelta(size);
        obj->AddComponent<Image>()->color = {red, 0, 0, 1};
        return obj;
    }
    // Steps the host before reading the scene, so changes made since the last call, a new screen
    // size included, are in the list. A test may call it repeatedly on one scene.
    DrawList Build() {
        host.Step();
        return BuildDrawList();
    }
    // The red channels of the quads in draw order: each box is told apart by its red.
    static std::vector<float> QuadReds(const DrawList& list) {
        std::vector<float> reds;
        for (const auto& c : list.commands)
            if (auto* q = std::get_if<QuadCommand>(&c)) reds.push_back(q->tint.r);
        return reds;
    }
    // The result points into the list, so the list must outlive it: keep it in a local and never
    // pass a temporary. It is null when no command has type T, which is why callers assert before
    // using it.
    template <typename T>
    static const T* First(const DrawList& list) {
        for (const auto& c : list.commands)
            if (auto* t = std::get_if<T>(&c)) return t;
        return nullptr;
    }

    testing::Host host;
};

TEST_F(DrawListBuilderTest, QuadCornersAreScreenPixelsFromTheBottomLeft) {
    host.camera()->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    // The centre lands at (960 - 400, 540 + 100) = (560, 640). Half the size, 100 by 50, either
    // side gives x 460 to 660 and y 590 to 690.
    Box("A", host.canvas(), {-400, 100}, {200, 100});
    DrawList list = Build();
    EXPECT_EQ(list.width, 1920);
    EXPECT_EQ(list.clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    const auto* q = First<QuadCommand>(list);
    ASSERT_NE(q, nullptr);
    EXPECT_NEAR(q->corners[0].x, 460, 0.5);  // bottom left
    EXPECT_NEAR(q->corners[0].y, 590, 0.5);
    EXPECT_NEAR(q->corners[2].x, 660, 0.5);  // top right
    EXPECT_NEAR(q->corners[2].y, 690, 0.5);
}

TEST_F(DrawListBuilderTest, OnlyActiveEnabledGraphicsDrawInSiblingOrderWithSortedCanvasesOnTop) {
    GameObject* canvas = host.canvas();
    // Created first, so sibling order alone would draw it first. Its own sorted canvas moves it
    // behind all the others in the list, and its child goes with it: 0.9 then 0.8 at the end.
    GameObject* popup = Box("Popup", canvas, {0, 0}, {100, 100}, 0.9f);
    auto* layer = popup->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = 10;
    Box("PopupChild", popup, {0, 0}, {50, 50}, 0.8f);
    Box("First", canvas, {0, 0}, {100, 100}, 0.1f);
    // Three ways to be left out, each with its own red so a failure shows which one leaked: an
    // inactive object (0.2), a disabled component (0.3) and an image outside any canvas (0.7).
    Box("Hidden", canvas, {0, 0}, {100, 100}, 0.2f)->SetActive(false);
    Box("Disabled", canvas, {0, 0}, {100, 100}, 0.3f)->GetComponent<Image>()->SetEnabled(false);
    GameObject* parent = Box("Parent", canvas, {0, 0}, {100, 100}, 0.4f);
    // A child draws straight after its parent and before the parent's next sibling, hence 0.4,
    // 0.5, 0.6.
    Box("Child", parent, {0, 0}, {100, 100}, 0.5f);
    Box("Last", canvas, {0, 0}, {100, 100}, 0.6f);
    GameObject::Create("Loose", nullptr, true)->AddComponent<Image>()->color = {0.7f, 0, 0, 1};  // no canvas

    EXPECT_EQ(QuadReds(Build()), (std::vector<float>{0.1f, 0.4f, 0.5f, 0.6f, 0.9f, 0.8f}));
}

TEST_F(DrawListBuilderTest, SpriteRegionAndHorizontalFillCropTheSource) {
    auto tex = std::make_shared<Texture2D>(8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 255));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    // The sprite is the right half of the 8x4 texture. A quarter fill keeps 1 of its 4 columns,
    // giving source (4, 0, 1, 4), and a quarter of the 200-pixel box, 50 pixels. Both shrink
    // together, so the picture is cropped and not squeezed.
    sprite->rect = {4, 0, 4, 4};
    auto* img = Box("Bar", host.canvas(), {0, 0}, {200, 100})->GetComponent<Image>();
    img->sprite = sprite;
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillAmount = 0.25f;
    DrawList list = Build();
    const auto* q = First<QuadCommand>(list);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->texture, tex);
    EXPECT_EQ(q->source, glm::vec4(4, 0, 1, 4));
    EXPECT_NEAR(q->corners[2].x - q->corners[0].x, 50, 0.5);
}

// A 16:9 background stretched over the screen, as the window roots show theirs.
TEST_F(DrawListBuilderTest, CoverFillsEveryScreenShapeWithTheCentreOfTheSourceUndistorted) {
    // The source keeps the screen's aspect ratio and stays centred. At 1440x1080 the full height
    // needs 1440 columns, leaving (1920 - 1440) / 2 = 240 on each side. At 2520x1080 the full
    // width needs 1920 * 1080 / 2520 = 822.86 rows, leaving 128.57 above and below.
    const struct {
        int width, height;
        glm::vec4 source;
    } cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},           // the art's own shape: all of it
        {1440, 1080, {240, 0, 1440, 1080}},         // 4:3: the sides cropped
        {2520, 1080, {0, 128.57f, 1920, 822.86f}},  // 21:9: top and bottom cropped
        {800, 450, {0, 0, 1920, 1080}},
    };
    auto tex = std::make_shared<Texture2D>(1920, 1080, std::vector<std::uint8_t>(1920 * 1080 * 4, 255));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    // With the anchors at opposite corners of the parent, a size delta of zero means exactly the
    // parent's size, so the box follows each screen size below without being touched.
    GameObject* bg = Box("Bg", host.canvas(), {0, 0}, {0, 0});
    bg->rectTransform()->SetAnchorMin({0, 0});
    bg->rectTransform()->SetAnchorMax({1, 1});
    auto* img = bg->GetComponent<Image>();
    img->sprite = sprite;
    img->cover = true;
    for (const auto& c : cases) {
        host.SetScreenSize(c.width, c.height);
        DrawList list = Build();
        const auto* q = First<QuadCommand>(list);
        ASSERT_NE(q, nullptr);
        // The tolerance allows for the table's fractions being rounded to two decimals.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(q->source[i], c.source[i], 0.05f) << c.width << "x" << c.height;
        // The whole screen is covered.
        EXPECT_NEAR(q->corners[0].x, 0, 0.5);
        EXPECT_NEAR(q->corners[0].y, 0, 0.5);
        EXPECT_NEAR(q->corners[2].x, c.width, 0.5);
        EXPECT_NEAR(q->corners[2].y, c.height, 0.5);
    }
}

TEST_F(DrawListBuilderTest, TextSizeFollowsTheScreenScale) {
    host.SetScreenSize(960, 540);  // half the reference height: half-size pixels
    GameObject* label = GameObject::Create("Label", host.canvas(), true);
    // At scale 0.5 the label is 200 by 50 pixels around the screen centre (480, 270), so its left
    // edge is at 480 - 100 = 380. The font size is scaled the same way, 40 to 20.
    label->rectTransform()->SetSizeDelta({400, 100});
    auto* text = label->AddComponent<Text>();
    text->text = "你好";
    text->fontSize = 40;
    text->alignment = TextAnchor::LowerRight;
    DrawList list = Build();
    const auto* t = First<TextCommand>(list);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "你好");
    EXPECT_EQ(t->fontSize, 20);
    EXPECT_NEAR(t->rect.x, 380, 0.5);
    EXPECT_NEAR(t->rect.width, 200, 0.5);
    // Lower right is (1, 1): the alignment's y runs from top to bottom, opposite to screen y.
    EXPECT_EQ(t->alignment, glm::vec2(1, 1));
}

TEST_F(DrawListBuilderTest, GuideHoleDimsItsRectAroundTheTarget) {
    GameObject* target = Box("Target", host.canvas(), {100, 0}, {200, 100});
    GameObject* guide = GameObject::Create("Guide", host.canvas(), true);
    // The dimmed area comes from the guide's own rect, so it is sized to the whole canvas. The
    // hole comes from the target: centre (1060, 540), size 200 by 100, so its bottom left is (960,
    // 490).
    guide->rectTransform()->SetSizeDelta({1920, 1080});
    auto* hole = guide->AddComponent<GuideHole>();
    hole->target = target->rectTransform();
    DrawList list = Build();
    const auto* dim = First<DimCommand>(list);
    ASSERT_NE(dim, nullptr);
    ASSERT_TRUE(dim->hole.has_value());
    EXPECT_NEAR(dim->area.width, 1920, 0.5);
    EXPECT_NEAR(dim->hole->x, 960, 0.5);
    EXPECT_NEAR(dim->hole->y, 490, 0.5);
    EXPECT_NEAR(dim->hole->width, 200, 0.5);
}

TEST_F(DrawListBuilderTest, RectMaskClipsItsChildrenButNotItself) {
    GameObject* viewport = Box("Viewport", host.canvas(), {0, 0}, {100, 100}, 0.1f);
    viewport->AddComponent<RectMask2D>();
    // Far larger than the viewport, so its clip can only come from the mask: 100 pixels round x =
    // 960, starting at 910.
    Box("Item", viewport, {0, 0}, {400, 400}, 0.2f);
    DrawList list = Build();
    // Fatal on a mismatch, so the indexing below cannot run past the end of a shorter list.
    ASSERT_EQ(QuadReds(list), (std::vector<float>{0.1f, 0.2f}));
    EXPECT_FALSE(std::get<QuadCommand>(list.commands[0]).clip.has_value());
    const auto& clip = std::get<QuadCommand>(list.commands[1]).clip;
    ASSERT_TRUE(clip.has_value());
    EXPECT_NEAR(clip->x, 910, 0.5);
    EXPECT_NEAR(clip->width, 100, 0.5);
}

TEST_F(DrawListBuilderTest, LineWidthsAreWorldUnitsInPixels) {
    // It has no parent, so its positions are world units seen through the camera and not canvas
    // units. The ends at x = -1 and 1 land on pixels 852 and 1068.
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    // Widths scale like positions: 1 unit is 108 pixels and 0.5 is 54. Each point carries its own
    // width and colour, the start's first.
    line->startWidth = 1.0f;
    line->endWidth = 0.5f;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 1};
    DrawList list = Build();
    const auto* cmd = First<LineCommand>(list);
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->points.size(), 2u);
    // Half-height 5 over 1080 pixels: 108 pixels a world unit, the origin at the screen centre.
    EXPECT_NEAR(cmd->points[0].x, 960 - 108, 0.5);
    EXPECT_NEAR(cmd->widths[0], 108, 0.5);
    EXPECT_NEAR(cmd->widths[1], 54, 0.5);
    EXPECT_EQ(cmd->colors[1], glm::vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace engine
