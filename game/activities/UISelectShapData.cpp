#include "activities/UISelectShapData.h"

#include <algorithm>

#include "data/TableManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

UISelectShapData::UISelectShapData() {
    auto pool = GetTableList();
    if (static_cast<int>(pool.size()) < kElementCount)
        engine::Log::Error("TableShap has ", pool.size(), " rows; a stage needs ", kElementCount);
    const int blank = engine::Random::Range(0, kElementCount);
    for (int i = 0; i < kElementCount && !pool.empty(); ++i) {
        const int k = engine::Random::Range(0, static_cast<int>(pool.size()));
        ListElement.push_back(std::make_shared<ItemData>(pool[k]));
        if (i != blank) ListShap.push_back(std::make_shared<ItemData>(pool[k]));
        pool.erase(pool.begin() + k);
    }
    std::stable_sort(ListShap.begin(), ListShap.end(), [](const Item& a, const Item& b) {
        return a->ItemTableShap->ID < b->ItemTableShap->ID;
    });
}

std::vector<std::shared_ptr<const TableShap>> UISelectShapData::GetTableList() {
    auto table = TableManager::Instance().GetTable<TableShap>();
    if (!table) return {};
    return {table->begin(), table->end()};
}

bool UISelectShapData::IsFinished(const ItemData& item) const {
    return std::any_of(ListFinished.begin(), ListFinished.end(),
                       [&](const Item& seat) { return seat->ItemTableShap->ID == item.ItemTableShap->ID; });
}
