#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "data/StorageCommonData.h"
#include "data/StorageGuideData.h"
#include "data/StorageManager.h"
#include "data/StoragePlayData.h"
#include "engine/core/Prefs.h"

namespace fuzz {

namespace {

// A storage manager as the driver sets it up, filled from whatever "LocalData" now holds.
std::unique_ptr<StorageManager> LoadedManager() {
    auto manager = std::make_unique<StorageManager>();
    manager->Init({std::make_shared<StoragePlayData>(), std::make_shared<StorageCommonData>(),
                   std::make_shared<StorageGuideData>()});
    return manager;
}

}  // namespace

void StoredPlayData(Bytes input) {
    // The text reaches the game inside prefs.json, which holds only valid UTF-8: write it the way
    // a JSON writer would, bad bytes replaced.
    const std::string prefsPath = ScratchDir() + "/prefs.json";
    {
        nlohmann::json prefs = nlohmann::json::object();
        prefs[StorageManager::storageKey] = std::string(AsText(input.data(), input.size()));
        std::ofstream(prefsPath, std::ios::binary | std::ios::trunc)
            << prefs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    engine::Prefs::Open(prefsPath);

    auto first = LoadedManager();
    const auto play = first->GetStorage<StoragePlayData>();
    if (!play || !first->GetStorage<StorageCommonData>()) Fail("a record given to Init is missing");
    if (!(play->MusicVolume() >= 0.0f && play->MusicVolume() <= 1.0f) ||
        !(play->SoundVolume() >= 0.0f && play->SoundVolume() <= 1.0f))
        Fail("a loaded volume is outside 0..1");

    // What the next frame saves must load back to the same records.
    first->SaveToLocal();
    const std::string saved = engine::Prefs::GetString(StorageManager::storageKey);
    auto second = LoadedManager();
    second->SaveToLocal();
    if (engine::Prefs::GetString(StorageManager::storageKey) != saved)
        Fail("saved player data changes when loaded and saved again: " + saved);
}

}  // namespace fuzz
