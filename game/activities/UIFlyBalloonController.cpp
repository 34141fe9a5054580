/*
 * Runs a timed reward window whose emitter points release balloons that climb and burst when
 * tapped. Opening it builds one emitter per child of "BalloonEmitters" and starts the countdown
 * that closes it. Each emitter sends from its own loop, cloning the templates that PrivateAwake
 * looked up, so that lookup must come before OnOpenWindow. Delays go through GameHost timers that
 * name the balloon or its container as owner.
 */
#include "activities/UIFlyBalloonController.h"

#include "activities/ActivityCoach.h"
#include "audio/AudioManager.h"
#include "host/GameHost.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

namespace {

constexpr float kSendInterval = 3.0f;
constexpr float kMaxAnimDelay = 1.5f;
constexpr float kRiseSeconds = 80.0f;

// A burst balloon: the picture goes, the burst shows, and the balloon itself goes a moment later.
void Pop(const engine::Ref<engine::GameObject>& root) {
    if (!root) return;
    engine::GameObject* container = root->Find("BallonContainer");
    // A burst balloon keeps its button until its removal: a second tap must not sound again or
    // schedule a second removal.
    if (container && !container->activeSelf()) return;
    if (container) container->SetActive(false);
    if (engine::GameObject* bomb = root->Find("Bomb")) bomb->SetActive(true);
    AudioManager::Instance().PlaySound("BalloonBomb");
    // The short wait leaves the burst visible before the whole balloon is removed; the timer's
    // owner is the same object that the raw pointer names.
    GameHost::Instance().WaitForTime(
        root, [balloon = root.Get()] { engine::GameObject::Destroy(balloon); },
        UIFlyBalloonController::kPopRemoveSeconds);
}

}  // namespace

void UIFlyBalloonController::Open(std::function<void()> onClose) {
    UIWindow* window =
        UIManager::Instance().OpenWindow("UIFlyBalloon", UIWindowType::Normal, UIWindowLayer::None);
    // The action is stored after the window has opened, which is early enough because Close reads
    // it only after its 10 s wait.
    if (auto* balloons = dynamic_cast<UIFlyBalloonController*>(window))
        balloons->_onClose = std::move(onClose);
}

void UIFlyBalloonController::PrivateAwake() {
    _Ballons = FindObj("Prefabs/Ballons");
    _BallonsRoot = FindObj("Prefabs/BallonsRoot");
    _BalloonEmitters = FindObj("BalloonEmitters");
    _countBallons = _Ballons ? _Ballons->childCount() : 0;
}

void UIFlyBalloonController::OnOpenWindow(const UIWindowArgs&) {
    if (_BalloonEmitters)
        for (int i = 0; i < _BalloonEmitters->childCount(); ++i)
            _listBalloonEmitter.push_back(std::make_unique<BalloonEmitter>(
                *this, _BalloonEmitters->GetChild(i), _Ballons.Get(), _BallonsRoot.Get(), _countBallons));
    const std::string praise = ActivityCoach::TextOf(*this, "Praise/Text");
    if (!praise.empty()) ActivityCoach::Speak(praise, *this);
    StartRoutine(Close());
}

engine::Routine UIFlyBalloonController::Close() {
    co_await engine::WaitForSeconds{kShowSeconds};
    // The window closes before the action runs, so whatever the action opens isn't placed under
    // the reward.
    CloseWindowWithinUIMgr(true);
    if (_onClose) _onClose();
}

UIFlyBalloonController::BalloonEmitter::BalloonEmitter(UIFlyBalloonController& window,
                                                       engine::GameObject* emitterObj,
                                                       engine::GameObject* ballons,
                                                       engine::GameObject* ballonsRoot, int countBallons)
    : _emitterObj(emitterObj), _ballons(ballons), _ballonsRoot(ballonsRoot), _countBallons(countBallons) {
    // The window owns this emitter, so a loop owned by the window never outlives it.
    _sendBallon = GameHost::Instance().StartRoutine(SendLoop(), &window);
}

engine::Routine UIFlyBalloonController::BalloonEmitter::SendLoop() {
    while (true) {
        // The integer range leaves out its upper end: of 0 to 13, the ten values 4 to 13 send.
        // With tries at 0, 3, 6 and 9 s, an emitter gets four chances in a 10 s show, about three
        // balloons.
        if (engine::Random::Range(0, 14) >= 4) SendBallon();
        co_await engine::WaitForSeconds{kSendInterval};
    }
}

void UIFlyBalloonController::BalloonEmitter::SendBallon() {
    if (!_emitterObj || !_ballonsRoot) return;
    engine::GameObject* look =
        _ballons ? _ballons->GetChild(engine::Random::Range(0, _countBallons)) : nullptr;
    engine::GameObject* root = myHelp::CloneAndSetParent(_ballonsRoot.Get(), _emitterObj.Get());
    if (!root) return;
    engine::GameObject* container = root->Find("BallonContainer");

    // All emitters start together, so a random delay of up to 1.5 s keeps balloons sent at the
    // same moment from animating in step.
    const float delay = engine::Random::Range(0.0f, kMaxAnimDelay);
    GameHost::Instance().WaitForTime(
        container,
        [container] {
            if (auto* animator = container->GetComponent<engine::Animator>()) animator->SetEnabled(true);
        },
        delay);
    if (look && container) myHelp::CloneAndSetParent(look, container);

    // The listener keeps a Ref rather than a raw pointer, so Pop can test whether the balloon
    // still exists.
    if (auto* button = root->GetComponent<engine::Button>())
        button->onClick.AddListener([ref = engine::Ref<engine::GameObject>(root)] { Pop(ref); });

    // Every rise takes the same 80 s, so a random target height also varies the speed; the window
    // closes long before a rise ends.
    engine::Tween::MoveY(root, engine::Random::Range(25.0f, 45.0f), kRiseSeconds);
}

void UIFlyBalloonController::BalloonEmitter::Destory() {
    // Clearing the handle after the stop makes a repeated call do nothing.
    if (_sendBallon) GameHost::Instance().StopRoutine(_sendBallon);
    _sendBallon = engine::RoutineHandle();
}
