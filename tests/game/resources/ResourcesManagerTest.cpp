/*
 * Checks how asset paths are turned into bundles and cache entries, and how long each stays in
 * memory. A path is lowered in case; its folder names the bundle and its last part the asset, so
 * "Audio/Click" is click in audio.ab. Tests write small bundles, load through the manager and step
 * the clock past the bundle's release, about 20 s after its last lookup. The asset cache is
 * separate and still serves an asset once its bundle is gone.
 */
#include <gtest/gtest.h>

#include "BundleFixture.h"
#include "engine/core/Asset.h"
#include "resources/ResourcesManager.h"

namespace {

using ResourcesManagerTest = BundleFixture;

ResourcesManager& Resources() {
    return ResourcesManager::Instance();
}

TEST_F(ResourcesManagerTest, CachedAssetIsServedAfterItsBundleWasReleased) {
    WriteBundle("audio.ab", {Sound("click", 0.1f)});
    auto first = Resources().LoadResource<engine::AudioClip>("Audio/Click");
    ASSERT_TRUE(first);
    EXPECT_TRUE(InMemory("audio.ab"));
    host_.StepSeconds(21.0f);
    EXPECT_FALSE(InMemory("audio.ab"));
    RemoveBundleFile("audio.ab");  // a second read of the file would now fail
    // Other capitals give the same key, and the very same object comes back without the file.
    EXPECT_EQ(Resources().LoadResource<engine::AudioClip>("audio/click"), first);
}

TEST_F(ResourcesManagerTest, EntryOfAnotherTypeIsReloadedAndReplaced) {
    WriteBundle("ui/pic.ab", {Picture("cat")});
    ASSERT_TRUE(Resources().LoadResource<engine::Texture2D>("UI/Pic/Cat"));
    auto sprite = Resources().LoadResource<engine::Sprite>("UI/Pic/Cat");
    ASSERT_TRUE(sprite);
    // Both types share one key, so the sprite takes the texture's place in the cache.
    EXPECT_EQ(Resources().dicCacheObject.at("ui/pic/cat").obj, sprite);
}

TEST_F(ResourcesManagerTest, PathWithoutFolderUsesTheBundleNamedDotAb) {
    // "Solo" has no folder, so only the ending is left of the bundle's name.
    WriteBundle(".ab", {Text("solo", "alone")});
    auto text = Resources().LoadResource<engine::TextAsset>("Solo");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "alone");
}

TEST_F(ResourcesManagerTest, SelfAndMutualDependenciesLoadOnceEach) {
    WriteBundle("self.ab", {Text("x", "1")});
    WriteBundle("a.ab", {Text("x", "a"), Text("y", "a2")});
    WriteBundle("b.ab", {Text("x", "b")});
    SetDependencies("self.ab", {"self.ab"});
    SetDependencies("a.ab", {"b.ab"});
    SetDependencies("b.ab", {"a.ab"});
    EXPECT_TRUE(Resources().LoadResource<engine::TextAsset>("Self/X"));
    EXPECT_TRUE(Resources().LoadResource<engine::TextAsset>("A/X"));
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
    // Loads that go round in a circle must leave no reference behind, or the count would stay
    // above 0.
    EXPECT_EQ(RefCountOf("self.ab"), 0);
    EXPECT_EQ(RefCountOf("a.ab"), 0);
    EXPECT_EQ(RefCountOf("b.ab"), 0);

    // Once both are in memory nothing stops the walk but the depth limit.
    auto again = Resources().LoadResource<engine::TextAsset>("A/Y");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, "a2");
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "dependency stack reach max count(6"), 1);
}

TEST_F(ResourcesManagerTest, BundleLookedUpAgainOutlivesItsFirstRelease) {
    WriteBundle("keep.ab", {Text("p", "p"), Text("q", "q")});
    WriteBundle("drop.ab", {Text("r", "r")});
    ASSERT_TRUE(Resources().LoadResource<engine::TextAsset>("Keep/P"));
    ASSERT_TRUE(Resources().LoadResource<engine::TextAsset>("Drop/R"));
    host_.StepSeconds(10.0f);
    // Q is not in the asset cache yet, so this asks for the bundle itself again and puts off its
    // release; asking for P would not show that.
    ASSERT_TRUE(Resources().LoadResource<engine::TextAsset>("Keep/Q"));
    // 19.5 s after the start both are in memory. At 20.5 s drop.ab is gone, while keep.ab was last
    // looked up at 10 s.
    host_.StepSeconds(9.5f);
    EXPECT_TRUE(InMemory("drop.ab"));
    host_.StepSeconds(1.0f);
    EXPECT_TRUE(InMemory("keep.ab"));
    EXPECT_FALSE(InMemory("drop.ab"));
}

TEST_F(ResourcesManagerTest, MissingBundleLogsTheLowerCaseKey) {
    EXPECT_FALSE(Resources().LoadResource<engine::Sprite>("UI\\Missing/Thing"));
    EXPECT_TRUE(host_.logs().Contains("Asset not found at path:ui/missing/thing"));
    // A missing bundle leaves no cache entry, unlike an asset missing from a bundle that exists,
    // as the next test shows.
    EXPECT_EQ(Resources().dicCacheObject.count("ui/missing/thing"), 0u);
}

TEST_F(ResourcesManagerTest, MissingAssetIsNullWithoutLogAndIsAskedForAgain) {
    WriteBundle("cfg.ab", {Text("one", "1")});
    EXPECT_FALSE(Resources().LoadResource<engine::TextAsset>("Cfg/Two"));
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(Resources().dicCacheObject.count("cfg/two"), 1u);
    // The failed lookup does not stand in the way of other assets in the same bundle.
    EXPECT_TRUE(Resources().LoadResource<engine::TextAsset>("Cfg/One"));
}

TEST_F(ResourcesManagerTest, BundleWithoutVersionNameIsKeyedWithUnderscoresAsSlashes) {
    // No version entry is set here, so the key comes from the carried name: ui_pic_shap.ab becomes
    // ui/pic/shap.ab.
    WriteBundle("ui/pic/shap.ab", {Text("t", "t")}, "ui_pic_shap.ab");
    EXPECT_TRUE(Resources().LoadResource<engine::TextAsset>("UI/Pic/Shap/T"));
    EXPECT_TRUE(InMemory("ui/pic/shap.ab"));
}

}  // namespace
