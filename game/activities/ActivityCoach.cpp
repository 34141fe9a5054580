#include "activities/ActivityCoach.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "data/StorageManager.h"
#include "data/StorageProgressData.h"
#include "audio/AudioManager.h"
#include "engine/core/Asset.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/ResourcesManager.h"
#include "ui/UIWindow.h"

namespace {

// Stars a small child sees from across the table: 48 canvas units, 48 px on a 1080-high screen.
constexpr float kDotSize = 48.0f;
constexpr float kDotStep = 52.0f;
// Rows stand closer than stars side by side, so three rows stay within the top of the screen.
constexpr float kDotRowStep = 48.0f;
constexpr float kDotsMargin = 24.0f;
// Longer rows wrap: five beside the title still fit on a 4:3 screen.
constexpr int kDotsPerRow = 5;
constexpr float kHandSize = 140.0f;
// A tap hint comes down onto the picture from this far above it (canvas units).
constexpr float kTapLift = 160.0f;
constexpr float kPressedScale = 0.85f;
constexpr const char* kHandSprite = "UI/Pic/UIGameGuide/arrow_down";
// Big enough for a small finger.
constexpr float kSpeakerSize = 112.0f;
constexpr float kSpeakerMargin = 24.0f;
constexpr const char* kSpeakerSprite = "UI/Common/voice_on";
constexpr const char* kDotDone = "UI/RateUs/star_full";
constexpr const char* kDotToDo = "UI/RateUs/star_empty";

// Ray casts skip these pictures, so a dot or the hand does not take a press meant for what lies
// under it. The sprite may be null; the dots get theirs in ShowDots.
engine::Image* AddPicture(engine::GameObject& obj, std::shared_ptr<engine::Sprite> sprite) {
    auto* image = obj.AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// Puts `rect` against the side (`side` 1: right, -1: left) of the window's "Title", `margin`
// away and centred on it; in that top corner of the canvas when the window has no title.
void PlaceBesideTitle(engine::RectTransform& rect, const engine::GameObject& window, float side, float margin) {
    const float pivotX = side > 0.0f ? 0.0f : 1.0f;
    const engine::GameObject* title = window.Find("Title");
    if (const engine::RectTransform* titleRect = title ? title->rectTransform() : nullptr) {
        rect.SetAnchorMin(titleRect->anchorMin());
        rect.SetAnchorMax(titleRect->anchorMax());
        rect.SetPivot({pivotX, 0.5f});
        const glm::vec2 at = titleRect->anchoredPosition();
        const glm::vec2 size = titleRect->sizeDelta();
        const float edge = side > 0.0f ? size.x * (1.0f - titleRect->pivot().x) : -size.x * titleRect->pivot().x;
        rect.SetAnchoredPosition({at.x + edge + side * margin, at.y + size.y * (0.5f - titleRect->pivot().y)});
    } else {
        rect.SetAnchorMin({1.0f - pivotX, 1.0f});
        rect.SetAnchorMax({1.0f - pivotX, 1.0f});
        rect.SetPivot({1.0f - pivotX, 1.0f});
        rect.SetAnchoredPosition({-side * margin, -margin});
    }
}

}  // namespace

void ActivityCoach::Begin(UIWindow& window, int stages, std::string_view title) {
    _root = window.gameObject();
    _done = 0;
    _quiet = 0.0f;
    HideHand();
    MakeDots(stages);
    MakeSpeaker();
    if (!title.empty()) {
        const std::string text = TextOf(window, title);
        if (!text.empty()) Instruct(text);
    }
}

void ActivityCoach::Instruct(const std::string& text) {
    _instruction = text;
    SayInstruction();
}

void ActivityCoach::SayInstruction() const {
    if (!_instruction.empty()) Say(_instruction);
}

void ActivityCoach::Say(const std::string& key) const {
    AudioManager::Instance().PlayVoice(key, _root.Get());
}

void ActivityCoach::Speak(const std::string& key, const UIWindow& window) {
    AudioManager::Instance().PlayVoice(key, window.gameObject());
}

void ActivityCoach::MakeSpeaker() {
    if (!_root) return;
    if (_speaker) engine::GameObject::Destroy(_speaker.Get());
    engine::GameObject* speaker = engine::GameObject::Create(kSpeakerName, _root.Get(), true);
    _speaker = speaker;
    // Left of the title, mirroring the dots on its right; the top left corner without a title.
    engine::RectTransform* rect = speaker->rectTransform();
    PlaceBesideTitle(*rect, *_root, -1.0f, kSpeakerMargin);
    rect->SetSizeDelta({kSpeakerSize, kSpeakerSize});
    AddPicture(*speaker, ResourcesManager::Instance().LoadResource<engine::Sprite>(kSpeakerSprite))->raycastTarget =
        true;
    // The button is the window's child, so it never outlives the coach the window owns.
    speaker->AddComponent<engine::Button>()->onClick.AddListener([this] { SayInstruction(); });
}

std::string ActivityCoach::TextOf(const UIWindow& window, std::string_view path) {
    // A window without an object, a path that finds nothing and an object without a Text all give
    // an empty string, which Begin does not speak.
    const engine::GameObject* obj = window.gameObject() ? window.gameObject()->Find(path) : nullptr;
    const auto* text = obj ? obj->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

void ActivityCoach::MakeDots(int stages) {
    _stages = std::max(stages, 0);
    if (!_root) return;
    if (_dots) engine::GameObject::Destroy(_dots.Get());
    engine::GameObject* dots = engine::GameObject::Create(kDotsName, _root.Get(), true);
    _dots = dots;
    // Beside the title, to its right, where a child looks first and no decoration stands; the top
    // right corner of the canvas when the window has no title.
    engine::RectTransform* rect = dots->rectTransform();
    PlaceBesideTitle(*rect, *_root, 1.0f, kDotsMargin);
    const int columns = std::min(_stages, kDotsPerRow);
    const int rows = (_stages + kDotsPerRow - 1) / kDotsPerRow;
    rect->SetSizeDelta({kDotStep * static_cast<float>(columns), kDotRowStep * static_cast<float>(rows)});
    for (int i = 0; i < _stages; ++i) {
        engine::GameObject* dot = engine::GameObject::Create("Dot_" + std::to_string(i), dots, true);
        engine::RectTransform* r = dot->rectTransform();
        r->SetAnchorMin({0.0f, 1.0f});
        r->SetAnchorMax({0.0f, 1.0f});
        const float column = static_cast<float>(i % kDotsPerRow);
        const float row = static_cast<float>(i / kDotsPerRow);
        r->SetAnchoredPosition({kDotStep * (column + 0.5f), -kDotRowStep * (row + 0.5f)});
        r->SetSizeDelta({kDotSize, kDotSize});
        AddPicture(*dot, nullptr);
    }
    ShowDots();
}

void ActivityCoach::ShowDots() {
    if (!_dots) return;
    const auto done = engine::BuiltinResources::Load<engine::Sprite>(kDotDone);
    const auto toDo = engine::BuiltinResources::Load<engine::Sprite>(kDotToDo);
    for (int i = 0; i < _stages && i < _dots->childCount(); ++i)
        if (auto* image = _dots->GetChild(i)->GetComponent<engine::Image>())
            image->sprite = i < _done ? done : toDo;
}

void ActivityCoach::StageDone(int done) {
    done = std::clamp(done, 0, _stages);
    if (auto* storage = StorageManager::Instance(); storage && _root && done > _done)
        if (auto progress = storage->GetStorage<StorageProgressData>())
            for (int i = _done; i < done; ++i) progress->CountStage(_root->name());
    _done = done;
    ShowDots();
}

void ActivityCoach::RightMove() {
    _quiet = 0.0f;
    HideHand();
}

void ActivityCoach::WrongMove(engine::GameObject* piece) {
    AudioManager::Instance().PlaySound(kTryAgainSound);
    // A second wrong move while the first still wobbles lets it finish from where it rests.
    if (!piece || engine::Tween::IsTweening(piece)) return;
    const glm::quat rest = piece->transform().localRotation();
    // The callbacks may outlive the piece, so they hold a reference they can test instead of a
    // bare pointer.
    engine::Ref<engine::GameObject> target = piece;
    engine::Tween::Value(
        0.0f, 1.0f, kWobbleSeconds,
        [target, rest](float t) {
            if (!target) return;
            // Three swings that die away, ending where it started.
            const float degrees = kWobbleDegrees * std::sin(t * 6.2831853f * 3.0f) * (1.0f - t);
            // Built from the rest rotation each time, not from the current one, so the swings do
            // not add up.
            target->transform().SetLocalRotation(rest *
                                                 glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
        },
        piece)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([target, rest] {
            if (target) target->transform().SetLocalRotation(rest);
        });
}

void ActivityCoach::Tick(bool paused, const std::function<std::optional<Hint>()>& hint) {
    if (paused) {
        HideHand();
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (_showing) {
        _hintTime += dt;
        if (_hintTime >= static_cast<float>(kHintPasses) * (kHintMoveSeconds + kHintPressSeconds) ||
            !_hint.from || !_hint.to) {
            // The hand rests; a child still stuck gets it again after another quiet spell.
            HideHand();
            _quiet = 0.0f;
            return;
        }
        PlaceHand();
        return;
    }
    _quiet += dt;
    if (_quiet < kHintAfterSeconds || !hint || !_root) return;
    const std::optional<Hint> next = hint();
    if (!next || !next->from || !next->to) return;
    _hint = *next;
    _hintTime = 0.0f;
    _showing = true;
    if (!_hand) {
        engine::GameObject* hand = engine::GameObject::Create(kHandName, _root.Get(), true);
        // The fingertip is at the bottom of the picture: the pivot sits on it.
        hand->rectTransform()->SetPivot({0.5f, 0.0f});
        hand->rectTransform()->SetSizeDelta({kHandSize, kHandSize});
        AddPicture(*hand, ResourcesManager::Instance().LoadResource<engine::Sprite>(kHandSprite));
        _hand = hand;
    }
    _hand->SetAsLastSibling();
    _hand->SetActive(true);
    PlaceHand();
    // The hand shows what the words say.
    SayInstruction();
}

void ActivityCoach::PlaceHand() {
    if (!_hand || !_hint.from || !_hint.to) return;
    const float pass = kHintMoveSeconds + kHintPressSeconds;
    // Time within the current pass: the hand travels for kHintMoveSeconds, then presses for the
    // rest.
    const float inPass = std::fmod(_hintTime, pass);
    glm::vec3 to = _hint.to->transform().position();
    glm::vec3 from = _hint.from->transform().position();
    // The same object at both ends means a tap, so the start is raised to give the hand a path;
    // the lift is converted from canvas to world units.
    if (_hint.from == _hint.to) from.y += kTapLift * engine::Canvas::kWorldScale;
    const float t = std::min(inPass / kHintMoveSeconds, 1.0f);
    // Smoothstep, slow at both ends: t = 0.25 gives 0.0625 * 2.5, about 0.16.
    const float eased = t * t * (3.0f - 2.0f * t);
    _hand->transform().SetPosition(glm::mix(from, to, eased));
    // t stays at 1 through the press part of the pass, so the hand rests on the target at its
    // smaller size.
    _hand->transform().SetLocalScale(glm::vec3(t < 1.0f ? 1.0f : kPressedScale));
}

void ActivityCoach::HideHand() {
    _showing = false;
    if (_hand) _hand->SetActive(false);
}
