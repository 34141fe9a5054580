// A complete data folder (what a first run that accepted the consent leaves) with one file
// damaged, then a normal start on the real built content: every case must end on a playable
// game, the damage repaired, or with a message box, never on a blank or stuck screen.
#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BuiltGame.h"
#include "core/GameManager.h"
#include "engine/core/Prefs.h"
#include "resources/InstalledBundles.h"
#include "resources/ResourcesManager.h"
#include "shell/UIMsgProtectionController.h"
#include "ui/UIManager.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace {

// The ways to spoil a file that Inflict carries out. They differ in what is left at the path: no
// bytes, the first half, the full length with changed bytes, or a folder under the file's name.
enum class Damage { Empty, CutInHalf, Garbled, Folder };

struct DamageCase {
    const char* file;  // in the download folder, or "prefs.json" in the data folder
    Damage damage;
};

const char* NameOf(Damage damage);

// GoogleTest finds this through the type's namespace, so it has to stay next to DamageCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.file << " " << NameOf(c.damage);
}

const char* NameOf(Damage damage) {
    switch (damage) {
        case Damage::Empty:
            return "Empty";
        case Damage::CutInHalf:
            return "CutInHalf";
        case Damage::Garbled:
            return "Garbled";
        case Damage::Folder:
            return "Folder";
    }
    return "";
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so two missing files compare equal.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file must already be there, since taking the size of a missing one throws; that is why the
// data folder is installed first.
void Inflict(const fs::path& file, Damage damage) {
    switch (damage) {
        case Damage::Empty:
            std::ofstream(file, std::ios::binary | std::ios::trunc).flush();
            break;
        case Damage::CutInHalf:
            // The division rounds down, so 1001 bytes become the first 500.
            fs::resize_file(file, fs::file_size(file) / 2);
            break;
        case Damage::Garbled: {
            // Same size, a stretch in the middle turned over, as a bad flash cell would.
            std::string bytes = ReadFile(file);
            // Starts a third of the way in and turns at most 64 bytes: 100 to 163 of a 300-byte
            // file, but only 10 to 29 of a 30-byte one, where min stops at the end. The unchanged
            // length means that a check of the size alone would not notice.
            const std::size_t from = bytes.size() / 3;
            for (std::size_t i = from; i < std::min(bytes.size(), from + 64); ++i)
                bytes[i] = static_cast<char>(~bytes[i]);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
            break;
        }
        case Damage::Folder:
            // The file goes first because a folder cannot be created over it. The folder inside
            // keeps the new one from being empty, so a plain remove, or a rename of a file onto
            // it, fails.
            fs::remove(file);
            fs::create_directories(file / "in-the-way");
            break;
    }
}

// Every bundle the packaged version file lists.
std::vector<std::string> ListedBundles() {
    const std::string text = ReadFile(builtgame::AppDir() / "Resources" / "versionfile" / "Version.txt");
    std::vector<std::string> keys;
    const nlohmann::json file = nlohmann::json::parse(text);  // kept: items() borrows it
    // The groups are flattened into one list. A key is the bundle's path relative to the download
    // folder, and also to the packaged one, so callers can join it to either.
    for (const auto& [group, item] : file["ResGroups"].items())
        for (const auto& [key, entry] : item["AssetBundles"].items()) keys.push_back(key);
    return keys;
}

// Shared by the parameterised test and by one plain test. GetParam() has a value only in the
// former, so the helpers take the file as an argument or do without it.
class DamageTest : public ::testing::TestWithParam<DamageCase> {
protected:
    DamageTest() {
        builtgame::UseBuiltContent(host_);
        builtgame::AddWindowParent();
    }

    fs::path Prefs() const { return host_.dataDir() / "prefs.json"; }
    fs::path PathOf(const std::string& file) const {
        return file == "prefs.json" ? Prefs() : builtgame::DownloadDir() / file;
    }
    // Has to run before Inflict, which needs files to spoil. The consent is stored as given, so an
    // undamaged start goes on to UIMain. The ASSERT leaves only this helper on failure, not the
    // test that called it.
    void InstallCompleteDataFolder() {
        builtgame::InstallPackagedBundles();
        ASSERT_TRUE(VersionManager::Instance().SaveInitialVersionFileToDownloadPath());
        engine::Prefs::SetInt(UIMsgProtectionController::kPrivacyKey, 1);
    }
    // Null until the GameManager module is registered, which the tests take as the end of the
    // loading.
    GameManager* Games() const {
        return GameHost::Instance().GetGameInterface<GameManager>();
    }
    bool BoxShown() const {
        const auto names = UIManager::Instance().WindowNames();
        return std::find(names.begin(), names.end(), "UIMsgBox") != names.end();
    }

    engine::testing::Host host_;
};

TEST_P(DamageTest, ANormalStartEndsPlayableOrWithAMessageBox) {
    InstallCompleteDataFolder();
    Inflict(PathOf(GetParam().file), GetParam().damage);
    engine::Prefs::Open(Prefs().string());  // as a new start reads it

    engine::GameObject::Create("GameDriver")->AddComponent<GameDriver>();
    // The two waits are separate so that a loading that never ends and a screen that stays blank
    // fail with different messages.
    ASSERT_TRUE(builtgame::RunUntil(host_, [this] { return Games() != nullptr; })) << "the loading is stuck";
    ASSERT_TRUE(builtgame::RunUntil(
        host_, [] { return !UIManager::Instance().WindowNames().empty(); }, 120))
        << "nothing is shown";
    const auto windows = UIManager::Instance().WindowNames();
    EXPECT_TRUE(windows.front() == "UIMain" || windows.front() == "UIMsgProtection") << windows.front();

    // Playable: every bundle loads, and is the packaged one again.
    const std::vector<std::string> bundles = ListedBundles();
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_GT(bundles.size(), 10u);
    for (const std::string& key : bundles) {
        std::vector<std::string> loaded;
        // A message box is let through as an answer for the single bundle, but the check after the
        // loop then fails, so these lines mainly tell which key was involved.
        EXPECT_TRUE(ResourcesManager::Instance().LoadBundle(key, loaded, 0) || BoxShown()) << key;
        // With the comparison inside EXPECT_TRUE a mismatch prints the key only, where EXPECT_EQ
        // would print the contents of both bundles.
        EXPECT_TRUE(ReadFile(builtgame::DownloadDir() / key) == ReadFile(builtgame::PackagedDir() / key) ||
                    BoxShown())
            << key;
    }
    EXPECT_FALSE(BoxShown()) << "every file here has a good packaged copy to repair it from";
    EXPECT_EQ(ReadFile(PathOf("pathfileother.json")),
              ReadFile(builtgame::PackagedDir() / "pathfileother.json"));

    if (std::string(GetParam().file) == "prefs.json") {
        // The consent is asked again; what the file held is kept aside or left where it was.
        EXPECT_EQ(windows.front(), "UIMsgProtection");
        // Already true for the Folder case when the folder still stands at the path. In the other
        // cases an entry ending in .bad must be found beside it.
        bool kept = fs::is_directory(Prefs());
        for (const auto& entry : fs::directory_iterator(host_.dataDir()))
            kept = kept || entry.path().filename().string().ends_with(".bad");
        EXPECT_TRUE(kept);
    } else {
        EXPECT_EQ(windows.front(), "UIMain");
    }
}

TEST_F(DamageTest, ABundleWithNoGoodCopyIsMarkedForTheUpdateAndToldOnce) {
    InstallCompleteDataFolder();
    builtgame::InjectMessageBoxStandIn();
    // As after an update the packaged folder does not have: neither copy matches the entry.
    const fs::path versionFile = builtgame::DownloadDir() / "Version.txt";
    // The ordered form keeps the keys in the order they were read, so writing the file back does
    // not shuffle its entries.
    auto saved = nlohmann::ordered_json::parse(ReadFile(versionFile));
    saved["ResGroups"]["Main"]["AssetBundles"]["config.ab"]["Crc"] = 12345;
    std::ofstream(versionFile, std::ios::trunc) << saved.dump();

    engine::GameObject::Create("GameDriver")->AddComponent<GameDriver>();
    ASSERT_TRUE(builtgame::RunUntil(host_, [this] { return BoxShown(); }));
    // Reads the bundle again while the box is up. With the three frames that follow, this shows
    // that a repeated failure opens no second box.
    EXPECT_FALSE(InstalledBundles::ReadChecked("config.ab").has_value());
    host_.Step(3);
    const auto names = UIManager::Instance().WindowNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "UIMsgBox"), 1);
    const auto marked = nlohmann::ordered_json::parse(ReadFile(versionFile));
    // The mark goes into the HashString of the bad bundle alone. The entry of audio.ab is compared
    // with what was written above to show that its neighbours are left as they were.
    EXPECT_EQ(marked["ResGroups"]["Main"]["AssetBundles"]["config.ab"]["HashString"], "");
    EXPECT_EQ(marked["ResGroups"]["Main"]["AssetBundles"]["audio.ab"]["HashString"],
              saved["ResGroups"]["Main"]["AssetBundles"]["audio.ab"]["HashString"]);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "no good copy of config.ab"), 1);
}

// Ten files times four kinds of damage give 40 cases. The names are string literals, so the
// pointers kept in the cases stay valid for the whole run.
std::vector<DamageCase> AllCases() {
    std::vector<DamageCase> cases;
    for (const char* file : {"prefs.json", "Version.txt", "pathfileother.json", "config.ab", "audio.ab",
                             "audio/voice.ab", "ui/common.ab", "ui/pic/uistudy.ab",
                             "ui/remote/prefabs/uimain.ab", "ui/remote/prefabs/uimsgbox.ab"})
        for (Damage damage : {Damage::Empty, Damage::CutInHalf, Damage::Garbled, Damage::Folder})
            cases.push_back({file, damage});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachFileEachDamage, DamageTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             // GoogleTest allows only letters, digits and underscores here, so
                             // ui/common.ab with Garbled becomes ui_common_ab_Garbled. Two files
                             // that differ only in punctuation would get the same name, which it
                             // rejects.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_" + NameOf(info.param.damage);
                         });

}  // namespace
