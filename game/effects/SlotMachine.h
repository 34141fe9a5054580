// SlotMachine: five reels started one after the other (0.15 s apart) that stop with the chosen
// data entry of each in its centre; reel k spins one more full turn of its data than reel k - 1,
// and the last reel slows down over 2 * slowLevelForThird + 1 cards.
//
//   machine.Init(data);                                    // the first 5 reel configurations
//   machine.Start({3, 1, 4, 1, 5}, {nullptr, ..., onLast}, 2);
//   machine.Update(dt);                                    // once a frame, by the owner
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "effects/SlotMachineData.h"
#include "effects/SlotMachineSlot.h"

namespace engine {
class GameObject;
}

class SlotMachine {
public:
    static constexpr int kReelCount = 5;
    static constexpr float kStartInterval = 0.15f;

    // False (with an error) for fewer than 5 configurations or a reel that cannot roll.
    bool Init(const SlotMachineData& data);
    // Reels read the engine's frame time; the argument is not used.
    void Update(float deltaTime);
    // `timer` hosts the start delays (they die with it); null uses the first reel's container.
    void Start(const std::array<int, kReelCount>& targetIndex,
               const std::array<std::function<void()>, kReelCount>& finishCallback, int slowLevelForThird,
               engine::GameObject* timer = nullptr);

    SlotMachineSlot* GetSlot(int index) const;
    SlotMachineSlot* GetSlot_0() const { return GetSlot(0); }
    SlotMachineSlot* GetSlot_1() const { return GetSlot(1); }
    SlotMachineSlot* GetSlot_2() const { return GetSlot(2); }
    SlotMachineSlot* GetSlot_3() const { return GetSlot(3); }
    SlotMachineSlot* GetSlot_4() const { return GetSlot(4); }

    // Cards reel `k` passes in all to bring `target` into the centre from its current header.
    static int CardsToPass(const SlotMachineSlot& reel, int k, int target);

private:
    static void StartReel(SlotMachineSlot& reel, int k, int target, int slowLevelForThird,
                          std::function<void()> finish);

    std::array<std::shared_ptr<SlotMachineSlot>, kReelCount> _slots;
    engine::Ref<engine::GameObject> _defaultTimer;
};
