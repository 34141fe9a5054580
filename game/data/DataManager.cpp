/*
 * Draws a round of animals in two stages: first the kinds, without repeats, then one row for each
 * through GetRandomAniamlByType, which filters the table with GetListAnimalByType. The key is
 * picked from the rows found, and only after that is a bird or duck that clashes with it
 * exchanged. Nothing is cached here, so each lookup by kind scans the table again.
 */
#include "data/DataManager.h"

#include <array>
#include <string_view>

#include "data/E_Animal.h"
#include "data/TableManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"

namespace {

constexpr int kAnimalsPerRound = 6;

// Indexed by the kind's value, as E_Animal declares them.
constexpr std::array<std::string_view, kE_AnimalCount> kDisplayNames = {
    "狗", "猫", "鸟", "驴", "鸭子", "大象", "鱼", "长颈鹿", "狮子", "猴子", "熊猫", "兔子"};

}  // namespace

DataManager& DataManager::Instance() {
    return engine::RuntimeState<DataManager>();
}

std::vector<std::shared_ptr<const TableAnimal>> DataManager::GetSixAnimalRandom(
    std::shared_ptr<const TableAnimal>& keyTable) const {
    std::vector<int> remaining;
    for (int kind = 0; kind < kE_AnimalCount; ++kind) remaining.push_back(kind);

    std::vector<int> drawn;
    // Erasing what is drawn keeps the kinds distinct and leaves the other six of the twelve for
    // the swap below. The round size must not exceed the number of kinds, or the draw would index
    // an empty list.
    for (int i = 0; i < kAnimalsPerRound; ++i) {
        const int position = engine::Random::Range(0, static_cast<int>(remaining.size()));
        drawn.push_back(remaining[static_cast<std::size_t>(position)]);
        remaining.erase(remaining.begin() + position);
    }

    std::vector<std::shared_ptr<const TableAnimal>> result;
    for (int kind : drawn)
        if (auto row = GetRandomAniamlByType(kind)) result.push_back(std::move(row));

    keyTable =
        result.empty()
            ? nullptr
            : result[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(result.size())))];
    // A duck is a bird to any child: asked for one of the two, the other is swapped for a kind
    // not drawn (neither of the two is left among those).
    const int partner =
        !keyTable                                                  ? -1
        : keyTable->AnimalType == static_cast<int>(E_Animal::Bird) ? static_cast<int>(E_Animal::Duck)
        : keyTable->AnimalType == static_cast<int>(E_Animal::Duck) ? static_cast<int>(E_Animal::Bird)
                                                                   : -1;
    // A key of kind 4 (duck) makes the partner 2 (bird). The row is replaced in place, so the
    // order of the others holds, and the key itself is never touched because its kind differs from
    // the partner's.
    for (auto& row : result) {
        if (partner < 0 || row->AnimalType != partner) continue;
        // Each kind tried is used up, so one without rows is passed over and the loop ends.
        while (!remaining.empty()) {
            const int position = engine::Random::Range(0, static_cast<int>(remaining.size()));
            const int kind = remaining[static_cast<std::size_t>(position)];
            remaining.erase(remaining.begin() + position);
            if (auto other = GetRandomAniamlByType(kind)) {
                row = std::move(other);
                break;
            }
        }
    }
    return result;
}

std::shared_ptr<const TableAnimal> DataManager::GetRandomAniamlByType(int eAnimal) const {
    const auto rows = GetListAnimalByType(eAnimal);
    if (rows.empty()) {
        engine::Log::Error("DataManager: the animal table has no row of kind ", eAnimal);
        return nullptr;
    }
    return rows[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rows.size())))];
}

std::vector<std::shared_ptr<const TableAnimal>> DataManager::GetListAnimalByType(int eAnimal) const {
    std::vector<std::shared_ptr<const TableAnimal>> rows;
    // Without a loaded table the list stays empty, which GetRandomAniamlByType reports like a kind
    // without rows.
    if (const auto table = TableManager::Instance().GetTable<TableAnimal>())
        for (const auto& row : *table)
            if (row->AnimalType == eAnimal) rows.push_back(row);
    return rows;
}

std::string DataManager::GetAnimalNameByType(int eAnimal) const {
    // Tested before the cast, since a negative value would turn into a huge index.
    if (eAnimal < 0 || eAnimal >= kE_AnimalCount) return "未知";
    return std::string(kDisplayNames[static_cast<std::size_t>(eAnimal)]);
}
