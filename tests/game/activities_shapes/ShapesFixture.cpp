#include "ShapesFixture.h"

#include <cctype>
#include <filesystem>

#include <glm/geometric.hpp>
#include <memory>

#include "core/GameManager.h"
#include "data/TableDuck.h"
#include "data/TableManager.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "Screenshots.h"
#include "engine/core/Random.h"

ShapesFixture::ShapesFixture() {
    engine::Random::Seed(61);
    TableManager::Instance().Clear();
    TableShap::SetTable();
    TableShapSea::SetTable();
    TableDuck::SetTable();
    driver_->AddModule(std::make_shared<GameManager>());
    audio_->Clear();
}

void ShapesFixture::DragTo(const engine::Ref<engine::GameObject>& piece, glm::vec2 to) {
    host_.Press(Screen(piece));
    host_.MoveTo(to);
    host_.Release(to);
}

int ShapesFixture::PlayCount(const std::string& clip) const {
    // Bundled assets are named in lower case.
    std::string lower = clip;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int n = 0;
    for (const auto& play : audio_->plays()) n += play.clipName == lower;
    return n;
}

bool ShapesFixture::SamePlace(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b) < 1e-4f;
}

void ShapesFixture::CloseActivity(const std::string& name) {
    UIManager::Instance().CloseWindow(name, true);
}

void ShapesFixture::SaveScreenshot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(KIDS_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(SaveCheckedScreenshot(dir / (name + ".png"), 1920, 1080));
}
