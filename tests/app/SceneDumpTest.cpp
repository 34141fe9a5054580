/*
 * Builds a small UI scene on a test host, dumps it as JSON and checks what the dump says of
 * objects, components, log lines and sounds. The fixture makes the scene and steps the host before
 * each test, so the expected paths, frame count and positions all depend on its constructor. Most
 * tests turn the dump into text and parse it again, so they see what a reader of the written file
 * would see. One test goes through WriteSceneDump and the disk instead.
 */
#include "app/automation/SceneDump.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/WriteFileAtomically.h"
#include "engine/testing/Host.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using Json = nlohmann::json;

// Has no registered name, so the dump has to show its placeholder for it.
struct Unregistered : engine::Behaviour {};

// Finds an object by its full path, or gives null. The pointer leads into `dump`, so it is good
// only while that document lives and is unchanged.
const Json* ObjectAt(const Json& dump, const std::string& path) {
    for (const Json& obj : dump["objects"])
        if (obj["path"] == path) return &obj;
    return nullptr;
}

class SceneDumpTest : public ::testing::Test {
protected:
    // Creation order matters: it gives the sibling indexes and the order of paths that the listing
    // test expects.
    SceneDumpTest() {
        engine::GameObject* window = engine::GameObject::Create("UIMain", host_.canvas(), true);
        window->rectTransform()->SetAnchoredPosition({100.0f, 50.0f});
        engine::GameObject* picture = engine::GameObject::Create("Picture", window, true);
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "circle";
        sprite->resourcePath = "UI/Pic/Shap/circle";
        picture->AddComponent<engine::Image>()->sprite = sprite;
        engine::GameObject* label = engine::GameObject::Create("Label", window, true);
        label->AddComponent<engine::Text>()->text = "开始";
        engine::GameObject* hidden = engine::GameObject::Create("Hidden", window, true);
        engine::GameObject::Create("Inner", hidden, true);
        // Only Hidden itself is switched off. Inner keeps its own flag, which lets a test tell
        // activeSelf from activeInHierarchy.
        hidden->SetActive(false);
        engine::GameObject::Create("Plain")->AddComponent<Unregistered>();
        engine::Log::Warning("a warning to find");
        // The listing test expects frame 4 and 4/60 s after these steps; a change here changes
        // those figures.
        host_.Step(3);
    }

    engine::testing::Host host_;
};

TEST_F(SceneDumpTest, ListsEveryObjectParentsFirstWithItsState) {
    const Json dump = Json::parse(DumpScene(host_.runtime(), host_.logs().Messages()).dump());
    EXPECT_EQ(dump["frameCount"], 4);
    EXPECT_NEAR(dump["time"].get<double>(), 4.0 / 60.0, 1e-4);
    std::vector<std::string> paths;
    for (const Json& obj : dump["objects"]) paths.push_back(obj["path"]);
    const std::vector<std::string> expected{"Main Camera",
                                            "Canvas",
                                            "Canvas/UIMain",
                                            "Canvas/UIMain/Picture",
                                            "Canvas/UIMain/Label",
                                            "Canvas/UIMain/Hidden",
                                            "Canvas/UIMain/Hidden/Inner",
                                            "EventSystem",
                                            "Plain"};
    // Compares the whole list, so an extra object, a missing one or a child listed before its
    // parent fails.
    EXPECT_EQ(paths, expected);

    const Json& inner = *ObjectAt(dump, "Canvas/UIMain/Hidden/Inner");
    EXPECT_EQ(inner["activeSelf"], true);
    EXPECT_EQ(inner["activeInHierarchy"], false);
    // Counted from 0 among the children of UIMain: Picture 0, Label 1, Hidden 2.
    EXPECT_EQ((*ObjectAt(dump, "Canvas/UIMain/Hidden"))["siblingIndex"], 2);

    const Json& window = *ObjectAt(dump, "Canvas/UIMain");
    // The anchored position counts from the middle of the 1920x1080 screen: 960 + 100 = 1060
    // across and 540 + 50 = 590 up.
    EXPECT_NEAR(window["screenPosition"][0].get<double>(), 1060.0, 0.01);
    EXPECT_NEAR(window["screenPosition"][1].get<double>(), 590.0, 0.01);
    // The 1080 pixels of screen height span 10 world units, so 100 pixels are about 0.926 units.
    EXPECT_NEAR(window["worldPosition"][0].get<double>(), 100.0 * 10.0 / 1080.0, 1e-4);
}

TEST_F(SceneDumpTest, NamesComponentsSpritesAndTexts) {
    const Json dump = Json::parse(DumpScene(host_.runtime(), host_.logs().Messages()).dump());
    const Json& picture = *ObjectAt(dump, "Canvas/UIMain/Picture");
    EXPECT_EQ(picture["components"], Json::array({"RectTransform", "Image"}));
    EXPECT_EQ(picture["sprite"], "UI/Pic/Shap/circle");
    EXPECT_EQ((*ObjectAt(dump, "Canvas/UIMain/Label"))["text"], "开始");
    // An object without a text has no such key at all, rather than an empty value.
    EXPECT_FALSE(ObjectAt(dump, "Canvas/UIMain")->contains("text"));
    // A class has only its registered name; one that was never registered is said to be so.
    EXPECT_EQ((*ObjectAt(dump, "Plain"))["components"], Json::array({"Transform", "(unregistered)"}));
}

TEST_F(SceneDumpTest, CarriesTheLogSoFar) {
    const Json dump = Json::parse(DumpScene(host_.runtime(), host_.logs().Messages()).dump());
    bool found = false;
    for (const Json& line : dump["log"])
        if (line["level"] == "warning" && line["text"] == "a warning to find") found = true;
    EXPECT_TRUE(found);
}

TEST_F(SceneDumpTest, WrittenFileIsParseableAndAnUnwritableOneIsAnError) {
    const std::filesystem::path file = host_.dataDir() / "scene.json";
    ASSERT_TRUE(WriteSceneDump(file.string(), host_.runtime(), host_.logs().Messages()));
    std::ifstream in(file);
    const Json dump = Json::parse(in);
    EXPECT_TRUE(dump.contains("objects"));
    // The write goes through a temporary file; none may be left in the folder once it has
    // succeeded.
    for (const auto& entry : std::filesystem::directory_iterator(host_.dataDir()))
        EXPECT_FALSE(engine::IsAtomicWriteTemporary(entry.path())) << entry.path();

    // A plain file in the place of a folder makes the path impossible to open whatever rights the
    // user has, which removing write permission would not do for root.
    std::ofstream(host_.dataDir() / "taken") << "a file where the folder would be";
    EXPECT_FALSE(
        WriteSceneDump((host_.dataDir() / "taken" / "scene.json").string(), host_.runtime(), host_.logs().Messages()));
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "dump: cannot write"), 1);
}

TEST_F(SceneDumpTest, GivesScaleRotationScreenRectanglesEnabledFlagsAndTheSoundsPlaying) {
    // Wide and Turned go under UIMain without a position of their own, so both are centred where
    // the window is.
    engine::GameObject* window = host_.Find("Canvas/UIMain");
    engine::GameObject* wide = engine::GameObject::Create("Wide", window, true);
    wide->rectTransform()->SetSizeDelta({200, 100});
    wide->transform().SetLocalScale({2, 1, 1});
    engine::GameObject* turned = engine::GameObject::Create("Turned", window, true);
    turned->rectTransform()->SetSizeDelta({200, 100});
    turned->transform().SetLocalEulerAngles({0, 0, 90});
    host_.Find("Canvas/UIMain/Label")->GetComponent<engine::Text>()->SetEnabled(false);
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "mainbgm";
    clip->samples.assign(44100, 0);
    auto* music = engine::GameObject::Create("MusicSource", engine::GameObject::Create("AudioSourceContainer"))
                      ->AddComponent<engine::AudioSource>();
    music->clip = clip;
    music->loop = true;
    music->volume = 0.4f;
    music->Play();
    // Has a clip but is not played, so the single entry expected in "sounds" shows that playing
    // decides, not having a clip.
    engine::GameObject::Create("Silent")->AddComponent<engine::AudioSource>()->clip = clip;
    host_.Step();

    const Json dump = Json::parse(DumpScene(host_.runtime(), host_.logs().Messages()).dump());
    // Compares an array of numbers within 0.01. A value of another kind or length gives false
    // instead of an exception, and the caller prints the actual value.
    auto near = [](const Json& values, std::vector<double> expected) {
        if (!values.is_array() || values.size() != expected.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (std::abs(values[i].get<double>() - expected[i]) > 0.01) return false;
        return true;
    };
    // The window's centre is at (1060, 590) on the 1920x1080 screen.
    const Json& w = *ObjectAt(dump, "Canvas/UIMain/Wide");
    EXPECT_TRUE(near(w["localScale"], {2, 1, 1})) << w["localScale"];
    // Left, bottom, width, height. The scale doubles the width to 400, so the left edge is 1060 -
    // 200 = 860; the bottom is 590 - 50 = 540.
    EXPECT_TRUE(near(w["screenRect"], {860, 540, 400, 100})) << w["screenRect"];
    const Json& t = *ObjectAt(dump, "Canvas/UIMain/Turned");
    EXPECT_TRUE(near(t["localRotation"], {0, 0, 90})) << t["localRotation"];
    // The quarter turn swaps the sides to 100 by 200, so the corner is at 1060 - 50 = 1010 and 590
    // - 100 = 490.
    EXPECT_TRUE(near(t["screenRect"], {1010, 490, 100, 200})) << t["screenRect"];
    EXPECT_FALSE(ObjectAt(dump, "Plain")->contains("screenRect")) << "not a UI object";
    // One flag per entry of "components", in the same order: the RectTransform, then the Text
    // disabled above.
    EXPECT_EQ((*ObjectAt(dump, "Canvas/UIMain/Label"))["componentsEnabled"], Json::array({true, false}));
    EXPECT_EQ((*ObjectAt(dump, "Canvas/UIMain/Picture"))["componentsEnabled"], Json::array({true, true}));

    ASSERT_EQ(dump["sounds"].size(), 1u) << dump["sounds"];
    const Json& sound = dump["sounds"][0];
    EXPECT_EQ(sound["clip"], "mainbgm");
    // The volume is stored as a float, and 0.4f is not exactly the double 0.4, so an exact
    // comparison would fail.
    EXPECT_NEAR(sound["volume"].get<double>(), 0.4, 1e-6);
    EXPECT_EQ(sound["loop"], true);
    EXPECT_EQ(sound["source"], "AudioSourceContainer/MusicSource");
}

}  // namespace
