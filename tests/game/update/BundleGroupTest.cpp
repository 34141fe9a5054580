/*
 * Checks how bundle groups list their paths and how the asset configuration is read from JSON. A
 * small group mixing both kinds of entry serves the path tests, and the last test feeds the parser
 * wrong types to see that each is logged and replaced or skipped alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "resources/AssetConfigController.h"
#include "resources/BundleGroup.h"

namespace {

// The entry outside the initial packet stands between the others, so a filter that stopped at it
// or changed the order would be noticed.
BundleGroup MixedGroup() {
    BundleGroup group;
    group.Paths = {
        {"Config", true}, {"UI/Pic/UIDuck", false}, {"Audio", true}, {"UI/Remote/Prefabs/UIMain", true}};
    return group;
}

TEST(BundleGroupTest, InitialPacketPathsKeepListOrderInLowerCase) {
    EXPECT_EQ(MixedGroup().GetInInitialPacketPaths(),
              (std::vector<std::string>{"config", "audio", "ui/remote/prefabs/uimain"}));
    // The full list keeps the case as written; only the initial packet list is lowered.
    EXPECT_EQ(MixedGroup().GetBundlePaths(),
              (std::vector<std::string>{"Config", "UI/Pic/UIDuck", "Audio", "UI/Remote/Prefabs/UIMain"}));
}

TEST(BundleGroupTest, IsInInitialPacketComparesTheFileNameWithoutExtension) {
    const BundleGroup group = MixedGroup();
    const struct {
        const char* file;
        bool expected;
    } cases[] = {
        {"config.ab", true},   {"ui/pic/uiduck.ab", false}, {"audio.ab", true},
        {"missing.ab", false}, {"Config.ab", false},  // the caller passes lower case
        {"ab", false},
    };
    // The duck picture is listed but not flagged, so being in the group is not enough.
    for (const auto& c : cases) EXPECT_EQ(group.IsInInitialPacket(c.file), c.expected) << c.file;
}

TEST(AssetConfigControllerTest, ReadsGroupsAndKeepsDefaultsForWrongTypes) {
    // The capture has to exist before parsing, or the errors would not be counted.
    engine::LogCapture logs;
    auto config = AssetConfigController::FromJson(R"({
        "VersionCode": 7, "RootVersion": "v2_0_0", "UseAssetBundle": "yes",
        "Groups": [
            {"GroupName": "Main", "GroupIndex": 3, "UpdateWholeAB": true,
             "Paths": [{"Path": "Config", "InInitialPacket": true}, 5, {"Path": "Audio"}]},
            "not a group"
        ]})",
                                                  "test");
    // The number 7 is not turned into text: the default "1" stays, just as "yes" leaves
    // UseAssetBundle false.
    EXPECT_EQ(config->VersionCode, "1");
    EXPECT_EQ(config->RootVersion, "v2_0_0");
    EXPECT_FALSE(config->UseAssetBundle);
    ASSERT_EQ(config->Groups.size(), 1u);
    const BundleGroup& group = config->Groups[0];
    EXPECT_EQ(group.GroupName, "Main");
    EXPECT_EQ(group.GroupIndex, 3);
    EXPECT_TRUE(group.UpdateWholeAB);
    // "Audio" has no flag and counts as outside the initial packet, while the stray 5 before it is
    // dropped without ending the list.
    EXPECT_EQ(group.GetInInitialPacketPaths(), (std::vector<std::string>{"config"}));
    EXPECT_EQ(group.GetBundlePaths(), (std::vector<std::string>{"Config", "Audio"}));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 4);  // VersionCode, UseAssetBundle, a state, a group
}

}  // namespace
