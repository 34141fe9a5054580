// SeatStage: the pieces and seats of one stage of a seat activity (shape fitting, sea shapes,
// animal shapes, ducks, colour matching): what each of them calls its UI<Name>Data.
//
//   SeatStage<TableDuck> stage;
//   auto pool = SeatStage<TableDuck>::GetTableList();
//   stage.Draw(pool, 3, SeatStage<TableDuck>::kNoBlank, true);   // three ducks, three seats
//   if (!stage.IsFinished(*stage.ListElement[0])) ...
//
// A seat and its piece are two ItemData holding the same row. Entries are shared so that a piece
// still held by the pointer outlives a stage that is replaced under it.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "data/TableManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

template <typename Row>
class SeatStage {
public:
    using RowPtr = std::shared_ptr<const Row>;

    class ItemData {
    public:
        explicit ItemData(RowPtr row) : ItemTable(std::move(row)) {}
        // The row: ItemTableShap, ItemTableDuck, ItemTableMathColor... in one name.
        RowPtr ItemTable;
        // The clone showing it; none until the window makes it.
        engine::Ref<engine::GameObject> ItemObj;
    };
    using Item = std::shared_ptr<ItemData>;

    static constexpr int kNoBlank = -1;

    // The pieces, in the order drawn.
    std::vector<Item> ListElement;
    // The seats, by row ID.
    std::vector<Item> ListShap;
    // The seats filled, in the order filled.
    std::vector<Item> ListFinished;

    // Every row of the table, in table order; none when the table is not loaded.
    static std::vector<RowPtr> GetTableList() {
        auto table = TableManager::Instance().GetTable<Row>();
        if (!table) return {};
        return {table->begin(), table->end()};
    }

    // Whether the seat of the item's row is filled.
    bool IsFinished(const ItemData& item) const {
        return std::any_of(ListFinished.begin(), ListFinished.end(),
                           [&](const Item& done) { return done->ItemTable->ID == item.ItemTable->ID; });
    }

    // Takes `count` distinct rows out of `pool` at random; each becomes a piece and, with
    // `withSeats`, but for the draw number `blank`, a seat. A short pool gives a smaller stage and
    // an error log.
    void Draw(std::vector<RowPtr>& pool, int count, int blank, bool withSeats) {
        if (static_cast<int>(pool.size()) < count)
            engine::Log::Error(Row::ClassName, " has ", pool.size(), " rows left; a stage needs ", count);
        for (int i = 0; i < count && !pool.empty(); ++i) {
            const int k = engine::Random::Range(0, static_cast<int>(pool.size()));
            ListElement.push_back(std::make_shared<ItemData>(pool[k]));
            _waiting.push_back(ListElement.back());
            if (withSeats && i != blank) ListShap.push_back(std::make_shared<ItemData>(pool[k]));
            pool.erase(pool.begin() + k);
        }
        if (withSeats)
            std::stable_sort(ListShap.begin(), ListShap.end(), [](const Item& a, const Item& b) {
                return a->ItemTable->ID < b->ItemTable->ID;
            });
    }

    // A piece not offered yet, at random, for pieces shown one at a time; null once all were.
    Item TakeWaiting() {
        if (_waiting.empty()) return nullptr;
        const int k = engine::Random::Range(0, static_cast<int>(_waiting.size()));
        Item item = _waiting[k];
        _waiting.erase(_waiting.begin() + k);
        return item;
    }
    const std::vector<Item>& Waiting() const { return _waiting; }

private:
    std::vector<Item> _waiting;
};
