// SlotMachineSlotConfig and SlotMachineData: how the reels of a slot machine are made up.
// Each reel has at least as many data entries as cards, and its centre card is the (d + 1)-th
// above the bottom card, d = distanceBetweenBottomAndCenter (0 <= d <= cards - 2).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

struct SlotMachineSlotConfig {
    // Components that are ISlotMachineCards, bottom card first, laid out at their rest positions.
    std::vector<engine::Ref<engine::Component>> cards;
    std::vector<std::string> cardsData;
    engine::Ref<engine::GameObject> slotTransform;  // the reel's container, moved by the bounce
    int distanceBetweenBottomAndCenter = 1;
};

struct SlotMachineData {
    std::vector<SlotMachineSlotConfig> slotDataList;  // the machine uses the first 5
};
