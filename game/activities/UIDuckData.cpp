/*
 * Builds a whole stage in the constructor, drawing table rows into pieces and seats, and later
 * looks an item up among the finished ones.
 */
#include "activities/UIDuckData.h"

#include "activities/ActivityStage.h"

UIDuckData::UIDuckData() {
    ActivityStage::Draw(GetTableList(), "TableDuck", kElementCount, ActivityStage::kNoBlank, ListElement,
                        ListShap, &ItemData::ItemTableDuck);
}

std::vector<std::shared_ptr<const TableDuck>> UIDuckData::GetTableList() {
    return ActivityStage::TableRows<TableDuck>();
}

bool UIDuckData::IsFinished(const ItemData& item) const {
    return ActivityStage::IsFinished(ListFinished, item, &ItemData::ItemTableDuck);
}
