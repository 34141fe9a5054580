#include "activities/UIMatchColorData.h"

#include <algorithm>

#include "data/TableManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

UIMatchColorData::UIMatchColorData() {
    auto pool = GetTableList();
    if (static_cast<int>(pool.size()) < kBasketCount)
        engine::Log::Error("TableMathColor has ", pool.size(), " rows; a stage needs ", kBasketCount);
    for (int i = 0; i < kBasketCount && !pool.empty(); ++i) {
        const int k = engine::Random::Range(0, static_cast<int>(pool.size()));
        _listBoy.push_back(std::make_shared<ItemData>(pool[k]));
        ListBasket.push_back(std::make_shared<ItemData>(pool[k]));
        pool.erase(pool.begin() + k);
    }
    std::stable_sort(ListBasket.begin(), ListBasket.end(), [](const Item& a, const Item& b) {
        return a->ItemTableMathColor->ID < b->ItemTableMathColor->ID;
    });
}

UIMatchColorData::Item UIMatchColorData::GetBoy() {
    if (_listBoy.empty()) return nullptr;
    const int k = engine::Random::Range(0, static_cast<int>(_listBoy.size()));
    Item boy = _listBoy[k];
    _listBoy.erase(_listBoy.begin() + k);
    return boy;
}

std::vector<std::shared_ptr<const TableMathColor>> UIMatchColorData::GetTableList() {
    auto table = TableManager::Instance().GetTable<TableMathColor>();
    if (!table) return {};
    return {table->begin(), table->end()};
}

bool UIMatchColorData::IsFinished(const ItemData& item) const {
    return std::any_of(ListFinished.begin(), ListFinished.end(), [&](const Item& basket) {
        return basket->ItemTableMathColor->ID == item.ItemTableMathColor->ID;
    });
}
