/*
 * Turns one flag into a JSON object and back; Populate writes the field directly, so loading
 * requests no save.
 */
#include "data/StorageCommonData.h"

void StorageCommonData::SetIsRateUs(bool value) {
    _isRateUs = value;
    Changed();
}

nlohmann::ordered_json StorageCommonData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["_isRateUs"] = _isRateUs;
    return json;
}

void StorageCommonData::Populate(const nlohmann::ordered_json& json) {
    ReadMember(json, "_isRateUs", _isRateUs);
}
