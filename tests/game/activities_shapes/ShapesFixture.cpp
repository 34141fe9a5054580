/*
 * Prepares the game for the shape activity tests: it fixes the random seed, fills the three
 * tables, adds the rotation module and empties the sound record last, so a test counts only sounds
 * played after set-up.
 */
#include "ShapesFixture.h"

#include <memory>

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "data/TableDuck.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "engine/core/Random.h"
#include "host/GameHost.h"

ShapesFixture::ShapesFixture() {
    engine::Random::Seed(61);
    TableShap::SetTable();
    TableShapSea::SetTable();
    TableDuck::SetTable();
    GameHost::Instance().AddModule(std::make_shared<GameManager>());
    audio_->Clear();
}

bool ShapesFixture::SamePlace(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b) < 1e-4f;
}

void ShapesFixture::CloseActivity(const std::string& name) {
    UIManager::Instance().CloseWindow(name, true);
}
