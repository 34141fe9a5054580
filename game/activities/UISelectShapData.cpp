/*
 * Draws one stage of shapes through ActivityStage, with one element left without a seat.
 */
#include "activities/UISelectShapData.h"

#include "activities/ActivityStage.h"
#include "engine/core/Random.h"

UISelectShapData::UISelectShapData() {
    auto pool = GetTableList();
    // The upper end is excluded, so the blank is position 0 to 3 and four elements get three
    // seats.
    const int blank = engine::Random::Range(0, kElementCount);
    ActivityStage::Draw(std::move(pool), "TableShap", kElementCount, blank, ListElement, ListShap,
                        &ItemData::ItemTableShap);
}

std::vector<std::shared_ptr<const TableShap>> UISelectShapData::GetTableList() {
    return ActivityStage::TableRows<TableShap>();
}

bool UISelectShapData::IsFinished(const ItemData& item) const {
    return ActivityStage::IsFinished(ListFinished, item, &ItemData::ItemTableShap);
}
