// UIDuckData: one stage of the duck activity: three ducks in draw order and their
// three seats in ID order; every duck has its seat.
//
//   auto stage = std::make_unique<UIDuckData>();   // draws from the table "TableDuck"
//
// Entries are shared so that a duck still held by the pointer outlives its stage.
#pragma once

#include <memory>
#include <vector>

#include "data/TableDuck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UIDuckData {
public:
    static constexpr int kElementCount = 3;

    class ItemData {
    public:
        explicit ItemData(std::shared_ptr<const TableDuck> row) : ItemTableDuck(std::move(row)) {}
        std::shared_ptr<const TableDuck> ItemTableDuck;
        engine::Ref<engine::GameObject> ItemObj;
    };
    using Item = std::shared_ptr<ItemData>;

    // Fewer rows than three gives a smaller stage (and an error log).
    UIDuckData();

    std::vector<Item> ListElement;
    std::vector<Item> ListShap;
    std::vector<Item> ListFinished;

    static std::vector<std::shared_ptr<const TableDuck>> GetTableList();
    bool IsFinished(const ItemData& item) const;
};
