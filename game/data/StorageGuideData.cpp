/*
 * Replaces both progress lists together under one save request and maps them to JSON. Populate
 * reads each list separately, so one of the wrong type doesn't stop the other from loading.
 */
#include "data/StorageGuideData.h"

void StorageGuideData::SetLists(std::vector<int> bigStepIds, std::vector<int> guideIds) {
    _listBigStepId = std::move(bigStepIds);
    _listGuideId = std::move(guideIds);
    Changed();
}

nlohmann::ordered_json StorageGuideData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["_listBigStepId"] = _listBigStepId;
    json["_listGuideId"] = _listGuideId;
    return json;
}

void StorageGuideData::Populate(const nlohmann::ordered_json& json) {
    ReadMember(json, "_listBigStepId", _listBigStepId);
    ReadMember(json, "_listGuideId", _listGuideId);
}
