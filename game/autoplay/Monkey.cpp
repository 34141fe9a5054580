/*
 * Sends a fixed number of random events, one at a time. Run awaits OneEvent, which draws a kind,
 * asks PickPressPoint for a start that no quit button covers, and plays the gesture through
 * PointerGestures. The draws share one generator, so adding or reordering one changes what a seed
 * replays.
 */
#include "autoplay/Monkey.h"

#include <vector>

#include "autoplay/PointerGestures.h"
#include "autoplay/QuitButtons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneWalk.h"
#include "engine/ui/ScreenPosition.h"
#include "engine/ui/UiGraphics.h"

namespace {

constexpr int kPointTries = 8;

PointerGestures::ReleaseFilter SafeRelease() {
    // Tested when the finger lifts, not when the gesture starts, so a prompt that opened in
    // between is taken into account.
    return [](glm::vec2 at) { return QuitButtons::AwayFrom(at); };
}

}  // namespace

Monkey::Monkey(AutoPointer& pointer, int events, std::uint32_t seed)
    : _pointer(pointer), _events(events), _rng(seed) {}

float Monkey::Uniform(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(_rng);
}

glm::vec2 Monkey::AnyPoint() {
    const glm::vec2 size = engine::ScreenSize();
    return {Uniform(0.0f, size.x - 1.0f), Uniform(0.0f, size.y - 1.0f)};
}

glm::vec2 Monkey::AimedPoint() {
    // Buttons steer through the screens; pictures are the activities' pieces.
    std::vector<const engine::GameObject*> targets;
    const bool buttons = std::bernoulli_distribution(0.5)(_rng);
    if (buttons) {
        engine::WalkActive([&](engine::GameObject& obj) {
            if (obj.GetComponent<engine::Button>()) targets.push_back(&obj);
            return true;
        });
    } else {
        for (const engine::Graphic* graphic : engine::GraphicsInDrawOrder())
            if (graphic->gameObject()) targets.push_back(graphic->gameObject());
    }
    // With an empty list, size() - 1 below would wrap round to a huge index.
    if (targets.empty()) return AnyPoint();
    const engine::GameObject* target =
        targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(_rng)];
    return engine::ScreenPosition(*target) + glm::vec2(Uniform(-30.0f, 30.0f), Uniform(-30.0f, 30.0f));
}

bool Monkey::PickPressPoint(glm::vec2& out) {
    for (int i = 0; i < kPointTries; ++i) {
        out = std::bernoulli_distribution(0.5)(_rng) ? AnyPoint() : AimedPoint();
        if (!QuitButtons::Cover(out)) return true;
        // Counts points, not events: one event can add up to eight.
        ++_avoided;
    }
    return false;
}

engine::Routine Monkey::Run() {
    while (_sent < _events) {
        co_await OneEvent();
        // An event that found no press point counts too, so the loop ends even when quit buttons
        // cover the whole screen.
        ++_sent;
        co_await PointerGestures::Frames(std::uniform_int_distribution<int>(0, 2)(_rng));
    }
}

engine::Routine Monkey::OneEvent() {
    const float kind = Uniform(0.0f, 1.0f);
    // The bands give 7% back key, 43% taps, 44% drags and 6% holds; a draw of 0.30 is a tap.
    if (kind < 0.07f) {
        _pointer.PressBack();
        co_await engine::NextFrame{};
        co_return;
    }
    glm::vec2 press;
    if (!PickPressPoint(press)) {
        co_await engine::NextFrame{};
        co_return;
    }
    if (kind < 0.50f) {
        co_await PointerGestures::Tap(_pointer, press, SafeRelease());
    } else if (kind < 0.94f) {
        const glm::vec2 to = std::bernoulli_distribution(0.5)(_rng) ? AnyPoint() : AimedPoint();
        co_await PointerGestures::Drag(
            _pointer, press, [to] { return to; }, Uniform(0.02f, 0.1f), SafeRelease());
    } else {
        co_await PointerGestures::Hold(_pointer, press, Uniform(0.3f, 0.6f), SafeRelease());
    }
}
