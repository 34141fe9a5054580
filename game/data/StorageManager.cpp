/*
 * Moves the records between memory and one stored text. Init registers them and then loads;
 * afterwards setters raise SyncForce, and Update turns that into a single write however many
 * setters ran in between. Each save rebuilds the whole text from the registered records.
 */
#include "data/StorageManager.h"

#include "host/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

StorageManager* StorageManager::Instance() {
    return GameHost::Instance().GetGameInterface<StorageManager>();
}

void StorageManager::Init(const std::vector<std::shared_ptr<StorageBase>>& records) {
    // Replaces any earlier map, so a repeated Init starts again from the records it is given.
    _storageMap.emplace();
    for (const auto& record : records) {
        if (!record) continue;
        const std::string name = record->GetClassName();
        bool present = false;
        for (const auto& entry : *_storageMap) present = present || entry.first == name;
        if (!present) _storageMap->emplace_back(name, record);
    }
    LoadFormLocal();
}

void StorageManager::LoadFormLocal() {
    if (!engine::Prefs::HasKey(storageKey)) {
        engine::Log::Info("No local storage data can read! ");
        return;
    }
    const std::string text = engine::Prefs::GetString(storageKey);
    engine::Log::Info(" read storage json from local : ", text);
    // The false turns off exceptions: malformed text comes back as a discarded value, tested next.
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning(
            "LocalData is not a JSON object; the defaults stay and the next save replaces it");
        return;
    }
    if (!_storageMap) return;
    for (const auto& [name, record] : *_storageMap) {
        auto member = json.find(name);
        // A record the stored text lacks, such as one added since the last save, simply keeps its
        // current values.
        if (member == json.end() || member->is_null()) continue;
        if (!member->is_object()) {
            engine::Log::Warning("LocalData: ", name, " is not an object; it keeps its defaults");
            continue;
        }
        record->Populate(*member);
    }
}

void StorageManager::SaveToLocal() {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (_storageMap)
        for (const auto& [name, record] : *_storageMap) json[name] = record->ToJson();
    engine::Prefs::SetString(storageKey, json.dump());
}

void StorageManager::Update() {
    if (!SyncForce) return;
    // Cleared before saving, so a change flagged while the save runs is kept for the next update.
    SyncForce = false;
    SaveToLocal();
}
