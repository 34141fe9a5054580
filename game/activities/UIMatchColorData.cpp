/*
 * Draws the rows of one colour stage through ActivityStage, which fills the pictures and the
 * baskets, and then hands the pictures out one by one.
 */
#include "activities/UIMatchColorData.h"

#include "activities/ActivityStage.h"
#include "engine/core/Random.h"

UIMatchColorData::UIMatchColorData() {
    ActivityStage::Draw(GetTableList(), "TableMathColor", kBasketCount, ActivityStage::kNoBlank, _listBoy,
                        ListBasket, &ItemData::ItemTableMathColor);
}

// Removes the picture it returns, so none is offered twice. With three left, k is 0, 1 or 2.
UIMatchColorData::Item UIMatchColorData::GetBoy() {
    if (_listBoy.empty()) return nullptr;
    const int k = engine::Random::Range(0, static_cast<int>(_listBoy.size()));
    Item boy = _listBoy[k];
    _listBoy.erase(_listBoy.begin() + k);
    return boy;
}

std::vector<std::shared_ptr<const TableMathColor>> UIMatchColorData::GetTableList() {
    return ActivityStage::TableRows<TableMathColor>();
}

bool UIMatchColorData::IsFinished(const ItemData& item) const {
    return ActivityStage::IsFinished(ListFinished, item, &ItemData::ItemTableMathColor);
}
