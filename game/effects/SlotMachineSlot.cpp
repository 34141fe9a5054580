/*
 * Runs a reel as a ring: the cards keep their places in the configuration while running indices
 * mark the bottom card, the top card and the data entries they show. Init checks the configuration
 * and records the rest layout, and RollToIndex sets the counts for a roll. Update then moves the
 * cards down, and PositionCheck lifts the bottom card to the top when it has dropped far enough.
 * Those wraps, not elapsed time, count down the phases until StopRoll restores the layout and
 * reports the end.
 */
#include "effects/SlotMachineSlot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "util/MathfUtils.h"

namespace {
engine::GameObject* CardObject(const engine::Ref<engine::Component>& card) {
    return card ? card->gameObject() : nullptr;
}
}  // namespace

bool SlotMachineSlot::Init(const SlotMachineSlotConfig& config) {
    _config = config;
    // Stays false on every early return below, which makes RollToIndex refuse the reel.
    _ready = false;
    _state = State::Stop;
    const int cards = static_cast<int>(config.cards.size());
    if (cards == 0) {
        engine::Log::Error("SlotMachineSlot: a reel without cards");
        return false;
    }
    for (const auto& card : config.cards)
        if (!card || !dynamic_cast<ISlotMachineCard*>(card.Get())) {
            engine::Log::Error("SlotMachineSlot: every card must be a slot-machine card");
            return false;
        }
    // The first cards take entries 0 to cards - 1, so a shorter data list would be read past its
    // end.
    if (CardDataCount() < cards) {
        engine::Log::Error("SlotMachineSlot: ", CardDataCount(), " data entries for ", cards, " cards");
        return false;
    }
    // The centre sits d + 1 places above the bottom and must not pass the top card: 5 cards allow
    // d from 0 to 3. A single card allows no d at all, so a reel needs at least two.
    if (config.distanceBetweenBottomAndCenter < 0 || config.distanceBetweenBottomAndCenter > cards - 2) {
        engine::Log::Error("SlotMachineSlot: the centre card ", config.distanceBetweenBottomAndCenter + 1,
                           " above the bottom is outside a ring of ", cards);
        return false;
    }
    engine::RectTransform* lastRect = Card(cards - 1)->SlotRect();
    // This is the distance from one card to the next, not the bare height: a card 200 high gives
    // 214.5. The last card's height stands for the whole reel.
    _cardHeight = (lastRect ? lastRect->rect().height : 0.0f) + kCardGap;
    _indexCardHeader = 0;
    _indexCardTail = cards - 1;
    _indexDataHeader = 0;
    _indexDataTail = cards - 1;
    _slotPos.clear();
    // Stored from the bottom up; StopRoll relies on that order.
    for (const auto& card : config.cards) _slotPos.push_back(CardObject(card)->transform().localPosition());
    // The bounce and an interrupted bounce both return to this height, so Init has to run while
    // the container is at rest.
    if (config.slotTransform) _restContainerY = config.slotTransform->transform().localPosition().y;
    // Falls from 1 at the start of the slow-down to 0 at its end.
    _animationCurve = engine::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    for (int i = 0; i < cards; ++i) Card(i)->OnRefreshCard(_config.cardsData[static_cast<std::size_t>(i)]);
    _ready = true;
    return true;
}

ISlotMachineCard* SlotMachineSlot::Card(int ringIndex) const {
    if (ringIndex < 0 || ringIndex >= static_cast<int>(_config.cards.size())) return nullptr;
    return dynamic_cast<ISlotMachineCard*>(_config.cards[static_cast<std::size_t>(ringIndex)].Get());
}

// The three counts alone decide where the reel stops, so the caller must derive them from the
// target and the current header, as SlotMachine::CardsToPass does.
void SlotMachineSlot::RollToIndex(int targetIndex, int speedUpCards, int fullSpeedCards, int slowDownCards,
                                  bool needBounce, std::function<void()> finishCallback) {
    if (!_ready) {
        engine::Log::Error("SlotMachineSlot: RollToIndex on a reel that was not set up");
        return;
    }
    if (targetIndex >= CardDataCount()) engine::Log::Error("index out of cards range");
    _speedUpCardCount = speedUpCards;
    _fullSpeedCardCount = fullSpeedCards;
    // At least one: the slow-down speed divides by it.
    _slowDownCardCount = std::max(1, slowDownCards);
    // Kept as the divisor for progress, because the working count runs down to zero.
    _maxSlowDownCardCount = _slowDownCardCount;
    _targetDataCardIndex = targetIndex;
    _needBounce = needBounce;
    _finishCallback = std::move(finishCallback);
    _state = State::SpeedUp;
    // The start speed of 20 is already above MAX_SPEED, so the first wrap ends the speed-up and
    // sets the speed to 15, even if more speed-up cards were asked for.
    _rollSpeed = kStartSpeed;
    if (_bounce && _bounce->IsPlaying()) {
        // A bounce still under way is dropped; the container goes back to its rest height.
        _bounce->Kill();
        if (engine::GameObject* container = _config.slotTransform.Get()) {
            glm::vec3 p = container->transform().localPosition();
            container->transform().SetLocalPosition({p.x, _restContainerY, p.z});
        }
    }
    _bounce = nullptr;
    // Undoes the enlargement that ScaleCenterCard may have left on a card.
    for (const auto& card : _config.cards)
        if (engine::GameObject* obj = CardObject(card)) engine::Tween::Scale(obj, 1.0f, 0.1f);
}

void SlotMachineSlot::Update() {
    if (_state == State::Stop) return;
    // At most one card height per frame, because PositionCheck wraps a single card per call. At
    // speed 15 a frame of 0.1 s would move 1.5 cards and is cut to 1.
    const float step = _cardHeight * std::min(1.0f, engine::Time::deltaTime() * _rollSpeed);
    for (const auto& card : _config.cards) {
        engine::GameObject* obj = CardObject(card);
        if (!obj) continue;
        glm::vec3 p = obj->transform().localPosition();
        obj->transform().SetLocalPosition({p.x, p.y - step, p.z});
    }
    PositionCheck();
}

void SlotMachineSlot::PositionCheck() {
    engine::GameObject* bottom = CardObject(_config.cards[static_cast<std::size_t>(_indexCardHeader)]);
    engine::GameObject* top = CardObject(_config.cards[static_cast<std::size_t>(_indexCardTail)]);
    if (!bottom || !top) return;
    // With d = 1 and a card distance of 200, the bottom card wraps once its y is below -400.
    const float wrapBelow = -_cardHeight * static_cast<float>(DistanceBetweenBottomAndCenter() + 1);
    if (!(bottom->transform().localPosition().y < wrapBelow)) return;

    glm::vec3 above = top->transform().localPosition();
    // Placed relative to the top card's present position rather than a fixed height, so the
    // overshoot of this frame carries over and the spacing stays even.
    bottom->transform().SetLocalPosition({above.x, above.y + _cardHeight, above.z});
    const int cards = static_cast<int>(_config.cards.size());
    _indexCardHeader = MathfUtils::RepeatInt(_indexCardHeader + 1, 0, cards - 1);
    _indexCardTail = MathfUtils::RepeatInt(_indexCardTail + 1, 0, cards - 1);
    _indexDataHeader = MathfUtils::RepeatInt(_indexDataHeader + 1, 0, CardDataCount() - 1);
    _indexDataTail = MathfUtils::RepeatInt(_indexDataTail + 1, 0, CardDataCount() - 1);
    // The indices must have advanced first: the new tail is the card just lifted, and it takes the
    // next entry. With 5 cards and 8 entries, the first wrap shows entry 5.
    Card(_indexCardTail)->OnRefreshCard(_config.cardsData[static_cast<std::size_t>(_indexDataTail)]);

    switch (_state) {
        case State::SpeedUp:
            --_speedUpCardCount;
            _rollSpeed += engine::Time::deltaTime() * kSpeedUpRate;
            if (_speedUpCardCount <= 0 || _rollSpeed >= MAX_SPEED) {
                _state = State::FullSpeed;
                _rollSpeed = MAX_SPEED;
                if (_fullSpeedCardCount <= 0) EnterSlowdown();
            }
            break;
        case State::FullSpeed:
            --_fullSpeedCardCount;
            if (_fullSpeedCardCount <= 0) EnterSlowdown();
            break;
        case State::Slowdown:
            --_slowDownCardCount;
            _rollSpeed = SlowDownSpeed();
            if (_slowDownCardCount <= 0) StopRoll();
            break;
        case State::Stop:
            break;
    }
}

// Progress goes from 0 to 1 as the count runs down, taking the speed from 1 + 15 = 16 to 1. With a
// single slow card, progress stays 0 until the wrap that stops the reel, so it rolls at 16 up to
// the stop.
float SlotMachineSlot::SlowDownSpeed() const {
    const float done = static_cast<float>(_maxSlowDownCardCount - _slowDownCardCount) /
                       static_cast<float>(_maxSlowDownCardCount);
    return MIN_SPEED + _animationCurve.Evaluate(done) * MAX_SPEED;
}

void SlotMachineSlot::EnterSlowdown() {
    _state = State::Slowdown;
    _rollSpeed = SlowDownSpeed();
}

void SlotMachineSlot::StopRoll() {
    _state = State::Stop;
    const int cards = static_cast<int>(_config.cards.size());
    // The ring has turned, so rest positions are dealt out from the current header: with 5 cards
    // and header 2, cards 2, 3, 4, 0, 1 take positions 0 to 4.
    for (int i = 0; i < cards; ++i) {
        const int ring = MathfUtils::RepeatInt(_indexCardHeader + i, 0, cards - 1);
        if (engine::GameObject* obj = CardObject(_config.cards[static_cast<std::size_t>(ring)]))
            obj->transform().SetLocalPosition(_slotPos[static_cast<std::size_t>(i)]);
    }
    // A copy, because the callback may start another roll, which overwrites the member while the
    // function is still running.
    std::function<void()> finish = _finishCallback;
    engine::GameObject* container = _config.slotTransform.Get();
    // With a bounce the callback waits for both moves, 0.25 s in all, and the centre card is not
    // enlarged here; a caller who wants that uses ScaleCenterCard.
    if (_needBounce && container) {
        _bounce = engine::Tween::Sequence(container);
        _bounce->Append(engine::Tween::LocalMoveY(container, _restContainerY - kBounceDepth, 0.15f))
            ->Append(engine::Tween::LocalMoveY(container, _restContainerY, 0.1f))
            ->AppendCallback([finish] {
                if (finish) finish();
            });
        return;
    }
    if (!_needBounce) ScaleCenterCard();
    if (finish) finish();
}

// Counts up from the header and wraps round the ring: header 3, d = 1 and 5 cards give 5, which is
// card 0.
int SlotMachineSlot::CenterCardIndex() const {
    return MathfUtils::RepeatInt(_indexCardHeader + DistanceBetweenBottomAndCenter() + 1, 0,
                                 static_cast<int>(_config.cards.size()) - 1);
}

std::string SlotMachineSlot::GetCenterCardId() const {
    ISlotMachineCard* card = Card(CenterCardIndex());
    return card ? card->GetCardId() : std::string();
}

void SlotMachineSlot::ScaleCenterCard() {
    ISlotMachineCard* card = Card(CenterCardIndex());
    if (!card) return;
    card->AddEffect();
    if (engine::GameObject* obj = CardObject(_config.cards[static_cast<std::size_t>(CenterCardIndex())]))
        engine::Tween::Scale(obj, 1.2f, 0.3f);
}
