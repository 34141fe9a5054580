/*
 * Turns chosen data entries into card counts for five reels and staggers their starts. Init must
 * come first, since it builds the reels; Start works out how far each must roll and schedules it,
 * and Update then drives the rolling frame by frame.
 */
#include "effects/SlotMachine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

bool SlotMachine::Init(const SlotMachineData& data) {
    _slots = {};
    if (data.slotDataList.size() < kReelCount) {
        engine::Log::Error("SlotMachine: ", data.slotDataList.size(), " reel configurations, ", kReelCount,
                           " needed");
        return false;
    }
    bool ok = true;
    for (int k = 0; k < kReelCount; ++k) {
        auto reel = std::make_shared<SlotMachineSlot>();
        // The reel's Init stands left of && so that it still runs after an earlier reel has
        // failed.
        ok = reel->Init(data.slotDataList[static_cast<std::size_t>(k)]) && ok;
        _slots[static_cast<std::size_t>(k)] = std::move(reel);
    }
    _defaultTimer = data.slotDataList.front().slotTransform;
    return ok;
}

void SlotMachine::Update(float) {
    for (const auto& reel : _slots)
        if (reel) reel->Update();
}

SlotMachineSlot* SlotMachine::GetSlot(int index) const {
    if (index < 0 || index >= kReelCount) return nullptr;
    return _slots[static_cast<std::size_t>(index)].get();
}

// Solves (header + passed + d + 1) mod D = target for the passed cards, plus whole turns. With k =
// 0, D = 10, target 3, d = 1 and header 4 this gives 20 + 3 - 1 - 4 - 1 = 17, and (4 + 17 + 1 + 1)
// mod 10 is 3.
int SlotMachine::CardsToPass(const SlotMachineSlot& reel, int k, int target) {
    const int turns = k < kReelCount - 1 ? k + 2 : 6;
    return turns * reel.CardDataCount() + target - reel.DistanceBetweenBottomAndCenter() -
           reel.HeaderDataIndex() - 1;
}

void SlotMachine::StartReel(SlotMachineSlot& reel, int k, int target, int slowLevelForThird,
                            std::function<void()> finish) {
    constexpr int kSpeedUpCards = 2;  // the first wrap always ends the speed-up
    const int total = CardsToPass(reel, k, target);
    // The last reel's long slow-down may not eat into the one speed-up card.
    const int slowDown =
        std::clamp(k < kReelCount - 1 ? 1 : 2 * slowLevelForThird + 1, 1, std::max(1, total - 1));
    // The three phases must add up to total. For 57 cards and 5 slow ones, 51 remain at full
    // speed: 1 + 51 + 5 = 57.
    const int fullSpeed = std::max(0, total - 1 - slowDown);
    reel.RollToIndex(target, kSpeedUpCards, fullSpeed, slowDown, true, std::move(finish));
}

void SlotMachine::Start(const std::array<int, kReelCount>& targetIndex,
                        const std::array<std::function<void()>, kReelCount>& finishCallback,
                        int slowLevelForThird, engine::GameObject* timer) {
    // Init fills either all the slots or none, so the first one answers for the rest.
    if (!_slots[0]) {
        engine::Log::Error("SlotMachine: Start before Init");
        return;
    }
    engine::GameObject* host = timer ? timer : _defaultTimer.Get();
    if (!host) {
        engine::Log::Error("SlotMachine: no object to time the reels' start");
        return;
    }
    auto sequence = engine::Tween::Sequence(host);
    for (int k = 0; k < kReelCount; ++k) {
        // Held weakly, so a delayed start does nothing once Init has replaced the reels.
        std::weak_ptr<SlotMachineSlot> reel = _slots[static_cast<std::size_t>(k)];
        auto start = [reel, k, target = targetIndex[static_cast<std::size_t>(k)], slowLevelForThird,
                      finish = finishCallback[static_cast<std::size_t>(k)]] {
            if (auto r = reel.lock()) StartReel(*r, k, target, slowLevelForThird, finish);
        };
        if (k == 0)
            start();
        else
            sequence->InsertCallback(kStartInterval * static_cast<float>(k), start);
    }
}
