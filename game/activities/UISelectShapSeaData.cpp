/*
 * Draws one stage of sea creatures through ActivityStage and answers whether an entry is finished.
 */
#include "activities/UISelectShapSeaData.h"

#include "activities/ActivityStage.h"

UISelectShapSeaData::UISelectShapSeaData() {
    // No position is left blank here, so each creature drawn also gets an outline to land on.
    ActivityStage::Draw(GetTableList(), "TableShapSea", kElementCount, ActivityStage::kNoBlank, ListElement,
                        ListShap, &ItemData::ItemTableShap);
}

std::vector<std::shared_ptr<const TableShapSea>> UISelectShapSeaData::GetTableList() {
    return ActivityStage::TableRows<TableShapSea>();
}

bool UISelectShapSeaData::IsFinished(const ItemData& item) const {
    return ActivityStage::IsFinished(ListFinished, item, &ItemData::ItemTableShap);
}
