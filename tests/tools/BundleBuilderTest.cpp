/*
 * Runs the real content build on a small tree of files in a temporary folder and checks what it
 * leaves on disk. The base fixture writes a tree that builds, and a test adds or overwrites files
 * in it before calling BuildContent with the roots from Options. Good builds are judged by reading
 * back version files, zipped bundles and packaged settings under "out". The parameterised tests
 * each spoil one file, then expect an error that names the right file and no server folder. A
 * second fixture extends the first with tables and a list of children that window templates must
 * contain.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>

#include <nlohmann/json.hpp>

#include "ZipReader.h"
#include "tools/content_lib/ContentBuild.h"
#include "tools/content_lib/FileIO.h"
#include "tools/content_lib/VersionFile.h"

namespace fs = std::filesystem;

namespace {

// A tiny content tree: one picture folder, one template folder, settings with two groups.
class BuilderFixture : public ::testing::Test {
protected:
    // The folder name ends in a random number, so tests running at the same time do not share
    // files. A test may call Write again afterwards to replace a file, because the build starts
    // only when the test calls it.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("kids_builder_" + std::to_string(std::random_device{}()));
        Write("res/UI/Pic/Shap/circle.png", "png-circle");
        Write("res/UI/Pic/Shap/square.png", "png-square");
        // Names two pictures from one folder, the second in different letter case. Both must
        // resolve to ui/pic/shap.ab, so the lookup has to ignore case and the dependency may be
        // listed only once.
        Write("templates/UI/Remote/Prefabs/UIMain/UIMain.json",
              R"({"name": "UIMain", "components": [{"type": "Image", "sprite": "UI/Pic/Shap/circle"}],
                  "children": [{"name": "A", "components": [{"type": "Image", "sprites": ["ui/pic/shap/SQUARE"]}]}]})");
        Write("templates/Prefabs/UI/UIMsgBox.json", R"({"name": "UIMsgBox"})");
        Write("settings/ConfigurationController.json", R"({"ProjectModule": 0})");
        // These values shape the output paths the tests read: RootVersion gives the folder v3_1
        // and VersionCode gives Version.7.txt. The first group uses a pattern and goes into the
        // initial packet; the second names one folder and stays out of it. Tests index the groups
        // in this order.
        Write("settings/AssetConfigController.json",
              R"({"RootVersion": "v3_1", "VersionCode": "7", "Groups": [
            {"GroupName": "Main", "Version": "1", "UpdateWholeAB": false,
             "Paths": [{"Path": "UI/Remote/Prefabs/*", "InInitialPacket": true}]},
            {"GroupName": "Pics", "Version": "2", "UpdateWholeAB": true,
             "Paths": [{"Path": "UI/Pic/Shap", "InInitialPacket": false}]}]})");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. On a failed write
    // it marks the test as failed, but it leaves only this helper and not the calling test.
    void Write(const std::string& rel, const std::string& text) {
        std::string error;
        ASSERT_TRUE(content::WriteFileText(root_ / rel, text, error)) << error;
    }
    // Builds fresh options on each call, so a test can change its copy freely. The templates root
    // skips its top folder Prefabs, which is handed over separately as a built-in root; otherwise
    // UIMsgBox would also be treated as bundle content. The templates root must stay at index 1,
    // since WindowChildrenFixture::Options changes it by that index.
    content::ContentOptions Options() const {
        content::ContentOptions o;
        o.bundleRoots = {{root_ / "res", "", {}}, {root_ / "templates", "", {"Prefabs", "Resources"}}};
        o.builtinRoots = {{root_ / "templates" / "Prefabs", "Prefabs"}};
        o.settingsDir = root_ / "settings";
        o.outDir = root_ / "out";
        return o;
    }
    // Takes a path relative to "out". A file that can't be read comes back as an empty vector
    // instead of an error, so callers notice it only through a later parse or comparison.
    std::vector<std::uint8_t> Read(const std::string& rel) const {
        return content::ReadFileBytes(root_ / "out" / rel).value_or(std::vector<std::uint8_t>{});
    }

    fs::path root_;
};

TEST_F(BuilderFixture, TemplateSpritesBecomeDependencies) {
    std::vector<std::string> errors;
    // The text after << is evaluated only when the assertion fails, so front() is not called on
    // the empty list of a good build. It does rely on a failed build adding at least one error.
    ASSERT_TRUE(content::BuildContent(Options(), errors)) << errors.front();
    const auto text = Read("server/android/Version.7.txt");
    std::string error;
    auto doc = content::ParseVersionJson(std::string(text.begin(), text.end()), error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->version, "v3_1");
    // The sizes are asserted, not just expected, because the lines below index into these vectors.
    ASSERT_EQ(doc->groups.size(), 2u);
    ASSERT_EQ(doc->groups[0].bundles.size(), 1u);
    EXPECT_EQ(doc->groups[0].bundles[0].name, "ui/remote/prefabs/uimain.ab");
    // One entry for two sprites: circle from the window itself and SQUARE from its child "A". This
    // shows that nested children are searched as well and that repeated bundles are merged.
    EXPECT_EQ(doc->groups[0].bundles[0].dependencies, std::vector<std::string>{"ui/pic/shap.ab"});
    EXPECT_TRUE(doc->groups[1].updateWholeGroup);

    // A server bundle lies under the root version, at its lower-case bundle name. Its bundle.json
    // repeats that name and lists the assets by lower-case name without extension, so UIMain.json
    // becomes "uimain".
    const auto bundle = Read("server/android/v3_1/ui/remote/prefabs/uimain.ab");
    auto manifest = nlohmann::json::parse(ReadZipMember(bundle, "bundle.json").value());
    EXPECT_EQ(manifest["name"], "ui/remote/prefabs/uimain.ab");
    EXPECT_EQ(manifest["assets"]["uimain"]["type"], "template");
}

TEST_F(BuilderFixture, SceneFolderBecomesASceneBundleWithItsDependencies) {
    // The sprite sits on a child and not on the scene's root, so the dependency is found only if
    // the build walks down the scene tree as it does for windows.
    Write(
        "templates/Scenes/Garden/Garden.json",
        R"({"name": "Garden", "children": [{"name": "Pond", "components": [{"type": "Image", "sprite": "UI/Pic/Shap/circle"}]}]})");
    Write("settings/AssetConfigController.json", R"({"RootVersion": "v3_1", "VersionCode": "7", "Groups": [
        {"GroupName": "Main", "Version": "1", "UpdateWholeAB": false,
         "Paths": [{"Path": "UI/Remote/Prefabs/*", "InInitialPacket": true}, {"Path": "Scenes/*", "InInitialPacket": false}]},
        {"GroupName": "Pics", "Version": "2", "UpdateWholeAB": true,
         "Paths": [{"Path": "UI/Pic/Shap", "InInitialPacket": false}]}]})");
    std::vector<std::string> errors;
    ASSERT_TRUE(content::BuildContent(Options(), errors)) << errors.front();
    const auto bundle = Read("server/android/v3_1/scenes/garden.ab");
    auto manifest = nlohmann::json::parse(ReadZipMember(bundle, "bundle.json").value());
    EXPECT_EQ(manifest["name"], "scenes/garden.ab");
    EXPECT_EQ(manifest["assets"]["garden"]["type"], "template");
    const auto text = Read("server/android/Version.7.txt");
    std::string error;
    auto doc = content::ParseVersionJson(std::string(text.begin(), text.end()), error);
    ASSERT_TRUE(doc) << error;
    bool found = false;
    // Main now holds both the window and the scene, so the entry is looked up by name and the test
    // does not depend on their order. The flag makes a missing entry fail instead of passing with
    // no check run.
    for (const auto& bundleEntry : doc->groups[0].bundles)
        if (bundleEntry.name == "scenes/garden.ab") {
            found = true;
            EXPECT_EQ(bundleEntry.dependencies, std::vector<std::string>{"ui/pic/shap.ab"});
        }
    EXPECT_TRUE(found);
}

TEST_F(BuilderFixture, NewerVersionChangesOnlyTheBundlesItsRootsTouch) {
    // The next root holds only the changed picture. square.png still comes from the base roots, so
    // the newer set is the base tree with this file laid over it.
    Write("next/UI/Pic/Shap/circle.png", "png-circle-2");
    content::ContentOptions options = Options();
    options.nextRoots = {{root_ / "next", "", {}}};
    options.nextRootVersion = "v3_2";
    std::vector<std::string> errors;
    ASSERT_TRUE(content::BuildContent(options, errors)) << errors.front();
    // Reads a version file into its version and a map from bundle name to hash, across all groups.
    // A failed parse gives an empty version and an empty map, which the checks on newVersion and
    // the at() calls then turn into a failure.
    auto hashes = [this](const std::string& rel) {
        const auto text = Read(rel);
        std::string error;
        auto doc = content::ParseVersionJson(std::string(text.begin(), text.end()), error);
        std::map<std::string, std::string> byName;
        if (doc)
            for (const auto& group : doc->groups)
                for (const auto& bundle : group.bundles) byName[bundle.name] = bundle.hash;
        return std::pair{doc ? doc->version : std::string(), byName};
    };
    // One build writes both trees: "server" from the base roots and "server_next" with the next
    // roots added. Both files are called Version.7.txt because the version code comes from the
    // shared settings; only the root version inside differs.
    const auto [oldVersion, older] = hashes("server/android/Version.7.txt");
    const auto [newVersion, newer] = hashes("server_next/android/Version.7.txt");
    EXPECT_EQ(newVersion, "v3_2");
    ASSERT_EQ(older.size(), newer.size());
    EXPECT_NE(older.at("ui/pic/shap.ab"), newer.at("ui/pic/shap.ab"));
    // The window depends on the changed picture bundle, yet its own hash must stay the same. A
    // bundle's hash therefore must not take in the contents of its dependencies, or one new
    // picture would change each window that uses it.
    EXPECT_EQ(older.at("ui/remote/prefabs/uimain.ab"), newer.at("ui/remote/prefabs/uimain.ab"));
    EXPECT_FALSE(Read("server_next/android/v3_2/ui/pic/shap.ab").empty());

    // A new folder becomes a new bundle when a group takes it, and fails the build when none does.
    Write("next/UI/Remote/Prefabs/UINew/UINew.json", R"({"name": "UINew"})");
    // Emptied before each further build, so that front() can only show a message from that build.
    errors.clear();
    ASSERT_TRUE(content::BuildContent(options, errors)) << errors.front();
    EXPECT_EQ(hashes("server_next/android/Version.7.txt").second.count("ui/remote/prefabs/uinew.ab"), 1u);
    EXPECT_EQ(hashes("server/android/Version.7.txt").second.count("ui/remote/prefabs/uinew.ab"), 0u);
    Write("next/UI/Pic/Other/new.png", "png-new");
    errors.clear();
    EXPECT_FALSE(content::BuildContent(options, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("is in no group"), std::string::npos) << errors.front();
}

TEST_F(BuilderFixture, OnlyInitialPacketBundlesArePackaged) {
    std::vector<std::string> errors;
    ASSERT_TRUE(content::BuildContent(Options(), errors)) << errors.front();
    EXPECT_TRUE(fs::exists(root_ / "out/app/StreamingAssets/android/ui/remote/prefabs/uimain.ab"));
    EXPECT_FALSE(fs::exists(root_ / "out/app/StreamingAssets/android/ui/pic/shap.ab"));
    // No file in the fixture leads to this bundle, so the build has to supply it by itself.
    EXPECT_TRUE(fs::exists(root_ / "out/app/StreamingAssets/android/DynRes/dummyMaterial.ab"));
    // The built-in root templates/Prefabs carries the prefix "Prefabs", so its file
    // UI/UIMsgBox.json lands under Resources/Prefabs as a plain file and not in a bundle.
    EXPECT_TRUE(fs::exists(root_ / "out/app/Resources/Prefabs/UI/UIMsgBox.json"));
    const auto text = Read("app/Resources/versionfile/Version.txt");
    std::string error;
    auto packaged = content::ParseVersionJson(std::string(text.begin(), text.end()), error);
    ASSERT_TRUE(packaged) << error;
    EXPECT_EQ(packaged->groups[0].bundles.size(), 1u);
    // A group with nothing packaged keeps its place with an empty bundle list, so group indexes
    // match those of the server's version file.
    EXPECT_TRUE(packaged->groups[1].bundles.empty());
    // The settings the game reads name the real folders, not the patterns.
    const auto settings = Read("app/Resources/Settings/AssetConfigController.json");
    EXPECT_NE(std::string(settings.begin(), settings.end()).find("\"UI/Remote/Prefabs/UIMain\""),
              std::string::npos);
}

TEST_F(BuilderFixture, PackagedFolderShipsAServerBundleInThePackagedSetToo) {
    content::ContentOptions options = Options();
    // Written in different case from the folder UI/Pic/Shap to show that the match ignores case.
    // The settings keep this folder out of the initial packet, so this option alone brings it in.
    options.packagedFolders = {"ui/pic/SHAP"};
    std::vector<std::string> errors;
    ASSERT_TRUE(content::BuildContent(options, errors)) << errors.front();
    // The packaged copy must equal the server's byte for byte, so the hash in either version file
    // describes both.
    EXPECT_EQ(Read("app/StreamingAssets/android/ui/pic/shap.ab"), Read("server/android/v3_1/ui/pic/shap.ab"));
    const auto text = Read("app/Resources/versionfile/Version.txt");
    std::string error;
    auto packaged = content::ParseVersionJson(std::string(text.begin(), text.end()), error);
    ASSERT_TRUE(packaged) << error;
    ASSERT_EQ(packaged->groups[1].bundles.size(), 1u);
    EXPECT_EQ(packaged->groups[1].bundles[0].name, "ui/pic/shap.ab");
    // The loading window copies what the settings call the initial packet.
    const auto settings = nlohmann::json::parse(Read("app/Resources/Settings/AssetConfigController.json"));
    // The input settings say false here. The build has to write true into the packaged copy to
    // agree with the bundles it really ships.
    EXPECT_EQ(settings["Groups"][1]["Paths"][0]["InInitialPacket"], true);
    const auto pathFile = nlohmann::json::parse(Read("app/StreamingAssets/android/pathfileother.json"));
    EXPECT_NE(std::find(pathFile["Bundles"].begin(), pathFile["Bundles"].end(), "ui/pic/shap.ab"),
              pathFile["Bundles"].end());
}

// One spoiled file per case. The file is written over the good tree, so the rest of the content
// stays valid and the error can come only from this change.
struct BadContent {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;  // part of the error message
};
// GoogleTest finds this overload through the parameter's namespace, so it must stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadContent& c, std::ostream* os) { *os << c.what << " (" << c.file << ")"; }

// The fixture base brings the content tree and the parameter interface brings GetParam(). Only one
// of the two derives from ::testing::Test.
class BadContentTest : public BuilderFixture, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadContentTest, FailsNamingTheFileAndWritesNothing) {
    Write(GetParam().file, GetParam().text);
    std::vector<std::string> errors;
    EXPECT_FALSE(content::BuildContent(Options(), errors));
    ASSERT_FALSE(errors.empty());
    std::string all;
    // All messages are joined because the one that matters need not be the first.
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find(fs::path(GetParam().file).filename().string()), std::string::npos) << all;
    EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
    // The error must come up before any server output is written, so a failed build leaves no
    // half-made set behind.
    EXPECT_FALSE(fs::exists(root_ / "out" / "server"));
}

INSTANTIATE_TEST_SUITE_P(
    Builder, BadContentTest,
    ::testing::Values(
        BadContent{
            "MissingSprite", "templates/UI/Remote/Prefabs/UIBad/UIBad.json",
            R"({"name": "UIBad", "components": [{"type": "Image", "sprite": "UI/Pic/Shap/triangle"}]})",
            "UI/Pic/Shap/triangle"},
        BadContent{
            "SpriteInMissingBundle", "templates/UI/Remote/Prefabs/UIBad/UIBad.json",
            R"({"name": "UIBad", "children": [{"name": "x", "components": [{"sprites": ["Nowhere/x"]}]}]})",
            "nowhere.ab"},
        BadContent{"MalformedTemplate", "templates/UI/Remote/Prefabs/UIBad/UIBad.json", R"({"name": )",
                   "not a well-formed template"},
        BadContent{"DuplicateAsset", "res/UI/Pic/Shap/Circle.wav", "wav", "two assets named \"circle\""},
        BadContent{"DuplicateBundle", "res/ui/pic/shap/star.png", "png",
                   "both make the bundle ui/pic/shap.ab"},
        BadContent{"BuiltinTemplateSpriteMissing", "templates/Prefabs/UI/UITip.json",
                   R"({"name": "UITip", "components": [{"sprite": "ui_bg_black"}]})",
                   "not a built-in resource"},
        BadContent{
            "GroupNamesMissingFolder", "settings/AssetConfigController.json",
            R"({"Groups": [{"GroupName": "G", "Paths": [{"Path": "UI/Pic/Shap"}, {"Path": "UI/Remote/Prefabs/UIMain"},
                       {"Path": "UI/Nothing"}]}]})",
            "UI/Nothing"},
        BadContent{"BundleInNoGroup", "settings/AssetConfigController.json",
                   R"({"Groups": [{"GroupName": "G", "Paths": [{"Path": "UI/Pic/Shap"}]}]})",
                   "is in no group"}),
    [](const auto& info) { return std::string(info.param.what); });

// Three activity windows and a built-in one, two small tables and the list of children they need.
class WindowChildrenFixture : public BuilderFixture {
protected:
    // The base SetUp has to run first, because it creates root_ and the files that are replaced or
    // added to here.
    void SetUp() override {
        BuilderFixture::SetUp();
        Write("settings/AssetConfigController.json", R"({"Groups": [{"GroupName": "Main", "Paths": [
            {"Path": "UI/*", "InInitialPacket": true}, {"Path": "Config", "InInitialPacket": true}]}]})");
        Write("tables/TableAnimalShap.xml", R"(<root><row id="1" Element="dog" Shap="dog_shadow" />
            <row id="2" Element="cat" Shap="cat_shadow" /></root>)");
        Write(
            "tables/TableFarmOrWild.xml",
            R"(<root><row id="1" Res2D="cow" Kind="Farm" /><row id="2" Res2D="lion" Kind="Wild" /></root>)");
        // Fixed paths stand under "windows"; "fromTables" makes one path per table row by filling
        // the braces from the row's attributes. Row 2 of TableAnimalShap turns AnimalSeatUp/{Shap}
        // into AnimalSeatUp/cat_shadow. UIFarmOrWild appears in both parts and must satisfy both.
        Write("templates/required_children.json", R"({
            "windows": {"UIDuck": ["Prefabs/Shap/ShapSprite/Seat"], "UIFarmOrWild": ["Farm", "Wild"],
                        "UIWaiting": ["image"]},
            "fromTables": [{"window": "UIAnimalShap", "table": "TableAnimalShap", "child": "AnimalSeatUp/{Shap}"},
                           {"window": "UIFarmOrWild", "table": "TableFarmOrWild", "child": "{Kind}/{Res2D}"}]})");
        Write("templates/UI/Remote/Prefabs/UIAnimalShap/UIAnimalShap.json",
              R"({"name": "UIAnimalShap", "children": [{"name": "AnimalSeatUp",
                  "children": [{"name": "dog_shadow"}, {"name": "cat_shadow"}]}]})");
        Write("templates/UI/Remote/Prefabs/UIDuck/UIDuck.json",
              R"({"name": "UIDuck", "children": [{"name": "Prefabs", "children": [{"name": "Shap",
                  "children": [{"name": "ShapSprite", "children": [{"name": "Seat"}]}]}]}]})");
        Write("templates/UI/Remote/Prefabs/UIFarmOrWild/UIFarmOrWild.json",
              R"({"name": "UIFarmOrWild", "children": [{"name": "Farm", "children": [{"name": "cow"}]},
                  {"name": "Wild", "children": [{"name": "lion"}]}]})");
        Write("templates/Prefabs/UI/UIWaiting.json",
              R"({"name": "UIWaiting", "children": [{"name": "image"}]})");
    }
    // Hides the base version and does not override it, as Options is not virtual. Tests get this
    // one because their class derives from this fixture.
    content::ContentOptions Options() const {
        content::ContentOptions o = BuilderFixture::Options();
        o.bundleRoots.push_back({root_ / "tables", "Config", {}});
        // The list of required children lies at the top of the templates root, so it must be
        // skipped there or the build would take it for content.
        o.bundleRoots[1].skipTop.push_back("required_children.json");
        o.requiredChildren = root_ / "templates" / "required_children.json";
        return o;
    }
};

TEST_F(WindowChildrenFixture, WindowsWithEveryRequiredChildBuild) {
    std::vector<std::string> errors;
    EXPECT_TRUE(content::BuildContent(Options(), errors)) << errors.front();
}

// "file" and "named" are separate because the fault may show up elsewhere: a changed table row can
// make the error name the window template that lacks the child.
struct MissingChild {
    const char* what;
    const char* file;  // written over the fixture's file
    const char* text;
    const char* named;     // the file the error must name
    const char* expected;  // part of the error message
};
void PrintTo(const MissingChild& c, std::ostream* os) { *os << c.what << " (" << c.file << ")"; }

class MissingChildTest : public WindowChildrenFixture, public ::testing::WithParamInterface<MissingChild> {};

TEST_P(MissingChildTest, FailsNamingTheFileAndTheChild) {
    Write(GetParam().file, GetParam().text);
    std::vector<std::string> errors;
    EXPECT_FALSE(content::BuildContent(Options(), errors));
    // No check for an empty list is needed: with no errors the joined text is empty and both
    // searches below fail.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find(GetParam().named), std::string::npos) << all;
    EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
    EXPECT_FALSE(fs::exists(root_ / "out" / "server"));
}

// Children are matched by full path and exact case. A lion under Farm does not satisfy Wild/lion,
// and a row with Kind "farm" asks for farm/cow although Farm/cow exists. Errors for table paths
// also give the row, so cat_shadow is reported for TableAnimalShap row 2. The later cases spoil
// the table or the list itself, and then that file is the one named.
INSTANTIATE_TEST_SUITE_P(
    Builder, MissingChildTest,
    ::testing::Values(
        MissingChild{"SilhouetteOfATableRow", "templates/UI/Remote/Prefabs/UIAnimalShap/UIAnimalShap.json",
                     R"({"name": "UIAnimalShap", "children": [{"name": "AnimalSeatUp",
                         "children": [{"name": "dog_shadow"}, {"name": "cat"}]}]})",
                     "UIAnimalShap.json", "\"AnimalSeatUp/cat_shadow\" (for TableAnimalShap row 2)"},
        MissingChild{"LandingPoint", "templates/UI/Remote/Prefabs/UIDuck/UIDuck.json",
                     R"({"name": "UIDuck", "children": [{"name": "Prefabs", "children": [{"name": "Shap",
                         "children": [{"name": "ShapSprite"}]}]}]})",
                     "UIDuck.json", "lacks the child \"Prefabs/Shap/ShapSprite/Seat\""},
        // Find walks direct children only, so a deeper Seat is not the landing point.
        MissingChild{"LandingPointOneLevelTooDeep", "templates/UI/Remote/Prefabs/UIDuck/UIDuck.json",
                     R"({"name": "UIDuck", "children": [{"name": "Prefabs", "children": [{"name": "Shap",
                         "children": [{"name": "ShapSprite", "children": [{"name": "Frame",
                         "children": [{"name": "Seat"}]}]}]}]}]})",
                     "UIDuck.json", "lacks the child \"Prefabs/Shap/ShapSprite/Seat\""},
        MissingChild{"AreaChild", "templates/UI/Remote/Prefabs/UIFarmOrWild/UIFarmOrWild.json",
                     R"({"name": "UIFarmOrWild", "children": [{"name": "Farm", "children": [{"name": "cow"}]},
                         {"name": "Wild"}]})",
                     "UIFarmOrWild.json", "\"Wild/lion\" (for TableFarmOrWild row 2)"},
        MissingChild{"AreaChildUnderTheOtherArea",
                     "templates/UI/Remote/Prefabs/UIFarmOrWild/UIFarmOrWild.json",
                     R"({"name": "UIFarmOrWild", "children": [{"name": "Farm",
                         "children": [{"name": "cow"}, {"name": "lion"}]}, {"name": "Wild"}]})",
                     "UIFarmOrWild.json", "\"Wild/lion\""},
        // The game compares the kind with the area names letter for letter.
        MissingChild{
            "RowKindOfNoArea", "tables/TableFarmOrWild.xml",
            R"(<root><row id="1" Res2D="cow" Kind="farm" /><row id="2" Res2D="lion" Kind="Wild" /></root>)",
            "UIFarmOrWild.json", "\"farm/cow\" (for TableFarmOrWild row 1)"},
        MissingChild{"BuiltInWindowChild", "templates/Prefabs/UI/UIWaiting.json", R"({"name": "UIWaiting"})",
                     "UIWaiting.json", "lacks the child \"image\""},
        MissingChild{
            "RowWithoutTheAttribute", "tables/TableAnimalShap.xml",
            R"(<root><row id="1" Element="dog" Shap="dog_shadow" /><row id="2" Element="cat" /></root>)",
            "TableAnimalShap.xml", "TableAnimalShap row 2: the attribute Shap is missing"},
        MissingChild{"ListedWindowWithoutTemplate", "templates/required_children.json",
                     R"({"windows": {"UIGhost": ["BtnGo"]}})", "required_children.json",
                     "UIGhost has no template"},
        MissingChild{"ListNamesAnUnknownTable", "templates/required_children.json",
                     R"({"fromTables": [{"window": "UIDuck", "table": "TableNope", "child": "{Shap}"}]})",
                     "required_children.json", "the table TableNope"},
        MissingChild{"MalformedList", "templates/required_children.json", R"({"windows": )",
                     "required_children.json", "not a JSON object"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
