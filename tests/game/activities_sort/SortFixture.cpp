/*
 * Loads both animal tables before adding the rotation module, and fixes the random seed so that
 * each run draws alike.
 */
#include "SortFixture.h"

#include <memory>

#include "core/GameManager.h"
#include "data/TableAnimal.h"
#include "data/TableFarmOrWild.h"
#include "engine/core/Random.h"
#include "host/GameHost.h"

SortFixture::SortFixture() {
    TableAnimal::SetTable();
    TableFarmOrWild::SetTable();
    GameHost::Instance().AddModule(std::make_shared<GameManager>());
    engine::Random::Seed(20240611);
}
