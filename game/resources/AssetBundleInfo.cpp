/*
 * Converts a bundle record to and from its JSON entry. Writing emits all four members, while
 * reading starts from defaults and overwrites only what is present and not null, so a written
 * record reads back equal.
 */
#include "resources/AssetBundleInfo.h"

#include <limits>

void to_json(nlohmann::ordered_json& json, const AssetBundleInfo& info) {
    json = nlohmann::ordered_json::object();
    json["AssetBundleName"] = info.AssetBundleName;
    // An absent list becomes null and an empty one [], which keeps the two apart on reading.
    json["DependenciesBundleNames"] =
        info.DependenciesBundleNames ? nlohmann::ordered_json(*info.DependenciesBundleNames) : nullptr;
    json["HashString"] = info.HashString;
    json["Crc"] = info.Crc;
}

void from_json(const nlohmann::ordered_json& json, AssetBundleInfo& info) {
    // Clears a reused record, so no old value survives where a member is missing.
    info = AssetBundleInfo{};
    if (json.is_null()) return;
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "a bundle entry must be an object", &json);
    // Missing and null both come back as nullptr, which leaves the default in place.
    auto read = [&json](const char* key) -> const nlohmann::ordered_json* {
        auto it = json.find(key);
        return it == json.end() || it->is_null() ? nullptr : &*it;
    };
    if (auto* name = read("AssetBundleName")) info.AssetBundleName = name->get<std::string>();
    if (auto* deps = read("DependenciesBundleNames"))
        info.DependenciesBundleNames = deps->get<std::vector<std::string>>();
    if (auto* hash = read("HashString")) info.HashString = hash->get<std::string>();
    // 4294967295 is accepted; 4294967296 and -1 throw.
    if (auto* crc = read("Crc")) {
        // A negative or oversized CRC would wrap silently through get<uint32_t>().
        if (!crc->is_number_unsigned() ||
            crc->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
            throw nlohmann::json::type_error::create(302, "\"Crc\" must be an unsigned 32-bit number", crc);
        info.Crc = crc->get<std::uint32_t>();
    }
}
