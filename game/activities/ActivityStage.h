// ActivityStage: the stage steps the seat activities share: drawing a stage's rows from a table,
// the finished test by row ID, and going on once a stage is full.
//
//   ActivityStage::Draw(GetTableList(), "TableDuck", kElementCount, ActivityStage::kNoBlank,
//                       ListElement, ListShap, &ItemData::ItemTableDuck);
//   return ActivityStage::IsFinished(ListFinished, item, &ItemData::ItemTableDuck);
//   ActivityStage::StageDone(this, _count, kNextStageDelay, &UIDuckController::OpenNextStage);
//
// An entry is a shared ItemData holding its row in one named member; the member is passed as
// a pointer to member so every activity keeps its own name for it.
#pragma once

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "core/GameDriver.h"
#include "data/TableManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

class ActivityStage {
public:
    ActivityStage() = delete;

    static constexpr int kNoBlank = -1;

    template <typename Row>
    using RowPtr = std::shared_ptr<const Row>;

    // Every row of the table, in table order; none when the table is not loaded.
    template <typename Row>
    static std::vector<RowPtr<Row>> TableRows() {
        auto table = TableManager::Instance().GetTable<Row>();
        if (!table) return {};
        return {table->begin(), table->end()};
    }

    // Draws `count` distinct rows at random; each becomes an element and, but for the draw number
    // `blank`, a seat. Seats end in ID order. A short pool gives a smaller stage and an error log.
    template <typename Row, typename ItemData>
    static void Draw(std::vector<RowPtr<Row>> pool, std::string_view table, int count, int blank,
                     std::vector<std::shared_ptr<ItemData>>& elements,
                     std::vector<std::shared_ptr<ItemData>>& seats, RowPtr<Row> ItemData::*row) {
        if (static_cast<int>(pool.size()) < count)
            engine::Log::Error(table, " has ", pool.size(), " rows; a stage needs ", count);
        for (int i = 0; i < count && !pool.empty(); ++i) {
            const int k = engine::Random::Range(0, static_cast<int>(pool.size()));
            elements.push_back(std::make_shared<ItemData>(pool[k]));
            if (i != blank) seats.push_back(std::make_shared<ItemData>(pool[k]));
            pool.erase(pool.begin() + k);
        }
        std::stable_sort(seats.begin(), seats.end(),
                         [row](const auto& a, const auto& b) { return ((*a).*row)->ID < ((*b).*row)->ID; });
    }

    // Whether a finished entry holds the same row ID as `item`.
    template <typename Row, typename ItemData>
    static bool IsFinished(const std::vector<std::shared_ptr<ItemData>>& finished, const ItemData& item,
                           RowPtr<Row> ItemData::*row) {
        return std::any_of(finished.begin(), finished.end(),
                           [&](const auto& done) { return ((*done).*row)->ID == (item.*row)->ID; });
    }

    // A full stage: the last one finishes the window, any other opens the next stage `delay` s on.
    // True when the next stage was scheduled.
    template <typename Window>
    static bool StageDone(Window* window, int& stagesLeft, float delay, void (Window::*openNext)()) {
        if (--stagesLeft <= 0) {
            window->OnFinish();
            return false;
        }
        if (!GameDriver::Instance) return false;
        GameDriver::Instance->WaitForTime(
            window, [window, openNext] { (window->*openNext)(); }, delay);
        return true;
    }
};
