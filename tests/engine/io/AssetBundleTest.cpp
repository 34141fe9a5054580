/*
 * Runs asset bundles from end to end: zip archives are built in memory, opened from bytes, from a
 * file or in the background, and their assets are then taken out by name and type. The list of
 * loaded bundles belongs to the current runtime, so the fixture keeps one alive for each test. A
 * background bundle load needs frames to be pumped until it is done, while a background asset load
 * can be waited for directly. Failures are checked as a null result together with a captured log
 * entry. The last test builds its own runtimes one after another to show that nothing carries
 * over.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/AssetLoadRequest.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/LoadedBundles.h"
#include "engine/assets/ZipArchive.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/IoModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"

using namespace iotest;

namespace {

// The sprite path is in mixed case while the bundle is named "ui/pic/shap.ab", so resolving it
// relies on the name being lower-cased. The tests also compare this text byte for byte with what
// the bundle returns.
const char* kWindowJson = R"({"name": "Window", "rect": {"sizeDelta": [200, 100]},
  "components": [{"type": "Image", "sprite": "UI/Pic/Shap/circle"}],
  "children": [{"name": "Label", "rect": {}}]})";

// Both arguments are pasted in without escaping, so they must already be valid inside JSON. Empty
// assets give {"name": "a.ab", "assets": {}}, a bundle with nothing in it.
std::string Manifest(const std::string& name, const std::string& assets) {
    return R"({"name": ")" + name + R"(", "assets": {)" + assets + "}}";
}

// Holds one asset of each of four types, under names that differ from their files: "pop" lives in
// sfx/pop.wav. Tests rely on the numbers: the picture is 16 by 8, hence 512 bytes of RGBA, and the
// sound has 11025 frames at 22050 Hz, hence half a second.
Bytes ShapeBundle() {
    return ZipBuilder()
        .Add("bundle.json", Manifest("ui/pic/shap.ab", R"("circle": {"type": "sprite", "file": "circle.png"},
                                            "pop": {"type": "audio", "file": "sfx/pop.wav"},
                                            "words": {"type": "text", "file": "words.xml"},
                                            "window": {"type": "template", "file": "window.json"})"))
        .Add("circle.png", MakePng(16, 8), false)
        .Add("sfx/pop.wav", MakeWav(1, 22050, 16, 11025))
        .Add("words.xml", std::string("<words><w>cat</w></words>"))
        .Add("window.json", std::string(kWindowJson))
        .Finish();
}

// Notes each path asked for and then answers as the ordinary lookup does, so a test can see the
// exact request without changing its result.
class RecordingResolver : public engine::AssetResolver {
public:
    std::shared_ptr<engine::Sprite> ResolveSprite(std::string_view path) override {
        // The view is copied into a string, because the text behind it need not outlive the call.
        asked.emplace_back(path);
        // A temporary is enough here: a LoadedBundles object finds bundles that were loaded before
        // it was made.
        return engine::LoadedBundles().ResolveSprite(path);
    }
    std::vector<std::string> asked;
};

class AssetBundleTest : public ::testing::Test {
protected:
    // The I/O phases are installed on runtime_ before any load begins, because Frame() relies on
    // them to settle background loads.
    void SetUp() override {
        engine::RegisterUiComponents();
        engine::InstallIoPhases(runtime_);
    }
    // A frame a millisecond long: the pump settles what the worker finished.
    void Frame() {
        // A real pause, since the worker runs on its own thread: a loop of empty frames could use
        // up its count before the worker had got anywhere.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runtime_.Frame(0.001f);
    }
    engine::Runtime runtime_;  // the bundles in memory are its own: each test starts with none
};

}  // namespace

TEST_F(AssetBundleTest, RoundTripGivesEveryAssetTypeAndCachesIt) {
    auto bundle = engine::AssetBundle::LoadFromMemory(ShapeBundle());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "ui/pic/shap.ab");
    // The lookup ignores case.
    EXPECT_EQ(engine::AssetBundle::GetLoaded("UI/Pic/Shap.ab"), bundle);
    // The names come back sorted and not in manifest order, where "words" precedes "window".
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"circle", "pop", "window", "words"}));
    EXPECT_TRUE(bundle->Contains("Circle"));
    EXPECT_FALSE(bundle->Contains("square"));

    auto sprite = bundle->Load<engine::Sprite>("circle");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Size(), glm::vec2(16, 8));
    EXPECT_EQ(sprite->origin, "ui/pic/shap.ab:circle");
    // Comparing pointers proves that the cache answered and no second decode took place. Names
    // ignore case here too.
    EXPECT_EQ(bundle->Load<engine::Sprite>("CIRCLE"), sprite);
    // Asking for the texture gives the one inside the sprite, so both types share a single decode.
    EXPECT_EQ(bundle->Load<engine::Texture2D>("circle"), sprite->texture);

    auto clip = bundle->Load<engine::AudioClip>("pop");
    ASSERT_TRUE(clip);
    // 11025 frames / 22050 Hz = 0.5 s.
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->name, "pop");

    auto words = bundle->Load<engine::TextAsset>("words");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->text, "<words><w>cat</w></words>");

    auto window = bundle->Load<engine::Template>("window");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Root().name(), "Window");
    EXPECT_EQ(window->Root().childCount(), 1);
    EXPECT_EQ(bundle->Load<engine::Template>("window"), window);
    // An entry of type template can also be read as text, which gives the raw JSON and leaves the
    // cached template alone.
    EXPECT_EQ(bundle->Load<engine::TextAsset>("window")->text, kWindowJson);
}

TEST_F(AssetBundleTest, UnloadKeepsTakenAssetsAndTheBundleLoadsAgain) {
    const Bytes bytes = ShapeBundle();
    auto bundle = engine::AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(bundle);
    auto sprite = bundle->Load<engine::Sprite>("circle");
    auto clip = bundle->Load<engine::AudioClip>("pop");
    // With false, what was taken out keeps its data; only the bundle itself goes.
    // UnloadAllObjectsEmptiesWhatWasTakenOut covers the other choice.
    bundle->Unload(false);

    EXPECT_FALSE(bundle->isLoaded());
    EXPECT_EQ(engine::AssetBundle::GetLoaded("ui/pic/shap.ab"), nullptr);
    EXPECT_EQ(sprite->texture->pixels.size(), 16u * 8u * 4u);
    EXPECT_EQ(clip->samples.size(), 11025u);
    {
        engine::LogCapture log;
        EXPECT_EQ(bundle->Load<engine::Sprite>("circle"), nullptr);
        // The handle outlives the unload, and using it gives null and one logged error.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "unloaded"), 1);
    }

    auto again = engine::AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(again);
    auto fresh = again->Load<engine::Sprite>("circle");
    ASSERT_TRUE(fresh);
    // The old sprite is still held, so its address cannot have been reused and the comparison is
    // meaningful. The bundle loaded anew starts with its own cache.
    EXPECT_NE(fresh, sprite);
    EXPECT_NE(fresh->texture->id, sprite->texture->id);
}

// A bundle keeps what was taken out only while someone holds it: a closed window's pictures leave
// memory though the bundle stays loaded, and the next load decodes the picture again.
TEST_F(AssetBundleTest, APictureNobodyHoldsIsDecodedAgainAndOneHeldIsTheSame) {
    auto bundle = engine::AssetBundle::LoadFromMemory(ShapeBundle());
    ASSERT_TRUE(bundle);
    auto held = bundle->Load<engine::Sprite>("circle");
    ASSERT_TRUE(held);
    // Kept as a number because the texture is about to be destroyed. Comparing addresses later
    // would prove little, as the allocator may hand out the same one again.
    const std::uint64_t heldId = held->texture->id;
    EXPECT_EQ(bundle->Load<engine::Sprite>("circle"), held);
    // A weak pointer watches without keeping the texture alive. It expires on the reset below only
    // if neither the bundle nor its cached sprite holds a strong reference.
    std::weak_ptr<engine::Texture2D> gone = held->texture;
    held.reset();
    EXPECT_TRUE(gone.expired());
    auto again = bundle->Load<engine::Sprite>("circle");
    ASSERT_TRUE(again);
    EXPECT_NE(again->texture->id, heldId);
    EXPECT_EQ(again->texture->pixels.size(), 16u * 8u * 4u);
}

// A bundle read from a file reads its members from that file and lets the bytes go; bytes that are
// not that file's (or come from no file) stay in memory. Either way the members read alike.
TEST_F(AssetBundleTest, AnArchiveFromAFileReadsItsMembersFromTheFile) {
    TempDir dir;
    const Bytes bytes = ShapeBundle();
    const auto path = dir.Write("shap.ab", bytes);
    // XOR with a non-zero value is certain to change the byte while the length stays the same, so
    // comparing sizes alone could not tell this file from the original.
    Bytes other = bytes;
    other[other.size() - 30] ^= 0x5a;  // the same size, another directory of members
    const auto changed = dir.Write("changed.ab", other);
    struct Case {
        std::string origin;
        bool fromFile;
    };
    // The four origins are the matching file, a file of equal size with other content, a name that
    // is no file, and a folder. Only the first may be read from in place of memory.
    for (const Case& c : {Case{path.string(), true}, Case{changed.string(), false}, Case{"memory", false},
                          Case{dir.path().string(), false}}) {
        SCOPED_TRACE(c.origin);
        // The same good bytes go in each time and only the origin differs. For changed.ab the
        // members must therefore come from memory and not from the altered file.
        auto zip = engine::ZipArchive::Open(bytes, c.origin);
        ASSERT_TRUE(zip);
        EXPECT_EQ(zip->readsFromFile(), c.fromFile);
        const auto words = zip->Read("words.xml");
        ASSERT_TRUE(words);
        EXPECT_EQ(std::string(words->begin(), words->end()), "<words><w>cat</w></words>");
        const auto png = zip->Read("circle.png");
        ASSERT_TRUE(png);
        EXPECT_EQ(*png, MakePng(16, 8));
    }
    // The same holds one level up: a bundle opened by path still decodes its picture.
    auto bundle = engine::AssetBundle::LoadFromFile(path.string());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Load<engine::Sprite>("circle")->Size(), glm::vec2(16, 8));
}

TEST_F(AssetBundleTest, BackgroundLoadPutsThePictureInTheCacheAndGivesNothingToAnUnloadedBundle) {
    auto bundle = engine::AssetBundle::LoadFromMemory(ShapeBundle());
    ASSERT_TRUE(bundle);
    auto request = bundle->LoadAssetAsync("Circle", engine::AssetType::Sprite);
    ASSERT_TRUE(request);
    // Blocks until the request has finished, so no frames need pumping here.
    request->Wait();
    ASSERT_TRUE(request->IsDone());
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(request->asset());
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Size(), glm::vec2(16, 8));
    EXPECT_EQ(sprite->texture->origin, "ui/pic/shap.ab:circle");
    // The background result went into the same cache that Load uses, under the lower-case name
    // although "Circle" was asked for.
    EXPECT_EQ(bundle->Load<engine::Sprite>("circle"), sprite);

    // Anything but a picture is loaded at once; a picture already decoded too.
    auto words = bundle->LoadAssetAsync("words", engine::AssetType::Text);
    EXPECT_TRUE(words->IsDone());
    EXPECT_EQ(std::dynamic_pointer_cast<engine::TextAsset>(words->asset())->text, "<words><w>cat</w></words>");
    // "sprite" still holds the picture, so the texture is at hand and the request is done on
    // return.
    EXPECT_TRUE(bundle->LoadAssetAsync("circle", engine::AssetType::Texture)->IsDone());

    // Two bundles of one name cannot be loaded together, so this one has to go before the next
    // load.
    bundle->Unload(false);
    auto again = engine::AssetBundle::LoadFromMemory(ShapeBundle());
    auto late = again->LoadAssetAsync("circle", engine::AssetType::Sprite);
    // The worker may or may not have finished decoding by now; either way the request must end
    // done and without an asset.
    again->Unload(false);
    late->Wait();
    EXPECT_TRUE(late->IsDone());
    EXPECT_EQ(late->asset(), nullptr);
    // A bundle already unloaded gives no request at all, unlike one unloaded while its request was
    // running.
    EXPECT_EQ(bundle->LoadAssetAsync("circle", engine::AssetType::Sprite), nullptr);  // not loaded
}

TEST_F(AssetBundleTest, UnloadAllObjectsEmptiesWhatWasTakenOut) {
    auto bundle = engine::AssetBundle::LoadFromMemory(ShapeBundle());
    ASSERT_TRUE(bundle);
    auto sprite = bundle->Load<engine::Sprite>("circle");
    auto words = bundle->Load<engine::TextAsset>("words");
    // With true, the objects are emptied in place. Pointers held elsewhere stay valid but lead to
    // a picture of width 0 and a text without characters.
    bundle->Unload(true);
    EXPECT_EQ(sprite->texture->width, 0);
    EXPECT_TRUE(sprite->texture->pixels.empty());
    EXPECT_TRUE(words->text.empty());
}

TEST_F(AssetBundleTest, SecondBundleOfTheSameNameIsRefusedWhileTheFirstIsLoaded) {
    auto first = engine::AssetBundle::LoadFromMemory(ShapeBundle());
    ASSERT_TRUE(first);
    engine::LogCapture log;
    // The refusal goes by the name inside bundle.json, as the bytes carry no file name.
    EXPECT_EQ(engine::AssetBundle::LoadFromMemory(ShapeBundle()), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "already loaded"), 1);
    first.reset();  // dropping the last reference unloads it
    EXPECT_TRUE(engine::AssetBundle::LoadFromMemory(ShapeBundle()));
}

TEST_F(AssetBundleTest, TemplateSpritesResolveAgainstLoadedBundles) {
    auto bundle = engine::AssetBundle::LoadFromMemory(ShapeBundle());
    ASSERT_TRUE(bundle);
    auto resolver = std::make_shared<RecordingResolver>();
    // The resolver has to be set before the template is loaded, because the sprites a template
    // names are looked up during that load.
    bundle->SetSpriteResolver(resolver);
    ASSERT_TRUE(bundle->Load<engine::Template>("window"));
    EXPECT_EQ(resolver->asked, std::vector<std::string>{"UI/Pic/Shap/circle"});

    engine::LoadedBundles loaded;
    auto circle = loaded.ResolveSprite("UI/Pic/Shap/circle");
    ASSERT_TRUE(circle);
    // A lookup by path and a load by name end in the same cached sprite.
    EXPECT_EQ(circle, bundle->Load<engine::Sprite>("circle"));
    // The sprite keeps the path as it was asked for, capitals included, while its origin uses the
    // bundle's lower-case name.
    EXPECT_EQ(circle->resourcePath, "UI/Pic/Shap/circle");
    // A missing asset in a loaded bundle and a bundle that is not loaded both give null.
    EXPECT_EQ(loaded.ResolveSprite("UI/Pic/Shap/square"), nullptr);
    EXPECT_EQ(loaded.ResolveSprite("UI/Pic/Other/circle"), nullptr);
    // The last slash separates the asset from its bundle; what comes before is lower-cased and
    // gets ".ab".
    EXPECT_EQ(engine::LoadedBundles::Split("UI/Pic/Shap/circle"),
              (std::pair<std::string, std::string>{"ui/pic/shap.ab", "circle"}));
}

TEST_F(AssetBundleTest, HostileArchivesGiveNoBundleAndAnErrorLog) {
    const Bytes good = ShapeBundle();
    const std::string circle = R"("circle": {"type": "sprite", "file": "circle.png"})";
    struct Case {
        const char* what;
        Bytes bytes;
        const char* logged;
    };
    // A zip keeps its directory at the end, so the truncated half has lost it. The last two cases
    // hit different limits under one message: 65 MiB is over the 64 MB allowed for a member, while
    // 4 MiB is well below it but, being all zeros, deflates about a thousandfold.
    const Case cases[] = {
        {"not a zip", ToBytes("this is plainly not an archive"), "not a readable zip archive"},
        {"empty", Bytes{}, "no data"},
        {"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "not a readable zip archive"},
        {"member climbing out",
         ZipBuilder()
             .Add("bundle.json", Manifest("a.ab", ""))
             .Add("../../evil.txt", std::string("x"))
             .Finish(),
         "refused member path '../../evil.txt'"},
        {"absolute member",
         ZipBuilder()
             .Add("bundle.json", Manifest("a.ab", ""))
             .Add("/tmp/evil.txt", std::string("x"))
             .Finish(),
         "refused member path '/tmp/evil.txt'"},
        {"no bundle.json", ZipBuilder().Add("circle.png", MakePng(2, 2)).Finish(), "no bundle.json"},
        {"bundle.json not JSON",
         ZipBuilder()
             .Add("bundle.json", std::string("{name: oops"))
             .Add("circle.png", MakePng(2, 2))
             .Finish(),
         "not a JSON object"},
        {"bundle.json without a name",
         ZipBuilder().Add("bundle.json", std::string(R"({"assets": {}})")).Finish(), "needs a \"name\""},
        {"missing file", ZipBuilder().Add("bundle.json", Manifest("a.ab", circle)).Finish(),
         "names the missing file 'circle.png'"},
        {"unknown type",
         ZipBuilder()
             .Add("bundle.json", Manifest("a.ab", R"("clip": {"type": "video", "file": "c.png"})"))
             .Add("c.png", MakePng(2, 2))
             .Finish(),
         "unknown type 'video'"},
        {"member over 64 MB",
         ZipBuilder().Add("bundle.json", Manifest("a.ab", "")).Add("huge.bin", Bytes(65u << 20, 0)).Finish(),
         "over the size limits"},
        {"member expanding 1000 times",
         ZipBuilder().Add("bundle.json", Manifest("a.ab", "")).Add("zeros.bin", Bytes(4u << 20, 0)).Finish(),
         "over the size limits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_EQ(engine::AssetBundle::LoadFromMemory(c.bytes, "hostile.ab"), nullptr);
        // Exactly one entry: each fault is reported once, with no second error following from it.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.logged), 1);
        // A refused archive must not stay behind in the list of loaded bundles.
        EXPECT_TRUE(engine::AssetBundle::GetAllLoaded().empty());
    }
}

TEST_F(AssetBundleTest, BadAssetsInAGoodBundleGiveNullAndAnErrorLog) {
    // The manifest is well formed and every file it names exists, so the bundle itself loads. The
    // contents are not decoded until an asset is asked for, which is where the faults show.
    auto bundle = engine::AssetBundle::LoadFromMemory(
        ZipBuilder()
            .Add("bundle.json", Manifest("bad.ab", R"("broken": {"type": "sprite", "file": "broken.png"},
                                                      "noise": {"type": "audio", "file": "noise.wav"},
                                                      "mess": {"type": "template", "file": "mess.json"},
                                                      "words": {"type": "text", "file": "words.txt"})"))
            .Add("broken.png", std::string("PNG? no"))
            .Add("noise.wav", std::string("RIFF...."))
            .Add("mess.json", std::string("{\"name\": [1,"))
            .Add("words.txt", std::string("hello"))
            .Finish());
    ASSERT_TRUE(bundle);
    struct Case {
        const char* name;
        engine::AssetType type;
        const char* logged;
    };
    // The last two cases need no damaged file: "words" is a good text asked for as a sprite, and
    // "pop" is not in this bundle's manifest.
    const Case cases[] = {
        {"broken", engine::AssetType::Sprite, "Texture 'broken'"},
        {"noise", engine::AssetType::Audio, "AudioClip 'noise'"},
        {"mess", engine::AssetType::Template, ""},
        {"words", engine::AssetType::Sprite, "is a text, not a sprite"},
        {"pop", engine::AssetType::Audio, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_EQ(bundle->LoadAsset(c.name, c.type), nullptr);
        // Both levels are added up, since a failure may be logged as an error or as a warning; at
        // least one entry is required.
        EXPECT_GE(
            log.Count(engine::LogLevel::Error, c.logged) + log.Count(engine::LogLevel::Warning, c.logged), 1);
    }
}

TEST_F(AssetBundleTest, AsyncLoadReportsProgressAndListsTheBundleWhenDone) {
    TempDir dir;
    const auto path = dir.Write("shap.ab", ShapeBundle());
    auto request = engine::AssetBundle::LoadFromFileAsync(path.string());
    float last = 0.0f;
    // Bounds the loop by time, so a load that hangs ends in the IsDone check below and not in an
    // endless test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
        // Progress may stand still between frames but must not fall back.
        EXPECT_GE(request->progress(), last);
        last = request->progress();
        Frame();
    }
    ASSERT_TRUE(request->IsDone());
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
    ASSERT_TRUE(request->bundle());
    // A finished load also lists the bundle by name, just as a direct load does.
    EXPECT_EQ(engine::AssetBundle::GetLoaded("ui/pic/shap.ab"), request->bundle());
    EXPECT_TRUE(request->bundle()->Load<engine::Sprite>("circle"));
}

TEST_F(AssetBundleTest, AsyncLoadOfAMissingOrBadFileEndsWithNoBundle) {
    TempDir dir;
    const auto bad = dir.Write("bad.ab", ToBytes("garbage"));
    for (const std::string& path : {(dir.path() / "missing.ab").string(), bad.string()}) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        auto request = engine::AssetBundle::LoadFromFileAsync(path);
        // Each frame sleeps for at least a millisecond, so the load gets five seconds or more
        // before the loop gives up.
        for (int i = 0; i < 5000 && !request->IsDone(); ++i) Frame();
        EXPECT_EQ(request->bundle(), nullptr);
        // The path has to appear in the error, and only once, whether the file is absent or
        // unreadable as an archive.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, path), 1);
    }
}

TEST_F(AssetBundleTest, DroppingAnAsyncRequestMidLoadIsSafe) {
    TempDir dir;
    const auto path = dir.Write("shap.ab", ShapeBundle());
    // The request is let go before a single frame has run, so the load loses its owner while the
    // worker may still be reading.
    engine::AssetBundle::LoadFromFileAsync(path.string()).reset();
    EXPECT_EQ(engine::AssetBundle::GetLoaded("ui/pic/shap.ab"), nullptr);
}

namespace {

// The engine's state belongs to its runtime: what one runtime loaded, installed or enabled is
// gone for the next one, with no reset by the test.
TEST(RuntimeServices, AFreshRuntimeStartsFromACleanWorld) {
    engine::RegisterUiComponents();
    // Read inside a runtime of its own that is gone before the loop begins, so both rounds compare
    // with an untouched value.
    const std::string defaultRoot = [] {
        engine::Runtime probe;
        return engine::BuiltinResources::Root();
    }();
    std::shared_ptr<engine::AssetBundle> kept;  // outlives its runtime, yet the next one never sees it
    // The first round leaves state of each kind behind, and the second round's opening checks
    // would find it if it carried over.
    for (int round = 0; round < 2; ++round) {
        engine::Runtime runtime;
        EXPECT_EQ(engine::AssetBundle::GetLoaded("ui/pic/shap.ab"), nullptr) << round;
        EXPECT_EQ(engine::BuiltinResources::Root(), defaultRoot) << round;
        EXPECT_EQ(engine::EventSystem::current(), nullptr) << round;
        auto& audio = engine::RecordingAudioBackend::Install();
        EXPECT_TRUE(audio.plays().empty()) << round;

        // In the second round the first bundle is still held by "kept" under this same name. The
        // load succeeds only because the list of loaded names went with the old runtime.
        auto bundle = engine::AssetBundle::LoadFromMemory(ShapeBundle());
        ASSERT_TRUE(bundle);
        engine::BuiltinResources::SetRoot("/somewhere/else");
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        EXPECT_NE(engine::EventSystem::current(), nullptr);
        audio.Play(bundle->Load<engine::AudioClip>("pop"), 1.0f, false);
        EXPECT_EQ(audio.plays().size(), 1u);
        if (!kept) kept = bundle;
    }
}

}  // namespace
