/*
 * Keeps the chosen language and checks it on loading: Populate takes a stored value only if
 * Strings::Languages() lists it, while SetLanguage stores its argument as given and asks for a
 * save.
 */
#include "data/StorageLanguage.h"

#include <algorithm>

#include "data/Strings.h"
#include "engine/core/Log.h"

void StorageLanguage::SetLanguage(const std::string& language) {
    _language = language;
    Changed();
}

nlohmann::ordered_json StorageLanguage::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["_language"] = _language;
    return json;
}

void StorageLanguage::Populate(const nlohmann::ordered_json& json) {
    auto it = json.find("_language");
    if (it == json.end() || it->is_null()) return;
    const auto& offered = Strings::Languages();
    // The type test must come first, as get<std::string>() throws on anything but a string.
    if (it->is_string() && std::find(offered.begin(), offered.end(), it->get<std::string>()) != offered.end())
        _language = it->get<std::string>();
    else
        engine::Log::Warning("StorageLanguage: the stored language ", it->dump(), " is not offered; it stays ",
                             _language);
}
