/*
 * Loads scene bundles through ResourcesManager::LoadScene and checks the objects that appear, the
 * progress reported and the completion callback. A scene is a JSON template inside a bundle; its
 * children are placed in the running scene. The fixture's Load requests one and steps the host
 * until it completes or the frames run out, so the same helper serves successes and failures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BundleFixture.h"
#include "engine/core/GameObject.h"
#include "resources/ResourcesManager.h"

namespace {

const std::string kGarden = R"({"name": "Garden", "children": [
    {"name": "Pond", "children": [{"name": "Duck"}]},
    {"name": "Tree"},
    {"name": "Fence"}]})";

content::BundleAsset SceneAsset(const std::string& name, const std::string& json) {
    return {name, "template", name + ".json", {json.begin(), json.end()}};
}

class SceneLoadTest : public BundleFixture {
protected:
    // Scene bundles sit in a cache of their own, which the base fixture does not clear; one left
    // there would be found by the next test without its file.
    ~SceneLoadTest() override { ResourcesManager::Instance()._dicCashSceneAB.clear(); }

    // Loads the scene to its completion; the progress values it reported.
    std::vector<float> Load(const std::string& path, int& completions, int maxFrames = 500) {
        std::vector<float> progress;
        ResourcesManager::Instance().LoadScene(
            path, [&progress](float p) { progress.push_back(p); }, [&completions] { ++completions; });
        // Stops at the first completion, so `completions` must be 0 on entry; otherwise no frame
        // is stepped at all.
        for (int frame = 0; frame < maxFrames && completions == 0; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host_.Step();
        }
        return progress;
    }
};

TEST_F(SceneLoadTest, SceneBundleJoinsTheSceneWithProgressAndCompletion) {
    WriteBundle("scenes/garden.ab", {SceneAsset("garden", kGarden)});
    int completions = 0;
    const std::vector<float> progress = Load("Scenes/Garden", completions);

    EXPECT_EQ(completions, 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The first report must lie below 1, so a lone jump to the end does not pass as progress.
    EXPECT_LT(progress.front(), 1.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    for (const char* root : {"Pond", "Pond/Duck", "Tree", "Fence"})
        EXPECT_TRUE(engine::GameObject::FindInScene(root)) << root;
    EXPECT_TRUE(engine::GameObject::FindInScene("GameDriver"));  // the game stays
    // The template's root object itself is not created: Pond, Tree and Fence stand at the top of
    // the scene, not under Garden.
    EXPECT_FALSE(engine::GameObject::FindInScene("Garden"));

    // Scene bundles are kept: a second load needs no file.
    RemoveBundleFile("scenes/garden.ab");
    completions = 0;
    Load("scenes/garden", completions);
    EXPECT_EQ(completions, 1);
}

TEST_F(SceneLoadTest, MissingSceneIsLoggedAndNeverCompletes) {
    WriteBundle("scenes/empty.ab", {Text("readme", "no scene here")});
    // Three ways to fail: no bundle file, a bundle without the scene in it, and a path that climbs
    // out with "..". Each waits out its 60 frames, since no completion ends the loop early.
    for (const char* path : {"Scenes/Nowhere", "Scenes/Empty", "../Scenes/Up"}) {
        int completions = 0;
        Load(path, completions, 60);
        EXPECT_EQ(completions, 0) << path;
    }
    EXPECT_TRUE(host_.logs().Contains("cannot load the scene bundle scenes/nowhere.ab"));
    EXPECT_TRUE(host_.logs().Contains("scenes/empty.ab holds no scene \"empty\""));
}

}  // namespace
