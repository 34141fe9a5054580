/*
 * Prepares the built game for the two matching activities and gives their tests ways to open a
 * window, replace its template and save pictures of it. The constructor adds a GameManager to the
 * shared host and fills both tables before a window can be opened. Opening goes through the
 * manager's rotation, steered by the random seed, while templates are replaced directly in the
 * resource cache.
 */
#include "MatchFixture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "Screenshots.h"
#include "data/TableAnimalShap.h"
#include "data/TableMathColor.h"
#include "engine/core/Asset.h"
#include "engine/assets/LoadedBundles.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/template/Template.h"
#include "resources/ResourcesManager.h"
#include "host/GameHost.h"

namespace fs = std::filesystem;

MatchFixture::MatchFixture() {
    games_ = GameHost::Instance().AddModule(std::make_shared<GameManager>());
    TableAnimalShap::SetTable();
    TableMathColor::SetTable();
}

void MatchFixture::OpenThroughRotation(std::string_view window) {
    const auto& names = games_->ListUiWindow();
    const int index = static_cast<int>(std::find(names.begin(), names.end(), window) - names.begin());
    // An unknown name would give an index that the search below can never draw, and the loop would
    // not end.
    ASSERT_LT(index, static_cast<int>(names.size())) << window;
    // The rotation draws its first activity with the shared generator: find a seed that draws ours.
    for (std::uint32_t seed = 1;; ++seed) {
        engine::Random::Seed(seed);
        if (engine::Random::Range(0, static_cast<int>(names.size())) != index) continue;
        // The trial draw has used up the first number, so the same seed is set again and the
        // rotation's draw repeats it.
        engine::Random::Seed(seed);
        games_->OpenNextStudyModel();
        break;
    }
    ASSERT_NE(Window(window), nullptr) << window;
}

nlohmann::json MatchFixture::SourceTemplate(std::string_view window) {
    const fs::path file = fs::path(KIDS_SOURCE_DIR) / "content/templates/UI/Remote/Prefabs" /
                          std::string(window) / (std::string(window) + ".json");
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    return nlohmann::json::parse(in, nullptr, false);
}

void MatchFixture::UseTemplate(std::string_view window, const nlohmann::json& tree) {
    // The sprites resolve against the bundles in memory, as a bundled template's do.
    ResourcesManager::Instance().LoadResource<engine::Sprite>("UI/Common/white");
    ResourcesManager::Instance().LoadResource<engine::Sprite>("UI/Pic/UIAnimalShap/dog");
    ResourcesManager::Instance().LoadResource<engine::Sprite>("UI/Pic/UIMatchColor/boy_seat");
    engine::LoadedBundles resolver;
    auto parsed = engine::Template::Parse(tree.dump(), resolver, window);
    ASSERT_TRUE(parsed) << window;
    // Cache keys are lower case: UIMatchColor becomes ui/remote/prefabs/uimatchcolor/uimatchcolor.
    std::string key = "ui/remote/prefabs/" + std::string(window) + "/" + std::string(window);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Assignment replaces an entry already cached under this key.
    ResourcesManager::Instance().dicCacheObject[key] = {parsed, engine::Time::time()};
}

void MatchFixture::SaveScreenshots(const std::string& window) {
    const fs::path dir = fs::path(KIDS_BUILD_DIR) / "screenshots";
    fs::create_directories(dir);
    // The phone's 16:9 first, then a tablet's 4:3 and a wide 21:9 for the layout's edges.
    const struct {
        int width;
        const char* suffix;
    } shots[] = {{1920, ""}, {1440, "_4x3"}, {2520, "_21x9"}};
    for (const auto& shot : shots) {
        host_.SetScreenSize(shot.width, 1080);
        // One step at the new size lets the layout follow before the picture is taken.
        host_.Step();
        EXPECT_TRUE(SaveCheckedScreenshot(dir / (window + shot.suffix + ".png"), shot.width, 1080));
    }
    // Back to 1920 by 1080, so screen positions used later in the test fit the usual layout.
    host_.SetScreenSize(1920, 1080);
    host_.Step();
}
