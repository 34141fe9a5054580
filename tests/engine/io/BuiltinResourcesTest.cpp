/*
 * Loads assets by path from a temporary resources folder and checks which file is chosen, what
 * type it becomes and how long it stays in memory. The root and the loaded assets sit behind
 * static calls, so each test writes its own files and sets the root before loading. Pictures can
 * also be decoded ahead: DecodeAhead starts them, pumping the worker pool moves them on,
 * DecodedAhead lists the finished ones, and a later Load hands out the same texture.
 */
#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/WorkerPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiModule.h"

using namespace iotest;

namespace {

class BuiltinResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before any load, as UILoading.json names an Image component.
        engine::RegisterUiComponents();
        dir.Write("ui_bg_black.png", MakePng(4, 4, 0x000000ff));
        dir.Write("Sounds/click.wav", MakeWav(1, 8000, 8, 800));
        // Shares its path without extension with click.wav, so the type asked for has to decide
        // between the two.
        dir.Write("Sounds/click.txt", ToBytes("not the sound"));
        dir.Write("Fonts/wqy.ttc", ToBytes("ttcf...."));
        dir.Write("Prefabs/TextHint.json", ToBytes(R"({"name": "TextHint"})"));
        dir.Write(
            "Prefabs/UI/UILoading.json",
            ToBytes(R"({"name": "UILoading", "components": [{"type": "Image", "sprite": "ui_bg_black"}]})"));
        dir.Write("Loose.json", ToBytes(R"({"name": "Loose", "children": []})"));
        // Has both a name and children, but the child is a number and not an object, so this must
        // load as text.
        dir.Write("Settings/GameSetting.json", ToBytes(R"({"name": "settings", "children": [1]})"));
        dir.Write("versionfile/Version.json", ToBytes(R"({"version": "1.0.3"})"));
        dir.Write("notes.json", ToBytes(R"({"name": "just data"})"));
        dir.Write("Tables/Words.xml", ToBytes("<words/>"));
        engine::BuiltinResources::SetRoot(dir.path().string());
    }
    // The root is static and would outlast the fixture. TearDown runs before dir is destroyed, so
    // the root leaves the folder while it still exists.
    void TearDown() override { engine::BuiltinResources::SetRoot(std::string{}); }
    TempDir dir;
};

}  // namespace

TEST_F(BuiltinResourcesTest, TypedLoadsFindTheFileWhoseExtensionFits) {
    auto bg = engine::BuiltinResources::Load<engine::Sprite>("ui_bg_black");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->Size(), glm::vec2(4, 4));
    EXPECT_EQ(bg->origin, "Resources/ui_bg_black");
    // A second load while bg is held gives the same object, not a new decode.
    EXPECT_EQ(engine::BuiltinResources::Load<engine::Sprite>("ui_bg_black"), bg);

    auto click = engine::BuiltinResources::Load<engine::AudioClip>("Sounds/click");
    ASSERT_TRUE(click);
    // 800 frames at 8000 Hz make 0.1 s.
    EXPECT_FLOAT_EQ(click->length(), 0.1f);
    EXPECT_EQ(engine::BuiltinResources::Load<engine::TextAsset>("Sounds/click")->text, "not the sound");

    auto font = engine::BuiltinResources::Load<engine::Font>("Fonts/wqy");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->bytes.size(), 8u);
    // Lookup ignores case, and both spellings must end at one shared asset.
    auto words = engine::BuiltinResources::Load<engine::TextAsset>("tables/words");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->text, "<words/>");
    EXPECT_EQ(engine::BuiltinResources::Load<engine::TextAsset>("Tables/Words"), words);
}

TEST_F(BuiltinResourcesTest, UntypedLoadFollowsTheDocumentedJsonRule) {
    struct Case {
        const char* path;
        bool isTemplate;
    };
    // TextHint has just a name but lies under Prefabs; Loose lies outside it but has a list of
    // children. The other three lack both signs of a template and become text.
    for (const Case c :
         {Case{"Prefabs/TextHint", true}, Case{"Loose", true}, Case{"Settings/GameSetting", false},
          Case{"versionfile/Version", false}, Case{"notes", false}}) {
        SCOPED_TRACE(c.path);
        auto asset = engine::BuiltinResources::Load(c.path);
        ASSERT_TRUE(asset);
        EXPECT_EQ(dynamic_cast<engine::Template*>(asset.get()) != nullptr, c.isTemplate);
        EXPECT_EQ(dynamic_cast<engine::TextAsset*>(asset.get()) != nullptr, !c.isTemplate);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Sprite>(engine::BuiltinResources::Load("ui_bg_black")));
    // A sound beats a text of the same name.
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::AudioClip>(engine::BuiltinResources::Load("Sounds/click")));
}

TEST_F(BuiltinResourcesTest, BuiltinTemplatesResolveSpritesAgainstTheResources) {
    auto loading = engine::BuiltinResources::Load<engine::Template>("Prefabs/UI/UILoading");
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->Root().name(), "UILoading");
    auto bg = engine::BuiltinResources::Load<engine::Sprite>("ui_bg_black");
    // resourcePath is the path as given to Load, while origin puts "Resources/" before it.
    EXPECT_EQ(bg->resourcePath, "ui_bg_black");
}

TEST_F(BuiltinResourcesTest, MissingOrEscapingPathsWarnAndGiveNull) {
    // A path with its extension is not found even though that file exists, and neither is one that
    // climbs out of the root. The log is made anew for each path, so the count of 1 means one
    // warning per load.
    for (const char* path : {"nothing", "Sounds/click.wav", "../outside", "", "Sounds/none/click"}) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        EXPECT_EQ(engine::BuiltinResources::Load<engine::AudioClip>(path), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not found"), 1);
    }
}

TEST_F(BuiltinResourcesTest, PicturesDecodedAheadAreTheOnesLoadGives) {
    dir.Write("UI/Loading/loading_bg.png", MakePng(6, 3, 0x336699ff));
    dir.Write("UI/Loading/broken.png", ToBytes("not a picture"));
    engine::LogCapture log;
    // One good picture, one that cannot be decoded, one missing and one path that is a sound: the
    // list may hold all of these without harm to the good one.
    engine::BuiltinResources::DecodeAhead(
        {"UI/Loading/loading_bg", "UI/Loading/broken", "UI/Loading/nothing", "Sounds/click"});

    std::vector<std::shared_ptr<engine::Texture2D>> done;
    // At least 1 ms passes per empty try, so a decode that never finishes fails the assertion
    // below after some two seconds or more instead of hanging.
    for (int tries = 0; tries < 2000 && done.empty(); ++tries) {
        engine::WorkerPool::Current().Pump();  // as a frame does: without threads the decode runs here
        done = engine::BuiltinResources::DecodedAhead();
        if (done.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(done.empty());
    // A sprite of a picture decoded ahead holds that very texture, named like any other load.
    auto bg = engine::BuiltinResources::Load<engine::Sprite>("ui/loading/LOADING_BG");
    ASSERT_TRUE(bg);
    const auto texture = engine::BuiltinResources::Load<engine::Texture2D>("UI/Loading/loading_bg");
    // Searched for, not compared with the first entry, so the order of the finished pictures does
    // not matter.
    EXPECT_TRUE(std::find(done.begin(), done.end(), texture) != done.end());
    EXPECT_EQ(bg->texture, texture);
    EXPECT_EQ(texture->width, 6);
    // The first load spelled the name LOADING_BG, yet the origin keeps the spelling of the file.
    EXPECT_EQ(texture->origin, "Resources/UI/Loading/loading_bg");

    // The broken one fails as a plain load does: logged, null, and not kept.
    EXPECT_EQ(engine::BuiltinResources::Load<engine::Texture2D>("UI/Loading/broken"), nullptr);
    EXPECT_GE(log.Count(engine::LogLevel::Error, "broken"), 1);
    // Neither a missing picture nor a sound starts anything.
    EXPECT_EQ(engine::BuiltinResources::Load<engine::AudioClip>("Sounds/click")->name, "Sounds/click");
    // The capture began before DecodeAhead, so this also shows that the missing path was passed
    // over without a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not found"), 0);
}

TEST_F(BuiltinResourcesTest, AnotherRootDropsWhatWasDecodedAhead) {
    dir.Write("UI/big.png", MakePng(64, 64, 0x112233ff));
    // Nothing pumps or waits before the root changes, so the decode may still be under way at that
    // moment. The widths, 64 in the old folder and 2 in the new, tell which file the load gave.
    engine::BuiltinResources::DecodeAhead({"UI/big"});
    TempDir other;
    other.Write("UI/big.png", MakePng(2, 2, 0x112233ff));
    engine::BuiltinResources::SetRoot(other.path().string());
    const auto big = engine::BuiltinResources::Load<engine::Texture2D>("UI/big");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, 2);
    EXPECT_TRUE(engine::BuiltinResources::DecodedAhead().empty());
}

// A closed window's built-in pictures and template leave memory with their last holder (a later
// load reads them again); a picture decoded ahead waits until it is first taken; other assets stay.
TEST_F(BuiltinResourcesTest, PicturesAndTemplatesStayWhileHeldAndOneDecodedAheadUntilTaken) {
    dir.Write("UI/Loading/loading_bg.png", MakePng(6, 3, 0x336699ff));
    engine::BuiltinResources::DecodeAhead({"UI/Loading/loading_bg"});
    std::weak_ptr<engine::Texture2D> ahead;
    for (int tries = 0; tries < 2000 && ahead.expired(); ++tries) {
        engine::WorkerPool::Current().Pump();
        // ahead is weak and done ends with this statement, so the test itself does not keep the
        // texture alive.
        if (const auto done = engine::BuiltinResources::DecodedAhead(); !done.empty()) ahead = done.front();
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(ahead.expired());  // nobody else holds it, yet it waits to be taken
    auto taken = engine::BuiltinResources::Load<engine::Texture2D>("UI/Loading/loading_bg");
    EXPECT_EQ(taken, ahead.lock());
    taken.reset();
    // Once handed out, the texture belongs to its holders alone, and taken was the last one.
    EXPECT_TRUE(ahead.expired());

    auto window = engine::BuiltinResources::Load<engine::Template>("Prefabs/UI/UILoading");
    ASSERT_TRUE(window);
    // The returned pointer ends with this statement, so picture merely watches the texture and
    // cannot keep it alive after the window goes.
    std::weak_ptr<engine::Texture2D> picture = engine::BuiltinResources::Load<engine::Texture2D>("ui_bg_black");
    std::weak_ptr<engine::Template> closed = window;
    window.reset();
    EXPECT_TRUE(closed.expired());
    EXPECT_TRUE(picture.expired());
    EXPECT_TRUE(engine::BuiltinResources::Load<engine::Template>("Prefabs/UI/UILoading"));

    std::weak_ptr<engine::TextAsset> settings = engine::BuiltinResources::Load<engine::TextAsset>("Settings/GameSetting");
    // No one here holds the text asset, yet it stays: unlike pictures and templates, it is kept
    // after loading.
    EXPECT_FALSE(settings.expired());
}
