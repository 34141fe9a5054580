/*
 * Drives the game in a loop in which each pass looks up the open activity, checks the two reasons
 * to end, and then takes one step. A step does the first thing that applies: get past a prompt,
 * attend the reward, play the activity, press start, or wait a frame. An activity counts as
 * finished when the reward window appears, not when its strategy runs out of moves. Only an
 * opening or a finish restarts the stuck clock, so moves that lead nowhere still run into the
 * limit.
 */
#include "autoplay/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "autoplay/PointerGestures.h"
#include "autoplay/StrategyTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/SceneWalk.h"
#include "engine/ui/ScreenPosition.h"
#include "ui/UIManager.h"

namespace {

// The prompts and pages that stand in the way, top-most first, with the button that gets past
// each: never the exit prompt's confirm or the consent popup's decline.
constexpr std::pair<const char*, const char*> kWayOut[] = {
    {"UIExit", "BtnCancel"},
    {"UIUserAgreement", "Title/BtnArrow"},
    {"UIPrivacyPolicy", "Title/BtnArrow"},
    {"UIMsgBox", "Bg/BtnOKSingle"},
    {"UIMsgBox", "Bg/BtnOK"},
    {"UIMsgProtection", "BtnAccept"},
    {"UISetting", "BtnExit"},
};

// After the last finish, how long the hand-over to the next activity may take (reward and pause).
constexpr float kHandOverSeconds = 20.0f;

// Game time with one decimal, as the log shows it.
std::string Now() {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", engine::Time::time());
    return text;
}

// A window that exists but is inactive counts as not shown, unlike in TrackActivity, which takes
// it as the current activity.
UIWindow* Shown(std::string_view name) {
    UIWindow* window = UIManager::Instance().GetUIWindow<UIWindow>(name);
    return window && window->gameObject()->activeInHierarchy() ? window : nullptr;
}

engine::GameObject* ShownChild(const char* window, const char* path) {
    UIWindow* w = Shown(window);
    engine::GameObject* obj = w ? w->gameObject()->Find(path) : nullptr;
    return obj && obj->activeInHierarchy() ? obj : nullptr;
}

}  // namespace

// The same seed gives the same draws, but only in the same order: one more or one fewer call to
// the generator shifts every later pause and choice.
Autoplay::Autoplay(AutoPointer& pointer, Settings settings)
    : _pointer(pointer), _settings(settings), _rng(settings.seed ^ 0x5eedu) {}

float Autoplay::Uniform(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(_rng);
}

engine::Routine Autoplay::Pause(float minSeconds, float maxSeconds) {
    co_await engine::WaitForSeconds{Uniform(minSeconds, maxSeconds)};
}

engine::Routine Autoplay::Run() {
    _lastProgress = engine::Time::time();
    TrackActivity();
    // A reward already showing belongs to an activity someone else finished.
    if (Shown("UIFlyBalloon")) _activityDone = true;
    for (;;) {
        TrackActivity();
        if (Stuck()) co_return;
        if (_settings.cycles > 0 && rotations() >= _settings.cycles) {
            // The next activity being open and unfinished proves the hand-over. If none opens, the
            // time limit ends the run instead: after a last finish at 100 s, once 120 s have
            // passed.
            const bool handedOver = _activity && !_activityDone;
            if (handedOver || engine::Time::time() - _lastFinishAt > kHandOverSeconds) {
                engine::Log::Info("autoplay: ", _settings.cycles, " rotation(s) done at ", Now(), " s");
                co_return;
            }
        }
        co_await Step();
    }
}

void Autoplay::TrackActivity() {
    UIWindow* current = nullptr;
    std::string_view name;
    for (std::string_view candidate : StrategyTable::ActivityNames()) {
        if (UIWindow* w = UIManager::Instance().GetUIWindow<UIWindow>(candidate)) {
            current = w;
            name = candidate;
            break;
        }
    }
    // A destroyed window with no successor makes both sides null, so the old name and strategy
    // stay in place. Code that plays the strategy therefore tests `_activity` first.
    if (_activity.Get() == current) return;
    _activity = current;
    _activityName = std::string(name);
    _strategy = current ? StrategyTable::Make(name) : nullptr;
    _activityDone = false;
    if (current) {
        _lastProgress = engine::Time::time();
        engine::Log::Info("autoplay: ", _activityName, " opened at ", Now(), " s");
    }
}

void Autoplay::MarkFinished() {
    // Step calls this on every pass while the reward shows; the flag makes it count once per
    // opened activity. A reward with no activity open counts for nothing.
    if (!_activity || _activityDone) return;
    _activityDone = true;
    ++_finished[_activityName];
    _lastFinishAt = _lastProgress = engine::Time::time();
    engine::Log::Info("autoplay: ", _activityName, " finished at ", Now(), " s");
}

// Looks at the windows afresh instead of using `_activity`, because it runs every frame, also
// while a step is in the middle of a pause or a drag. The reward is tested first, so it wins over
// an activity still shown beneath it.
void Autoplay::NoteScreen() {
    std::string_view screen = "other";
    if (Shown("UIFlyBalloon")) {
        screen = "UIFlyBalloon";
    } else {
        const auto& names = StrategyTable::ActivityNames();
        const auto shown = std::find_if(names.begin(), names.end(),
                                        [](std::string_view name) { return Shown(name) != nullptr; });
        if (shown != names.end())
            screen = *shown;
        else if (Shown("UIMain"))
            screen = "UIMain";
    }
    if (screen == _onScreen) return;
    _onScreen = std::string(screen);
    engine::Log::Info("autoplay: ", _onScreen, " on screen from frame ", engine::Time::frameCount(), " at ", Now(),
                      " s");
}

int Autoplay::rotations() const {
    int fewest = -1;
    for (std::string_view name : StrategyTable::ActivityNames()) {
        // An activity never finished has no entry and counts as 0, which holds the whole result at
        // 0. With six activities finished twice and one once, the result is 1.
        const auto it = _finished.find(name);
        const int count = it == _finished.end() ? 0 : it->second;
        if (fewest < 0 || count < fewest) fewest = count;
    }
    return fewest < 0 ? 0 : fewest;
}

bool Autoplay::Stuck() {
    if (engine::Time::time() - _lastProgress <= _settings.stuckSeconds) return false;
    std::string open;
    for (const std::string& name : UIManager::Instance().WindowNames()) open += " " + name;
    engine::Log::Error("autoplay: no progress for ", _settings.stuckSeconds, " s",
                       _activity && !_activityDone ? " in " + _activityName : std::string(),
                       " (windows:", open, ")");
    _failed = true;
    return true;
}

engine::Routine Autoplay::Step() {
    // One button per step, then the loop looks again, so stacked prompts are closed one after
    // another. For a message box the single button is tried before the other.
    for (const auto& [window, button] : kWayOut) {
        if (engine::GameObject* obj = ShownChild(window, button)) {
            co_await TapObject(obj);
            co_return;
        }
    }
    if (UIWindow* balloon = Shown("UIFlyBalloon")) {
        MarkFinished();
        co_await BalloonStep(balloon);
        co_return;
    }
    if (_activity && !_activityDone && _strategy) {
        co_await PlayActivity();
        co_return;
    }
    if (engine::GameObject* start = ShownChild("UIMain", "BtnStart")) {
        co_await TapObject(start);
        co_return;
    }
    // The loop in Run has no wait of its own, so each path through a step must suspend; without
    // this one it would spin within a single frame.
    co_await engine::NextFrame{};
}

engine::Routine Autoplay::PlayActivity() {
    const std::optional<AutoMove> seen = _strategy->NextMove(*_activity);
    if (!seen) {
        co_await engine::NextFrame{};
        co_return;
    }
    // A look before the move; the move is played only if it is still the right one after it, from
    // where things stand now (a stage laid out meanwhile, a basket turned further).
    co_await Pause(0.15f, 0.4f);
    // The pause gave the game time to close the window, so the reference is tested again before it
    // is used.
    if (!_activity || !_strategy) co_return;
    const std::optional<AutoMove> move = _strategy->NextMove(*_activity);
    // Only the subject has to match; press point and target come from the second look. On a
    // mismatch nothing is played, and the next step starts over with a fresh first look.
    if (!move || !move->subject || move->subject != seen->subject) co_return;
    co_await PlayMove(*move);
}

engine::Routine Autoplay::PlayMove(AutoMove move) {
    if (move.kind == AutoMove::Kind::Tap) {
        co_await PointerGestures::Tap(_pointer, move.press);
    } else {
        engine::Ref<engine::GameObject> drop = move.dropOn;
        const glm::vec2 offset = move.dropOffset;
        glm::vec2 last = move.press;
        if (drop) last = engine::ScreenPosition(*drop) + offset;
        // The gesture can ask for its target repeatedly, and each call follows a moving drop
        // object. `last` keeps the latest point, so if the object vanishes mid-drag the finger
        // still has somewhere to go. Without a drop object it stays at the press point.
        auto to = [drop, offset, last]() mutable {
            if (drop) last = engine::ScreenPosition(*drop) + offset;
            return last;
        };
        co_await PointerGestures::Drag(_pointer, move.press, to, Uniform(0.3f, 0.6f));
    }
    if (_strategy) _strategy->Played(move);
    co_await Pause(0.1f, 0.3f);
}

engine::Routine Autoplay::TapObject(engine::Ref<engine::GameObject> obj) {
    co_await Pause(0.3f, 0.6f);
    // The button may have been destroyed or hidden during the pause; then nothing is tapped and
    // the next step decides anew.
    if (!obj || !obj->activeInHierarchy()) co_return;
    co_await PointerGestures::Tap(_pointer, engine::ScreenPosition(*obj));
    co_await Pause(0.2f, 0.4f);
}

engine::Routine Autoplay::BalloonStep(engine::Ref<UIWindow> balloon) {
    const double now = engine::Time::time();
    // A new reward window draws its own allowance of 0 to 2 pops, the first due 2 to 5 seconds
    // later. Later steps on the same window keep using it up.
    if (balloon != _balloon) {
        _balloon = balloon;
        _popsLeft = std::uniform_int_distribution<int>(0, 2)(_rng);
        _nextPopAt = now + Uniform(2.0f, 5.0f);
    }
    if (_popsLeft <= 0 || now < _nextPopAt) {
        co_await engine::NextFrame{};
        co_return;
    }
    // A balloon that has risen well into view and has not burst yet.
    const glm::vec2 screen = engine::ScreenSize();
    std::vector<engine::Ref<engine::GameObject>> inView;
    if (engine::GameObject* emitters = balloon->gameObject()->Find("BalloonEmitters")) {
        for (const auto& emitter : emitters->children()) {
            for (const auto& root : emitter->children()) {
                engine::GameObject* container = root->Find("BallonContainer");
                if (!root->activeInHierarchy() || !container || !container->activeInHierarchy()) continue;
                const glm::vec2 at = engine::ScreenPosition(*root);
                // On a 1920 x 1080 screen this keeps x between 150 and 1770 and y between 200 and
                // 830, measured from the bottom left.
                if (at.x > 150.0f && at.x < screen.x - 150.0f && at.y > 200.0f && at.y < screen.y - 250.0f)
                    inView.emplace_back(root.get());
            }
        }
    }
    // Leaves the allowance and the due time untouched, so the search repeats next frame. It also
    // protects the draw below, whose upper bound `size() - 1` would wrap around on an empty list.
    if (inView.empty()) {
        co_await engine::NextFrame{};
        co_return;
    }
    engine::Ref<engine::GameObject> target =
        inView[std::uniform_int_distribution<std::size_t>(0, inView.size() - 1)(_rng)];
    // Spent before the tap, whether or not the balloon bursts.
    --_popsLeft;
    _nextPopAt = now + Uniform(1.0f, 3.0f);
    co_await PointerGestures::Tap(_pointer, engine::ScreenPosition(*target));
}
