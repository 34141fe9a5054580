// A scene drawn headless into a PNG and read back: the colours where the scene put its images.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/PngFile.h"
#include "engine/testing/Host.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

GameObject* AddImage(GameObject* parent, const char* name, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                     float degrees = 0) {
    GameObject* obj = GameObject::Create(name, parent, true);
    obj->rectTransform()->SetAnchoredPosition(pos);
    obj->rectTransform()->SetSizeDelta(size);
    obj->transform().SetLocalEulerAngles({0, 0, degrees});
    obj->AddComponent<Image>()->color = color;
    return obj;
}

TEST(SceneRenderTest, ImagesLandWhereTheirRectsAreInTheScreenshot) {
    testing::Host host;
    GameObject* canvas = host.canvas();
    // 1920x1080: one canvas unit is one pixel, the canvas origin is the screen centre (960, 540).
    AddImage(canvas, "Red", {-400, 0}, {400, 300}, {1, 0, 0, 1});         // x 360..760, y 390..690
    AddImage(canvas, "Green", {-300, 0}, {200, 100}, {0, 1, 0, 1});       // x 560..760, y 490..590
    AddImage(canvas, "Blue", {400, 0}, {200, 200}, {0, 0, 1, 1}, 45.0f);  // a diamond round (1360, 540)
    host.Step();

    const std::filesystem::path file = host.dataDir() / "scene.png";
    HeadlessPlatform screen(1920, 1080);
    ASSERT_TRUE(screen.SaveScreenshot(file.string()));
    RgbaImage shot = ReadPng(file.string());
    ASSERT_EQ(shot.width, 1920);
    ASSERT_EQ(shot.height, 1080);

    struct Case {
        const char* what;
        glm::ivec2 screen;  // origin bottom left
        glm::ivec3 want;
    } cases[] = {
        {"red alone", {400, 650}, {255, 0, 0}},       {"green over red", {660, 540}, {0, 255, 0}},
        {"red below green", {660, 420}, {255, 0, 0}}, {"diamond tip", {1360, 540 + 130}, {0, 0, 255}},
        {"diamond centre", {1360, 540}, {0, 0, 255}},
    };
    for (const auto& c : cases) {
        glm::u8vec4 px = shot.At(c.screen.x, 1079 - c.screen.y);
        EXPECT_EQ(glm::ivec3(px.r, px.g, px.b), c.want) << c.what;
    }
    // Where the unturned square's corner would be, the background shows.
    glm::u8vec4 corner = shot.At(1360 + 90, 1079 - (540 + 90));
    EXPECT_NE(glm::ivec3(corner.r, corner.g, corner.b), glm::ivec3(0, 0, 255));
}

TEST(SceneRenderTest, UnwritableScreenshotPathIsAnErrorNotACrash) {
    testing::Host host;
    host.Step();
    HeadlessPlatform screen(64, 64);
    std::ofstream(host.dataDir() / "taken") << "a file where the folder would be";
    EXPECT_FALSE(screen.SaveScreenshot((host.dataDir() / "taken" / "x.png").string()));
    EXPECT_GE(host.logs().Count(LogLevel::Error, "PNG"), 1);
}

}  // namespace
}  // namespace engine
