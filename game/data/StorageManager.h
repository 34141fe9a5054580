// StorageManager: the game's module that keeps the player data records and writes them, all
// together, as one JSON text in the stored preference "LocalData" on the frame after a change.
//
//   StorageManager::Instance()->Init({std::make_shared<StoragePlayData>(),
//   std::make_shared<StorageCommonData>()}); auto play =
//   StorageManager::Instance()->GetStorage<StoragePlayData>();
//
// Stored form: {"StoragePlayData":{"_gameStep":0,...},"StorageCommonData":{"_isRateUs":false}}.
// A stored text that is not a JSON object, or a record that is not an object, leaves the
// defaults with a warning; the next save overwrites it. Members nobody has are dropped then.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/GameInterface.h"
#include "data/StorageBase.h"

class StorageManager : public GameInterface {
public:
    static inline const std::string storageKey = "LocalData";

    // The game's module of this type; null before the driver's start-up added it.
    static StorageManager* Instance();

    // The save flag: raised by every setter of a record, cleared by the next per-frame update.
    bool SyncForce = false;

    // A second record of a class already present is ignored. Then loads from "LocalData".
    void Init(const std::vector<std::shared_ptr<StorageBase>>& records);

    template <typename T>
    std::shared_ptr<T> GetStorage() const {
        if (!_storageMap) return nullptr;
        for (const auto& [name, record] : *_storageMap)
            if (name == T::ClassName) return std::dynamic_pointer_cast<T>(record);
        return nullptr;
    }

    void LoadFormLocal();
    void SaveToLocal();

    void Awake() override {}
    void Start() override {}
    void Update() override;
    void FixedUpdate() override {}
    void OnDestroy() override {}

private:
    // Insertion-ordered; absent until Init.
    std::optional<std::vector<std::pair<std::string, std::shared_ptr<StorageBase>>>> _storageMap;
};
