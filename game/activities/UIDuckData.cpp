#include "activities/UIDuckData.h"

#include <algorithm>

#include "data/TableManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

UIDuckData::UIDuckData() {
    auto pool = GetTableList();
    if (static_cast<int>(pool.size()) < kElementCount)
        engine::Log::Error("TableDuck has ", pool.size(), " rows; a stage needs ", kElementCount);
    for (int i = 0; i < kElementCount && !pool.empty(); ++i) {
        const int k = engine::Random::Range(0, static_cast<int>(pool.size()));
        ListElement.push_back(std::make_shared<ItemData>(pool[k]));
        ListShap.push_back(std::make_shared<ItemData>(pool[k]));
        pool.erase(pool.begin() + k);
    }
    std::stable_sort(ListShap.begin(), ListShap.end(), [](const Item& a, const Item& b) {
        return a->ItemTableDuck->ID < b->ItemTableDuck->ID;
    });
}

std::vector<std::shared_ptr<const TableDuck>> UIDuckData::GetTableList() {
    auto table = TableManager::Instance().GetTable<TableDuck>();
    if (!table) return {};
    return {table->begin(), table->end()};
}

bool UIDuckData::IsFinished(const ItemData& item) const {
    return std::any_of(ListFinished.begin(), ListFinished.end(),
                       [&](const Item& seat) { return seat->ItemTableDuck->ID == item.ItemTableDuck->ID; });
}
