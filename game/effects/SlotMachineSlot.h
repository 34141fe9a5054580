// SlotMachineSlot: one reel of a slot machine: a ring of cards that scroll down, wrap from the
// bottom to the top, speed up, run at full speed for a given number of cards, slow down along an
// easing curve and stop with the cards back in their rest layout, optionally with a bounce.
//
//   reel.Init(config);
//   reel.RollToIndex(7, 2, 23, 1, true, [] { ... });   // passes 1 + 23 + 1 cards
//   reel.Update();                                      // once a frame, by the owner
//
// Every wrap brings the next data entry onto the top card, so after P wraps from data header H
// the centre card shows entry (H + P + d + 1) mod D. A roll given no full-speed cards goes from
// speeding up straight to slowing down, so the count of cards passed is always the sum asked for.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "effects/ISlotMachineCard.h"
#include "effects/SlotMachineData.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/tween/TweenSequence.h"

class SlotMachineSlot {
public:
    enum class State { SpeedUp = 0, FullSpeed = 1, Slowdown = 2, Stop = 3 };

    static constexpr float MAX_SPEED = 15.0f;  // cards per second
    static constexpr float MIN_SPEED = 1.0f;
    static constexpr float kStartSpeed = 20.0f;
    static constexpr float kSpeedUpRate = 80.0f;
    static constexpr float kCardGap = 14.5f;
    static constexpr float kBounceDepth = 35.0f;

    // False (with an error) for a reel that cannot roll: no cards, a card that is not an
    // ISlotMachineCard, fewer data entries than cards, or a centre outside the ring.
    bool Init(const SlotMachineSlotConfig& config);
    void RollToIndex(int targetIndex, int speedUpCards, int fullSpeedCards, int slowDownCards,
                     bool needBounce, std::function<void()> finishCallback);
    void Update();

    std::string GetCenterCardId() const;
    void ScaleCenterCard();

    int CardDataCount() const { return static_cast<int>(_config.cardsData.size()); }
    int HeaderDataIndex() const { return _indexDataHeader; }
    int DistanceBetweenBottomAndCenter() const { return _config.distanceBetweenBottomAndCenter; }
    State state() const { return _state; }
    float rollSpeed() const { return _rollSpeed; }
    float cardHeight() const { return _cardHeight; }
    int CenterCardIndex() const;
    ISlotMachineCard* Card(int ringIndex) const;

private:
    void PositionCheck();
    void EnterSlowdown();
    float SlowDownSpeed() const;
    void StopRoll();

    SlotMachineSlotConfig _config;
    bool _ready = false;
    int _indexCardHeader = 0, _indexCardTail = 0;
    int _indexDataHeader = 0, _indexDataTail = 0;
    float _cardHeight = 0.0f;
    int _speedUpCardCount = 0, _fullSpeedCardCount = 0, _slowDownCardCount = 0;
    int _maxSlowDownCardCount = 1;
    int _targetDataCardIndex = 0;
    State _state = State::Stop;
    float _rollSpeed = 0.0f;
    std::vector<glm::vec3> _slotPos;
    float _restContainerY = 0.0f;
    engine::SequenceHandle _bounce;
    bool _needBounce = false;
    std::function<void()> _finishCallback;
    engine::AnimationCurve _animationCurve;
};
