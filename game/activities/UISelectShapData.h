// UISelectShapData: one stage of the shape-fitting activity: four elements in draw order and
// three seats in ID order; the element at a random position has no seat.
//
//   auto stage = std::make_unique<UISelectShapData>();   // draws from the table "TableShap"
//   if (!stage->IsFinished(*stage->ListElement[0])) ...
//
// A seat and its element are two ItemData holding the same row. Entries are shared so that an
// element still held by the pointer outlives a stage that is replaced under it.
#pragma once

#include <memory>
#include <vector>

#include "data/TableShap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UISelectShapData {
public:
    static constexpr int kElementCount = 4;

    class ItemData {
    public:
        explicit ItemData(std::shared_ptr<const TableShap> row) : ItemTableShap(std::move(row)) {}
        std::shared_ptr<const TableShap> ItemTableShap;
        engine::Ref<engine::GameObject> ItemObj;
    };
    using Item = std::shared_ptr<ItemData>;

    // Fewer rows than elements gives a stage of as many as there are (and an error log).
    UISelectShapData();

    std::vector<Item> ListElement;
    std::vector<Item> ListShap;
    std::vector<Item> ListFinished;

    static std::vector<std::shared_ptr<const TableShap>> GetTableList();
    bool IsFinished(const ItemData& item) const;
};
