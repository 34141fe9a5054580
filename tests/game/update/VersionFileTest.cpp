/*
 * Pins down the text form of a version file: what ToJson writes, what Parse accepts, and what each
 * does at the edges. Most tests start from TwoGroups and its expected text kTwoGroupsJson, which
 * must be changed together. The rest feed Parse hand-written text or check duplicate names and
 * failed lookups by the messages they log. The last test applies the same round trip to the
 * version file of the real content build and is skipped when that is missing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "update/VersionInfo.h"

namespace {

// The entries cover the edges of the format: an empty dependency list, a filled one and none at
// all, and checksums from 0 up to 4294967295, the largest 32-bit value.
VersionInfo TwoGroups() {
    VersionInfo file;
    file.Version = "v1_0_0";
    VersionItemInfo main;
    main.Version = "1";
    main.Add("config.ab", {"config.ab", std::vector<std::string>{}, "aa11", 4294967295u});
    main.Add(
        "ui/remote/prefabs/uimain.ab",
        {"ui/remote/prefabs/uimain.ab", std::vector<std::string>{"ui/common.ab", "audio.ab"}, "bb22", 7});
    VersionItemInfo study;
    study.Version = "2";
    study.UpdateWholeGroup = true;
    // No list at all is written as null, unlike the empty list of config.ab, which is written as
    // [].
    study.Add("ui/pic/uistudy.ab", {"ui/pic/uistudy.ab", std::nullopt, "cc33", 0});
    file.Add("Main", main);
    file.Add("Study", study);
    return file;
}

// Compared byte for byte, so the order of the members counts: in a group the bundles come before
// its version and flag.
const char* kTwoGroupsJson =
    R"({"Version":"v1_0_0","ResGroups":{"Main":{"AssetBundles":{"config.ab":{"AssetBundleName":"config.ab",)"
    R"("DependenciesBundleNames":[],"HashString":"aa11","Crc":4294967295},"ui/remote/prefabs/uimain.ab":)"
    R"({"AssetBundleName":"ui/remote/prefabs/uimain.ab","DependenciesBundleNames":["ui/common.ab","audio.ab"],)"
    R"("HashString":"bb22","Crc":7}},"Version":"1","UpdateWholeGroup":false},"Study":{"AssetBundles":)"
    R"({"ui/pic/uistudy.ab":{"AssetBundleName":"ui/pic/uistudy.ab","DependenciesBundleNames":null,)"
    R"("HashString":"cc33","Crc":0}},"Version":"2","UpdateWholeGroup":true}}})";

TEST(VersionFileTest, WritesTheCompactFormByteForByte) {
    EXPECT_EQ(TwoGroups().ToJson(), kTwoGroupsJson);
}

TEST(VersionFileTest, ReadsBackWhatItWrote) {
    auto back = VersionInfo::Parse(kTwoGroupsJson, "test");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), kTwoGroupsJson);
    EXPECT_EQ(back->GetAssetBundlesByKey("Main"),
              (std::vector<std::string>{"config.ab", "ui/remote/prefabs/uimain.ab"}));
    // null has to come back as "no list" and not as an empty one, or writing the file again would
    // change its bytes.
    EXPECT_FALSE(
        back->ResGroups.Find("Study")->AssetBundles.Find("ui/pic/uistudy.ab")->DependenciesBundleNames);
}

TEST(VersionFileTest, ReadingIgnoresOrderWhiteSpaceAndUnknownMembers) {
    auto file = VersionInfo::Parse(R"({ "Extra": 1, "ResGroups": { "G": { "UpdateWholeGroup": true,
        "AssetBundles": { "a.ab": { "Crc": 5, "Unknown": [1], "HashString": "h" } } } },
        "Version": "v9" })",
                                   "test");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Version, "v9");
    const AssetBundleInfo* a = file->ResGroups.Find("G")->AssetBundles.Find("a.ab");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Crc, 5u);
    EXPECT_EQ(a->HashString, "h");
    // A missing member is no error: it keeps its default, here an empty name, and the same goes
    // for the group's version below.
    EXPECT_EQ(a->AssetBundleName, "");
    EXPECT_TRUE(file->ResGroups.Find("G")->UpdateWholeGroup);
    EXPECT_EQ(file->ResGroups.Find("G")->Version, "");
}

// Wrong types fail at each level of the file, and so do checksums outside 32 bits: -1 is just
// below the range and 4294967296 just above it.
TEST(VersionFileTest, MalformedFilesParseToNothingWithAnError) {
    const char* cases[] = {
        "",
        "not json",
        "[1,2]",
        R"({"Version": 3})",
        R"({"ResGroups": []})",
        R"({"ResGroups": {"G": {"AssetBundles": {"a.ab": {"Crc": -1}}}}})",
        R"({"ResGroups": {"G": {"AssetBundles": {"a.ab": {"Crc": 4294967296}}}}})",
        R"({"ResGroups": {"G": {"AssetBundles": {"a.ab": {"DependenciesBundleNames": [1]}}}}})",
    };
    for (const char* text : cases) {
        // A new capture for each case, so exactly one error is demanded of each and not of the
        // table as a whole. The name given to Parse must appear in the message.
        engine::LogCapture logs;
        EXPECT_FALSE(VersionInfo::Parse(text, "Version.txt")) << text;
        EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Version.txt"), 1) << text;
    }
}

TEST(VersionFileTest, DuplicateNamesKeepTheFirstEntry) {
    engine::LogCapture logs;
    VersionInfo file = TwoGroups();
    // The empty group is refused, so the Find on the next line still returns the original Main,
    // where config.ab is in turn a duplicate.
    file.Add("Main", VersionItemInfo{});
    file.ResGroups.Find("Main")->Add("config.ab", {"other", std::nullopt, "zz", 1});
    EXPECT_EQ(file.ToJson(), kTwoGroupsJson);
    EXPECT_TRUE(logs.Contains("资源组重名:Main"));
    EXPECT_TRUE(logs.Contains("AssetBundle重名:config.ab"));
}

TEST(VersionFileTest, HashLookupLogsWhichPartIsMissing) {
    engine::LogCapture logs;
    const VersionInfo file = TwoGroups();
    EXPECT_EQ(file.GetAssetBundleHash("Main", "config.ab"), "aa11");
    EXPECT_EQ(file.GetAssetBundleHash("Nope", "config.ab"), "");
    EXPECT_EQ(file.GetAssetBundleHash("Main", "nope.ab"), "");
    // A missing group and a missing bundle give the same empty result, so only the two different
    // messages tell them apart.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "GetAssetBundleHash error:Nope->config.ab"), 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "GetAssetBundleHash error2:Main->nope.ab"), 1);
    EXPECT_EQ(file.GetAssetBundleByKeyAndName("Main", ""), "");
}

}  // namespace

namespace {

TEST(VersionFileTest, PackagedFileOfTheContentBuildRoundTripsUnchanged) {
    std::ifstream in(KIDS_APP_DIR "/Resources/versionfile/Version.txt", std::ios::binary);
    if (!in) GTEST_SKIP() << "the content is not built";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto file = VersionInfo::Parse(text, "versionfile/Version");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->ResGroups.empty());
    // The packaged file must already be in the exact form ToJson writes, without a closing line
    // feed, unlike the copy the manager saves.
    EXPECT_EQ(file->ToJson(), text);
}

}  // namespace
