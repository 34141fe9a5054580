// Checks on the content the build made (<build>/app, <build>/server): every reference resolves,
// the version files agree with the files, and building again gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <stb_image.h>

#include "ZipReader.h"
#include "tools/content_lib/ContentBuild.h"
#include "tools/content_lib/ContentScan.h"
#include "tools/content_lib/Digest.h"
#include "tools/content_lib/FileIO.h"
#include "tools/content_lib/Pcm.h"
#include "tools/content_lib/RequiredChildren.h"
#include "tools/content_lib/SpriteRefs.h"
#include "tools/content_lib/VersionFile.h"

namespace fs = std::filesystem;

namespace {

// Reads the finished build output and holds it against the tables, templates and settings it came
// from. Bundles are opened as zip archives: AssetsOf turns a bundle's bundle.json into a map of
// names and types, HasAsset resolves a resource path through that map, and TableRows reads the XML
// tables packed in config.ab. BuiltClips decodes the sounds for the loudness and loop tests. The
// two tests that repeat a build step write to a temporary folder and compare bytes with these
// paths, so the content has to be built before the tests run.
const fs::path kBuild = KIDS_BUILD_DIR;
const fs::path kServer = kBuild / "server" / "android";
const fs::path kPackaged = kBuild / "app" / "StreamingAssets" / "android";
const fs::path kResources = kBuild / "app" / "Resources";

// A file that can't be read gives the same empty result as an empty one, so a caller that needs
// the file has to check for emptiness itself.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) { return content::ReadFileBytes(p).value_or(std::vector<std::uint8_t>{}); }
std::string ReadText(const fs::path& p) {
    auto b = ReadBytes(p);
    return {b.begin(), b.end()};
}

// A document that doesn't parse records a failure here and comes back empty, so the loops of the
// callers run over nothing while the test still fails.
content::VersionDoc ServerVersion() {
    std::string error;
    auto doc = content::ParseVersionJson(ReadText(kServer / "Version.1.txt"), error);
    EXPECT_TRUE(doc) << error;
    return doc.value_or(content::VersionDoc{});
}

// Asset name -> type of one bundle of the server folder.
std::map<std::string, std::string> AssetsOf(const std::string& bundle) {
    std::map<std::string, std::string> out;
    auto manifest = ReadZipMember(ReadBytes(kServer / "v1_0_0" / bundle), "bundle.json");
    // A bundle without a manifest gives an empty map and no failure of its own; a later lookup in
    // the map then finds nothing.
    if (!manifest) return out;
    auto doc = nlohmann::json::parse(*manifest);
    for (auto& [name, asset] : doc["assets"].items()) out[name] = asset["type"];
    return out;
}

// The folder part of the path names the bundle and the last part the asset, both in lower case:
// "UI/Pic/UIDuck/Egg" is looked up as "egg" in ui/pic/uiduck.ab. The type must match too, so a
// sound of that name doesn't pass for a sprite. The bundle is read again on each call.
bool HasAsset(const std::string& resourcePath, const std::string& type) {
    const std::string key = content::ToLower(resourcePath);
    const auto slash = key.rfind('/');
    auto assets = AssetsOf(key.substr(0, slash) + ".ab");
    auto it = assets.find(key.substr(slash + 1));
    return it != assets.end() && it->second == type;
}

std::vector<std::map<std::string, std::string>> TableRows(const std::string& table) {
    std::vector<std::map<std::string, std::string>> rows;
    auto text = ReadZipMember(ReadBytes(kServer / "v1_0_0" / "config.ab"), table + ".xml");
    EXPECT_TRUE(text) << table;
    // The failure is already recorded, so callers may loop over the empty result.
    if (!text) return rows;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text->c_str())) << table;
    // Each child of root is a row, whatever its element name. Values stay text, and callers fetch
    // them with at(), which throws on a missing attribute and so fails the test instead of
    // yielding an empty name.
    for (pugi::xml_node row : doc.child("root").children()) {
        std::map<std::string, std::string> attrs;
        for (pugi::xml_attribute a : row.attributes()) attrs[a.name()] = a.value();
        rows.push_back(attrs);
    }
    return rows;
}

// Compares the version file and the folder in both directions: each listed bundle must exist with
// matching digests, and a file in the folder that isn't listed fails as well.
TEST(BuiltContent, VersionFileListsEveryServerBundleWithItsDigests) {
    auto doc = ServerVersion();
    EXPECT_EQ(doc.version, "v1_0_0");
    std::set<std::string> listed;
    for (const auto& group : doc.groups)
        for (const auto& b : group.bundles) {
            // The set spans all groups, so a bundle may not appear in two of them either.
            EXPECT_TRUE(listed.insert(b.name).second) << b.name << " listed twice";
            const auto bytes = ReadBytes(kServer / "v1_0_0" / b.name);
            // Stops at a missing bundle, since digests of no bytes would only add misleading
            // failures.
            ASSERT_FALSE(bytes.empty()) << b.name;
            EXPECT_EQ(b.hash, content::Md5Hex(bytes)) << b.name;
            EXPECT_EQ(b.crc, content::Crc32(bytes)) << b.name;
            // A missing manifest is read as an empty object, whose name "" differs from the
            // bundle's and fails the comparison instead of throwing.
            auto manifest = nlohmann::json::parse(ReadZipMember(bytes, "bundle.json").value_or("{}"));
            EXPECT_EQ(manifest.value("name", ""), b.name);
        }
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(kServer / "v1_0_0"))
        if (e.is_regular_file()) files.insert(fs::relative(e.path(), kServer / "v1_0_0").generic_string());
    EXPECT_EQ(files, listed);
    // Parsing and writing again must reproduce the file exactly, so a member the parser dropped or
    // the writer formats differently shows up here.
    EXPECT_EQ(content::WriteVersionJson(doc), ReadText(kServer / "Version.1.txt"));
}

// Derives the expected bundles from the settings and the actual ones from the packaged version
// file, then requires the two sets to be equal: a bundle too many fails like one too few.
TEST(BuiltContent, PackagedFolderHoldsTheInitialPacketOfTheSettings) {
    std::string error;
    auto packaged = content::ParseVersionJson(ReadText(kResources / "versionfile" / "Version.txt"), error);
    ASSERT_TRUE(packaged) << error;
    auto settings = nlohmann::json::parse(ReadText(kResources / "Settings" / "AssetConfigController.json"));
    std::set<std::string> initial, shipped;
    for (const auto& group : settings["Groups"])
        for (const auto& state : group["Paths"])
            if (state["InInitialPacket"]) initial.insert(content::ToLower(state["Path"].get<std::string>()) + ".ab");
    for (const auto& group : packaged->groups)
        for (const auto& b : group.bundles) {
            shipped.insert(b.name);
            // Packaged bundles lie directly under kPackaged, without the version folder the server
            // has.
            EXPECT_EQ(b.hash, content::Md5Hex(ReadBytes(kPackaged / b.name))) << b.name;
        }
    EXPECT_EQ(initial, shipped);
    for (const char* needed : {"config.ab", "audio.ab", "ui/common.ab", "ui/pic/uiselectshap.ab", "ui/pic/uiflyballoon.ab",
                               "ui/pic/animal/giraffa.ab"})
        EXPECT_TRUE(shipped.count(needed)) << needed;
    // The study window must work on a fresh install, before any update brings its cards.
    EXPECT_EQ(shipped.count("ui/pic/uistudy.ab"), KIDS_PACKAGE_STUDY_CARDS ? 1u : 0u);
    EXPECT_TRUE(fs::exists(kPackaged / content::kDummyMaterialFile));
    EXPECT_TRUE(fs::exists(kPackaged / "pathfileother.json"));
}

// Works out each bundle's dependencies afresh from the sprite references in its templates and
// compares them with the list in the version file. A dependency too many fails as well as a
// missing one.
TEST(BuiltContent, DependenciesAreTheBundlesTheTemplatesTakeSpritesFrom) {
    for (const auto& group : ServerVersion().groups)
        for (const auto& b : group.bundles) {
            const auto bytes = ReadBytes(kServer / "v1_0_0" / b.name);
            std::set<std::string> expected;
            for (const auto& [name, type] : AssetsOf(b.name)) {
                // Only templates are searched for references; a bundle without templates must
                // therefore list no dependencies.
                if (type != "template") continue;
                auto manifest = nlohmann::json::parse(ReadZipMember(bytes, "bundle.json").value());
                auto tmpl = nlohmann::ordered_json::parse(ReadZipMember(bytes, manifest["assets"][name]["file"]).value());
                for (const auto& ref : content::SpriteRefs(tmpl)) {
                    EXPECT_TRUE(HasAsset(ref, "sprite")) << b.name << " names " << ref;
                    // The same mapping as in HasAsset: a sprite "UI/Common/Star" makes
                    // "ui/common.ab" a dependency.
                    std::string bundle = content::ToLower(ref.substr(0, ref.rfind('/'))) + ".ab";
                    // References into the bundle's own folder need no other bundle, so they must
                    // not appear in the list.
                    if (bundle != b.name) expected.insert(bundle);
                }
            }
            // Compared as sets, because the order of the list doesn't matter here and many sprites
            // may come from one bundle.
            EXPECT_EQ(std::set<std::string>(b.dependencies.begin(), b.dependencies.end()), expected) << b.name;
        }
}

// What one table must offer at least. The row count is a lower bound, so rows can be added without
// touching the test.
struct TableCheck {
    const char* table;
    std::size_t minRows;
    std::vector<std::string> attributes;
};

TEST(BuiltContent, TablesHaveTheirRowsAndAttributes) {
    const std::vector<TableCheck> checks{
        {"TableStudy", 20, {"id", "Name", "Sound"}},           {"TableAnimal", 24, {"id", "AnimalType", "Res2D"}},
        {"TableShap", 8, {"id", "Element", "Shap"}},           {"TableShapSea", 10, {"id", "Element", "Shap", "Movedir"}},
        {"TableFarmOrWild", 12, {"id", "Res2D", "Kind"}},      {"TableAnimalShap", 12, {"id", "Element", "Shap", "FinishedScale"}},
        {"TableMatchColor", 6, {"id", "Boy", "Basket", "FinishedScale"}}, {"TableDuck", 6, {"id", "Element", "Shap"}},
        {"TableGameGuide", 2, {"id", "StepId", "DesOffset", "DesDirection"}}};
    for (const auto& check : checks) {
        auto rows = TableRows(check.table);
        EXPECT_GE(rows.size(), check.minRows) << check.table;
        std::set<std::string> ids;
        for (const auto& row : rows) {
            // Only the presence of the attribute counts; an empty value passes here and is left to
            // the tests that look up the asset.
            for (const auto& a : check.attributes) EXPECT_TRUE(row.count(a)) << check.table << " lacks " << a;
            // Ids are compared as text, so "1" and "01" would count as two. A row with no id at
            // all makes at() throw, which fails the test.
            EXPECT_TRUE(ids.insert(row.at("id")).second) << check.table << " repeats id " << row.at("id");
        }
    }
}

TEST(BuiltContent, EveryTablePictureAndSoundExists) {
    // For the tables whose rows name two pictures, Element and Shap, both kept in the one folder
    // given.
    auto pairs = [](const std::string& table, const std::string& folder) {
        for (const auto& row : TableRows(table)) {
            EXPECT_TRUE(HasAsset(folder + row.at("Element"), "sprite")) << table << " " << row.at("Element");
            EXPECT_TRUE(HasAsset(folder + row.at("Shap"), "sprite")) << table << " " << row.at("Shap");
        }
    };
    pairs("TableShap", "UI/Pic/UISelectShap/");
    pairs("TableShapSea", "UI/Pic/UISelectShapSea/");
    pairs("TableAnimalShap", "UI/Pic/UIAnimalShap/");
    pairs("TableDuck", "UI/Pic/UIDuck/");
    for (const auto& row : TableRows("TableShapSea")) EXPECT_TRUE(row.at("Movedir") == "-1" || row.at("Movedir") == "1");
    for (const auto& row : TableRows("TableMatchColor")) {
        // One row stands for three sprites: the boy with "_Child" appended, the basket with "_up",
        // and the basket under its plain name.
        EXPECT_TRUE(HasAsset("UI/Pic/UIMatchColor/" + row.at("Boy") + "_Child", "sprite")) << row.at("Boy");
        EXPECT_TRUE(HasAsset("UI/Pic/UIMatchColor/" + row.at("Basket") + "_up", "sprite")) << row.at("Basket");
        EXPECT_TRUE(HasAsset("UI/Pic/UIMatchColor/" + row.at("Basket"), "sprite")) << row.at("Basket");
    }
    std::map<std::string, int> kinds;
    for (const auto& row : TableRows("TableFarmOrWild")) {
        EXPECT_TRUE(HasAsset("UI/Pic/UIFarmOrWild/" + row.at("Res2D"), "sprite")) << row.at("Res2D");
        kinds[row.at("Kind")]++;
    }
    // Has to come before the next two lines: kinds["Farm"] would insert a missing kind with the
    // count 0 and change the size.
    EXPECT_EQ(kinds.size(), 2u);
    EXPECT_GE(kinds["Farm"], 5);
    EXPECT_GE(kinds["Wild"], 5);
    // The order is part of the data: AnimalType is an index into this list, so 0 is Dog, 7 is
    // Giraffa and 11 is Rabbit. Each name is also the picture folder of that animal.
    const std::vector<std::string> animals{"Dog", "Cat", "Bird", "Donkey", "Duck", "Elephant",
                                           "Fish", "Giraffa", "Lion", "Monkey", "Panda", "Rabbit"};
    std::map<int, int> perKind;
    for (const auto& row : TableRows("TableAnimal")) {
        const int kind = std::stoi(row.at("AnimalType"));
        // A fatal check, because kind indexes the list just below. Text that isn't a number
        // already makes stoi throw.
        ASSERT_TRUE(kind >= 0 && kind < 12) << row.at("AnimalType");
        perKind[kind]++;
        EXPECT_TRUE(HasAsset("UI/Pic/Animal/" + animals[kind] + "/" + row.at("Res2D"), "sprite")) << row.at("Res2D");
    }
    // An animal without rows reads as 0 and fails. Two pictures for each of twelve animals also
    // gives the 24 rows that TablesHaveTheirRowsAndAttributes asks of this table.
    for (int k = 0; k < 12; ++k) EXPECT_GE(perKind[k], 2) << animals[k];
    for (const auto& row : TableRows("TableStudy")) {
        EXPECT_TRUE(HasAsset("UI/Pic/UIStudy/" + row.at("Name"), "sprite")) << row.at("Name");
        EXPECT_TRUE(HasAsset("Audio/" + row.at("Sound"), "audio")) << row.at("Sound");
    }
    for (const char* sound : {"MainBgm", "Start", "Bubble", "Button", "Music_chapter_open", "Music_shuffle",
                              "Music_spider_hint", "Music_used_hint", "Music_ui_fly_zimu", "BalloonBomb"})
        EXPECT_TRUE(HasAsset(std::string("Audio/") + sound, "audio")) << sound;
}

// The silhouettes of the animal shapes all show at once: a child tells them apart by the outline
// alone, so no two may be nearly the same blob (their alpha masks, drawn at the same size, share at
// most three quarters of what they cover together).
TEST(BuiltContent, AnimalSilhouettesShownTogetherDifferInShape) {
    // Read once and kept for the whole loop, as the manifest and the pictures all come from this
    // bundle.
    const std::vector<std::uint8_t> bundle = ReadBytes(kServer / "v1_0_0" / "ui/pic/uianimalshap.ab");
    const auto manifest = ReadZipMember(bundle, "bundle.json");
    ASSERT_TRUE(manifest);
    const auto assets = nlohmann::json::parse(*manifest)["assets"];
    std::map<std::string, std::vector<bool>> masks;
    for (const auto& row : TableRows("TableAnimalShap")) {
        const std::string name = content::ToLower(row.at("Shap"));
        ASSERT_TRUE(assets.contains(name)) << name;
        const auto png = ReadZipMember(bundle, assets[name]["file"].get<std::string>());
        ASSERT_TRUE(png) << name;
        int w = 0, h = 0, n = 0;
        // The last argument asks for four channels whatever the file holds; n only receives the
        // file's own count. That is why alpha can be read at i * 4 + 3 below.
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png->data()),
                                                static_cast<int>(png->size()), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << name;
        std::vector<bool> mask(static_cast<std::size_t>(w) * h);
        // A pixel belongs to the silhouette from half opacity on, so faint soft edges don't count
        // as covered.
        for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = pixels[i * 4 + 3] > 127;
        // The mask is a copy, so stb_image's buffer can be released here, before the next picture
        // is loaded.
        stbi_image_free(pixels);
        // Keyed by picture name, so rows that share a picture count once. The check for at least 9
        // below is therefore about different pictures, not rows.
        masks[name] = std::move(mask);
    }
    ASSERT_GE(masks.size(), 9u);
    for (auto a = masks.begin(); a != masks.end(); ++a)
        for (auto b = std::next(a); b != masks.end(); ++b) {
            // The masks are compared index by index, so both need the same number of pixels.
            ASSERT_EQ(a->second.size(), b->second.size()) << a->first << " " << b->first;
            std::size_t both = 0, either = 0;
            for (std::size_t i = 0; i < a->second.size(); ++i) {
                both += a->second[i] && b->second[i];
                either += a->second[i] || b->second[i];
            }
            // Shared area divided by joint area: 60 shared pixels out of 80 covered by either give
            // 0.75, which just passes. Two fully transparent pictures count as identical and fail,
            // and the division by zero is avoided.
            const double overlap = either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
            EXPECT_LE(overlap, 0.75) << a->first << " and " << b->first << " are nearly the same outline";
        }
}

TEST(BuiltContent, BuiltInResourcesExist) {
    for (const char* file : {"Settings/ConfigurationController.json", "Settings/AssetConfigController.json",
                             "versionfile/Version.txt", "Audio/AddDimond.wav", "Fonts/wqy-microhei.ttc", "ui_bg_black.png",
                             "UI/Loading/progress_frame.png", "UI/Loading/progress_fill.png", "AppIcon.png"})
        EXPECT_TRUE(fs::exists(kResources / file)) << file;
    auto config = nlohmann::json::parse(ReadText(kResources / "Settings" / "ConfigurationController.json"));
    // A missing address is null in the parsed settings; get then throws and the test fails as it
    // does for a missing slash.
    for (const char* url : {"Res_Server_URL_Release", "Res_Server_URL_Debug"})
        EXPECT_TRUE(config[url].get<std::string>().ends_with("/")) << url;
}

// Reads the WAV header at fixed offsets instead of using DecodeWav16, so the layout itself is
// checked: a 44-byte header followed directly by the samples.
TEST(BuiltContent, SoundsArePcm16WithQuietEnds) {
    for (const auto& [bundleFile, file, minSeconds, maxSeconds] :
         std::vector<std::tuple<fs::path, std::string, double, double>>{
             {kServer / "v1_0_0" / "audio.ab", "MainBgm.wav", 20, 40},
             {kServer / "v1_0_0" / "audio.ab", "Button.wav", 0.05, 3},
             {kServer / "v1_0_0" / "audio.ab", "BalloonBomb.wav", 0.05, 3}}) {
        auto wav = ReadZipMember(ReadBytes(bundleFile), file).value_or("");
        ASSERT_GT(wav.size(), 44u) << file;
        // Joins two little-endian bytes, so 0x10 0x00 gives 16. The casts to an unsigned byte
        // matter, because a plain char may be negative and would spoil the upper bits.
        auto u16 = [&](std::size_t at) { return static_cast<std::uint8_t>(wav[at]) | (static_cast<std::uint8_t>(wav[at + 1]) << 8); };
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        // In this header layout, offset 20 holds the format tag, where 1 is PCM, and offset 34 the
        // bits per sample.
        EXPECT_EQ(u16(20), 1) << "PCM";
        EXPECT_EQ(u16(34), 16) << "bits";
        // Two bytes a sample at 44100 samples a second in one channel: 88200 bytes of data make
        // one second.
        const double seconds = static_cast<double>(wav.size() - 44) / 2 / 44100;
        EXPECT_GE(seconds, minSeconds) << file;
        EXPECT_LE(seconds, maxSeconds) << file;
        // u16 yields 0 to 65535; the cast brings the sign back, so 65535 becomes -1.
        auto sample = [&](std::size_t i) { return static_cast<std::int16_t>(u16(44 + 2 * i)); };
        // Full scale is 32768, so an end may sit no more than about 0.2 percent away from silence.
        EXPECT_LT(std::abs(sample(0)), 64) << file << " starts with a click";
        EXPECT_LT(std::abs(sample((wav.size() - 44) / 2 - 1)), 64) << file << " ends with a click";
    }
}

// One decoded sound. The name carries its bundle or folder for the failure messages, and music
// marks a clip whose recipe loops.
struct BuiltClip {
    std::string name;
    content::Pcm pcm;
    bool music = false;
};

// Every sound and voice the build made: the bundled ones, the voices and the built-in ones.
std::vector<BuiltClip> BuiltClips(bool musicOnly = false) {
    // File names of the recipes marked as loops. Clips are matched by name alone, whichever bundle
    // or folder they come from.
    std::set<std::string> loops;
    auto recipes = nlohmann::json::parse(ReadText(fs::path(KIDS_SOURCE_DIR) / "content/sounds/sounds.json"));
    for (const auto& recipe : recipes["sounds"])
        if (recipe.value("loop", false)) loops.insert(recipe["name"].get<std::string>() + ".wav");
    std::vector<BuiltClip> clips;
    auto add = [&](const std::string& where, const std::string& file, const std::vector<std::uint8_t>& bytes) {
        // Skipped before decoding, so the loop test doesn't pay for decoding all the voices.
        if (musicOnly && !loops.contains(file)) return;
        auto pcm = content::DecodeWav16(bytes);
        EXPECT_TRUE(pcm) << where << file;
        // A clip that doesn't decode is reported and left out, and the others are still checked.
        if (pcm) clips.push_back({where + file, *pcm, loops.contains(file)});
    };
    for (const char* bundle : {"audio.ab", "audio/voice.ab"}) {
        const auto archive = ReadBytes(kServer / "v1_0_0" / bundle);
        for (const std::string& member : ZipMemberNames(archive)) {
            // The bundles hold their bundle.json beside the sounds.
            if (!member.ends_with(".wav")) continue;
            auto text = ReadZipMember(archive, member).value_or("");
            add(std::string(bundle) + ":", member, std::vector<std::uint8_t>(text.begin(), text.end()));
        }
    }
    for (const auto& e : fs::directory_iterator(kResources / "Audio"))
        if (e.path().extension() == ".wav") add("Resources/Audio/", e.path().filename().string(), ReadBytes(e.path()));
    return clips;
}

TEST(BuiltContent, EverySoundAndVoiceHasTheLoudnessOfItsKindAndSilentEnds) {
    const auto clips = BuiltClips();
    // Guards against passing over nothing, for instance when a bundle could not be read.
    EXPECT_GT(clips.size(), 50u);
    int music = 0;
    for (const BuiltClip& clip : clips) {
        const double target = clip.music ? content::kMusicLoudnessDb : content::kSoundLoudnessDb;
        // Loudness may be up to 1 dB off on either side, while the peak below is only bounded from
        // above.
        EXPECT_NEAR(content::LoudnessDb(clip.pcm.samples, clip.pcm.rate), target, 1.0) << clip.name;
        EXPECT_LE(content::ToDb(content::PeakOf(clip.pcm.samples)), content::kPeakCeilingDb + 0.1) << clip.name;
        EXPECT_EQ(clip.pcm.rate, 44100) << clip.name;
        // Must be fatal, since front() and back() are undefined on an empty vector.
        ASSERT_FALSE(clip.pcm.samples.empty()) << clip.name;
        // Exactly zero, not merely quiet: each clip has to start and end on a silent sample.
        EXPECT_EQ(clip.pcm.samples.front(), 0.0f) << clip.name;
        EXPECT_EQ(clip.pcm.samples.back(), 0.0f) << clip.name;
        music += clip.music;
    }
    // Exactly one clip among the bundles and the built-in sounds may be a loop.
    EXPECT_EQ(music, 1);
    EXPECT_LT(content::kMusicLoudnessDb, content::kSoundLoudnessDb);
}

// Treats each loop as a ring of samples and compares the short stretch around its seam with the
// stretches beside it, so the limits follow the music's own level instead of fixed numbers.
TEST(BuiltContent, MusicLoopsWithoutADipOrATickAtItsSeam) {
    const auto clips = BuiltClips(true);
    EXPECT_FALSE(clips.empty());
    for (const BuiltClip& clip : clips) {
        const std::vector<float>& s = clip.pcm.samples;
        const auto n = static_cast<std::ptrdiff_t>(s.size());
        // Whole samples in a millisecond, rounded down: 44100 / 1000 gives 44.
        const std::ptrdiff_t ms = clip.pcm.rate / 1000;
        // The windows below reach 110 ms to each side of the seam; 400 ms keeps them from meeting
        // at the far side of the ring.
        ASSERT_GT(n, 400 * ms);
        // Wraps an index on either side of the seam. With n = 1000, -3 becomes 997 and 1000
        // becomes 0. The second + n is needed because % keeps the sign of a negative number, and
        // for the same reason the indexes are signed.
        auto at = [&](std::ptrdiff_t i) { return s[static_cast<std::size_t>((i % n + n) % n)]; };
        auto rms = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
            double sum = 0;
            for (std::ptrdiff_t i = from; i < to; ++i) sum += at(i) * at(i);
            return std::sqrt(sum / static_cast<double>(to - from));
        };
        // Largest jump between neighbouring samples. Index i stands for the pair i and i + 1, so
        // the range -3 to 3 includes the pair -1 and 0, which is the last sample and the first.
        auto largestStep = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
            double step = 0;
            for (std::ptrdiff_t i = from; i < to; ++i) step = std::max(step, static_cast<double>(std::abs(at(i + 1) - at(i))));
            return step;
        };
        // Played as a loop, the last sample is followed by the first: across the seam the wave moves
        // no faster than just beside it, and its level holds.
        EXPECT_LE(largestStep(-3, 3), largestStep(-20 * ms, -3) + largestStep(3, 20 * ms)) << clip.name << " ticks";
        // The 20 ms across the seam must keep more than half the level of the 100 ms before it,
        // and on the next line of the 100 ms after it. With 0.2 beside the seam, 0.1 across it
        // already fails.
        EXPECT_GT(rms(-10 * ms, 10 * ms), 0.5 * rms(-110 * ms, -10 * ms)) << clip.name << " dips at its seam";
        EXPECT_GT(rms(-10 * ms, 10 * ms), 0.5 * rms(10 * ms, 110 * ms)) << clip.name << " dips at its seam";
    }
}

TEST(BuiltContent, EveryTextThatIsSpokenHasItsVoice) {
    // Clips are named after the text they speak, in lower case, so the text itself is the lookup
    // key.
    const auto voices = AssetsOf("audio/voice.ab");
    auto spoken = [&](const std::string& text) {
        auto it = voices.find(content::ToLower(text));
        return it != voices.end() && it->second == "audio";
    };
    for (const auto& row : TableRows("TableStudy")) EXPECT_TRUE(spoken(row.at("Name"))) << row.at("Name");
    for (const char* text : {"把图形放进它的影子里", "帮小鱼找到家", "送它们回家", "把小朋友送进同色篮子", "把小动物送回家",
                             "找一找", "找一找狗", "找一找兔子", "你真棒！"})
        EXPECT_TRUE(spoken(text)) << text;
    EXPECT_TRUE(fs::is_regular_file(kPackaged / "audio" / "voice.ab")) << "the voices come with the game";
}

TEST(BuiltContent, EveryVoiceHasItsEnglishClipAndEveryTextBothLanguages) {
    const auto zh = AssetsOf("audio/voice.ab");
    const auto en = AssetsOf("audio/voice/en.ab");
    for (const auto& [name, type] : zh) EXPECT_TRUE(en.contains(name)) << name << " is not spoken in English";
    // Together with the loop above this makes the two sets of names equal: no Chinese clip lacks
    // an English one, and an extra English clip would break the count.
    EXPECT_EQ(en.size(), zh.size());
    EXPECT_TRUE(fs::is_regular_file(kPackaged / "audio" / "voice" / "en.ab")) << "the voices come with the game";
    for (const char* language : {"zh", "en"})
        EXPECT_TRUE(fs::is_regular_file(kBuild / "app/Resources/Strings" / (std::string(language) + ".json")))
            << language;
}

TEST(BuiltContent, SpeakingAgainGivesIdenticalBytes) {
    const fs::path source = KIDS_SOURCE_DIR;
    // The random suffix keeps test runs at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("kids_voices_" + std::to_string(std::random_device{}()));
    const std::string command = std::string(KIDS_SOUNDGEN) + " --out " + (out / "sound").string() + " --voices " + (source / "content/sounds/voices.json").string() + " --templates " +
                                (source / "content/templates").string() + " --tables " +
                                (source / "content/tables").string() + " --strings " +
                                (source / "content/strings").string() + " --espeak " + KIDS_ESPEAK;
    // Without a successful run there is no output to walk, so the test ends here.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::size_t compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(out / "sound" / "Audio" / "Voice")) {
        if (!e.is_regular_file()) continue;
        const fs::path name = fs::relative(e.path(), out / "sound" / "Audio" / "Voice");
        // A voice absent from the build reads as empty bytes and so differs from the fresh one.
        EXPECT_EQ(ReadBytes(kBuild / "gen/sound/Audio/Voice" / name), ReadBytes(e.path())) << name;
        ++compared;
    }
    // Keeps the test from passing when the generator wrote few files or none.
    EXPECT_GT(compared, 40u);
    fs::remove_all(out);
}

TEST(BuiltContent, BuildingAgainGivesIdenticalBytes) {
    const fs::path source = KIDS_SOURCE_DIR;
    const fs::path out = fs::temp_directory_path() / ("kids_rebuild_" + std::to_string(std::random_device{}()));
    content::ContentOptions o;
    // These roots and options must agree with those of the build that filled kBuild; otherwise the
    // comparison fails through the settings and not through unstable output.
    o.bundleRoots = {{source / "content/tables", "Config", {}},
                     {kBuild / "gen/art", "", {}},
                     {kBuild / "gen/sound", "", {}},
                     {source / "content/templates", "", {"Prefabs", "Resources", content::kRequiredChildrenFile}}};
    o.builtinRoots = {{source / "content/templates/Prefabs", "Prefabs"},
                      {source / "content/templates/Resources", ""},
                      {kBuild / "gen/art_builtin", ""},
                      {kBuild / "gen/sound_builtin", ""}};
    // The font comes from the system's font folder, not from the source tree.
    o.builtinFiles = {{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "Fonts/wqy-microhei.ttc"}};
    o.settingsDir = source / "content/settings";
    o.stringsDir = source / "content/strings";
    o.requiredChildren = source / "content/templates" / content::kRequiredChildrenFile;
    o.outDir = out;
#if KIDS_PACKAGE_STUDY_CARDS
    // Tied to the same switch as the study card check in
    // PackagedFolderHoldsTheInitialPacketOfTheSettings, so that this build packs what the other
    // one did.
    o.packagedFolders = {"UI/Pic/UIStudy"};
#endif
    std::vector<std::string> errors;
    // The message takes the first error and is only evaluated on failure, so BuildContent has to
    // report at least one error whenever it returns false.
    ASSERT_TRUE(content::BuildContent(o, errors)) << errors.front();
    std::size_t compared = 0;
    for (const char* dir : {"app/Resources", "app/StreamingAssets", "server"}) {
        // Walk the fresh output: the app may add its own built-in files beside the content's.
        for (const auto& e : fs::recursive_directory_iterator(out / dir)) {
            if (!e.is_regular_file()) continue;
            // Relative to out, so the path keeps its leading folder, such as "server/android", and
            // can be appended to kBuild unchanged.
            const fs::path rel = fs::relative(e.path(), out);
            EXPECT_EQ(ReadBytes(kBuild / rel), ReadBytes(e.path())) << rel;
            ++compared;
        }
    }
    EXPECT_GT(compared, 30u);
    fs::remove_all(out);
}

}  // namespace
