#include "SortFixture.h"

#include <cctype>
#include <filesystem>
#include <memory>

#include "Screenshots.h"
#include "core/GameManager.h"
#include "data/TableAnimal.h"
#include "data/TableFarmOrWild.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"

namespace fs = std::filesystem;

SortFixture::SortFixture() {
    builtgame::UseBuiltContent(host_);
    builtgame::ForgetGameState();
    builtgame::InstallPackagedContent();
    TableAnimal::SetTable();
    TableFarmOrWild::SetTable();

    builtgame::AddWindowParent();
    driver_ = builtgame::AddDriver();
    driver_->AddModule(std::make_shared<GameManager>());
    audio_ = builtgame::RecordAudio();
    engine::Random::Seed(20240611);
    host_.Step();
}

SortFixture::~SortFixture() {
    builtgame::ForgetGameState();
    engine::Application::SetDataPath({});
}

engine::GameObject* SortFixture::Window(std::string_view path) const {
    return host_.Find("Canvas/UIClone/" + std::string(path));
}

int SortFixture::Played(std::string_view clip) const {
    // Bundled clips carry their asset name, which is lower case.
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    int count = 0;
    for (const auto& play : audio_->plays()) count += lower(play.clipName) == lower(clip) ? 1 : 0;
    return count;
}

bool SortFixture::IsOpen(std::string_view window) const {
    engine::GameObject* obj = Window(window);
    return obj && !obj->IsDestroying() && obj->activeSelf();
}

void SortFixture::SaveScreenshot(const std::string& file) {
    const fs::path dir = fs::path(KIDS_BUILD_DIR) / "screenshots";
    fs::create_directories(dir);
    const glm::vec2 size = host_.screenSize();
    EXPECT_TRUE(SaveCheckedScreenshot(dir / file, static_cast<int>(size.x), static_cast<int>(size.y)));
}
