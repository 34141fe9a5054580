/*
 * Keeps one window's pool of table rows and deals the stages from it. The constructor fills the
 * pool once, and SetData moves random rows from it into new ListElement entries. ListFinished is
 * left alone there, so finished entries carry over between stages.
 */
#include "activities/UIAnimalShapData.h"

#include "activities/ActivityStage.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

UIAnimalShapData::UIAnimalShapData() : _listTableAnimalShap(GetTableList()) {}

void UIAnimalShapData::SetData() {
    ListElement.clear();
    if (static_cast<int>(_listTableAnimalShap.size()) < kPicturesPerStage)
        engine::Log::Error("TableAnimalShap has ", _listTableAnimalShap.size(), " rows left; a stage needs ",
                           kPicturesPerStage);
    for (int i = 0; i < kPicturesPerStage && !_listTableAnimalShap.empty(); ++i) {
        const int k = engine::Random::Range(0, static_cast<int>(_listTableAnimalShap.size()));
        ListElement.push_back(std::make_shared<ItemData>(_listTableAnimalShap[k]));
        // Erasing the row prevents repeats: nine rows fill three stages, and a fourth SetData
        // leaves ListElement empty.
        _listTableAnimalShap.erase(_listTableAnimalShap.begin() + k);
    }
}

std::vector<UIAnimalShapData::Row> UIAnimalShapData::GetTableList() {
    return ActivityStage::TableRows<TableAnimalShap>();
}

bool UIAnimalShapData::IsFinished(const ItemData& item) const {
    return ActivityStage::IsFinished(ListFinished, item, &ItemData::ItemTableAnimalShap);
}
