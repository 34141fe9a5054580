/*
 * Runs the cycle of activities: an index is drawn from those left, its window can be made ready
 * ahead, and the hand-over opens it and strikes it from the list. _drawnIndex ties these steps
 * together, so that what PrepareNext loads is what OpenNextStudyModel opens, while _ahead owns the
 * preparation until the window is open. Both ways of opening, the draw and the child's choice,
 * first ask RestDue, which compares the seconds Update has added up with the parents' limit. The
 * flight helpers at the end are independent of this.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "activities/ActivityPictures.h"
#include "activities/UIFlyBalloonController.h"
#include "audio/AudioManager.h"
#include "core/WindowAhead.h"
#include "data/StorageManager.h"
#include "data/StorageParentData.h"
#include "data/StorageProgressData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "shell/UIExitController.h"
#include "shell/UIRestController.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiRoot.h"
#include "util/LocalDate.h"

const std::vector<std::string>& GameManager::ActivityWindows() {
    static const std::vector<std::string> windows{
        "UIListenAndLookfor", "UISelectShap",    "UIFarmOrWild", "UIAnimalShap",
        "UIMatchColor",       "UISelectShapSea", "UIDuck"};
    return windows;
}

GameManager::GameManager() : _listUiWindow(ActivityWindows()) {}

GameManager::~GameManager() = default;

void GameManager::OnDestroy() {
    _ahead.reset();
}

void GameManager::Awake() {
    engine::Input::SetMultiTouchEnabled(true);
}

void GameManager::Start() {
    ResetRandomList();
}

namespace {

std::shared_ptr<StorageProgressData> Progress() {
    auto* storage = StorageManager::Instance();
    return storage ? storage->GetStorage<StorageProgressData>() : nullptr;
}

}  // namespace

void GameManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Back)) UIExitController::Open();
    // Play time is the time an activity (with its reward) is on screen, on the device's clock.
    if (_nowStudyModle && !_nowStudyModle->gameObject()->IsDestroying())
        if (auto progress = Progress()) progress->AddSeconds(LocalDate::Today(), engine::Time::unscaledDeltaTime());
}

// Without storage, or with a limit of zero or less, no rest is due. A limit of 20 minutes is
// reached at 1200 seconds, the exact value included. An allowance is a stored day, so it lapses by
// itself when the date changes.
bool GameManager::RestDue() const {
    auto* storage = StorageManager::Instance();
    auto parent = storage ? storage->GetStorage<StorageParentData>() : nullptr;
    auto progress = Progress();
    if (!parent || !progress || parent->DailyMinutes() <= 0) return false;
    const std::string today = LocalDate::Today();
    return _allowedDay != today && progress->SecondsOn(today) >= parent->DailyMinutes() * 60.0f;
}

void GameManager::AllowMoreToday() {
    _allowedDay = LocalDate::Today();
}

// _drawnIndex is kept, so an activity drawn before the rest is still the next one a hand-over
// opens, unless the child picks one first.
void GameManager::ShowRest() {
    _ahead.reset();
    if (_nowStudyModle) UIManager::Instance().CloseWindow(_nowStudyModle->WindowName(), true);
    _nowStudyModle = nullptr;
    UIRestController::Open();
}

void GameManager::Opened(const std::string& name) {
    // Counts only when a window did open, so this must run after _nowStudyModle is assigned.
    if (auto progress = Progress(); progress && _nowStudyModle) progress->CountStarted(name);
}

void GameManager::ResetRandomList() {
    // Appends without clearing, so call it on an empty list; otherwise an index would be in the
    // list twice.
    for (int i = 0; i < static_cast<int>(_listUiWindow.size()); ++i) _listTargetList.push_back(i);
}

void GameManager::OpenNextStudyModel() {
    if (engine::Runtime::Current()) {
        const std::int64_t frame = engine::Time::frameCount();
        if (frame == _lastOpenFrame) {
            engine::Log::Warning("OpenNextStudyModel: an activity was already opened in frame ", frame);
            return;
        }
        // Set before the rest check, so a second call in the frame that showed the rest screen is
        // ignored too.
        _lastOpenFrame = frame;
    }

    if (RestDue()) {
        ShowRest();
        return;
    }
    if (_nowStudyModle) UIManager::Instance().CloseWindow(_nowStudyModle->WindowName(), true);
    const int index = DrawNext();
    _drawnIndex = -1;
    const std::string& name = _listUiWindow[static_cast<std::size_t>(index)];
    engine::Log::Error("!!!!!!!!  ", index);
    UseAheadFor(name);
    _nowStudyModle = UIManager::Instance().OpenWindow(name, UIWindowType::Normal, UIWindowLayer::None, false, {});
    _ahead.reset();
    std::erase(_listTargetList, index);
    Opened(name);
}

// Repeated calls give the same index until an opening clears it, and the draw itself leaves it in
// the list. With 1, 4 and 6 left, position 1 gives index 4.
int GameManager::DrawNext() {
    if (_drawnIndex >= 0) return _drawnIndex;
    if (_listTargetList.empty()) ResetRandomList();
    const int position = engine::Random::Range(0, static_cast<int>(_listTargetList.size()));
    _drawnIndex = _listTargetList[static_cast<std::size_t>(position)];
    return _drawnIndex;
}

void GameManager::PrepareNext() {
    const std::string& name = _listUiWindow[static_cast<std::size_t>(DrawNext())];
    const std::string templatePath = UiRoot::TemplatePathOf(name);
    // A second call for the same window keeps the work under way; only another template replaces
    // it.
    if (!_ahead || _ahead->TemplatePath() != templatePath) {
        ActivityPictures::Ahead pictures = ActivityPictures::Of(name);
        _ahead = std::make_unique<WindowAhead>(templatePath, std::move(pictures.paths),
                                               std::vector<std::string>{AudioManager::VoiceFolder()},
                                               std::move(pictures.draw));
    }
}

std::string GameManager::NextStudyModel() const {
    return _drawnIndex >= 0 ? _listUiWindow[static_cast<std::size_t>(_drawnIndex)] : std::string();
}

void GameManager::UseAheadFor(const std::string& name) {
    if (!_ahead) return;
    if (_ahead->TemplatePath() == UiRoot::TemplatePathOf(name))
        _ahead->Taken();
    else
        _ahead.reset();
}

// True means the name is known, not that its window opened: when rest is due the rest screen comes
// instead and the result is still true.
bool GameManager::OpenStudyModel(std::string_view name) {
    const auto found = std::find(_listUiWindow.begin(), _listUiWindow.end(), name);
    if (found == _listUiWindow.end()) {
        engine::Log::Error("OpenStudyModel: ", name, " is not an activity");
        return false;
    }
    if (RestDue()) {
        ShowRest();
        return true;
    }
    if (_nowStudyModle) UIManager::Instance().CloseWindow(_nowStudyModle->WindowName(), true);
    const int index = static_cast<int>(found - _listUiWindow.begin());
    // Erases nothing if the activity has already played in this cycle. One drawn ahead but not
    // chosen stays in the list for a later draw.
    std::erase(_listTargetList, index);
    // The child's choice stands in for the drawn one, which the next hand-over draws afresh.
    _drawnIndex = -1;
    UseAheadFor(*found);
    _nowStudyModle =
        UIManager::Instance().OpenWindow(*found, UIWindowType::Normal, UIWindowLayer::None, false, {});
    _ahead.reset();
    Opened(*found);
    return true;
}

void GameManager::ShowFlyBalloon(std::function<void()> onClose) {
    if (auto progress = Progress(); progress && _nowStudyModle) progress->CountFinished(_nowStudyModle->WindowName());
    UIFlyBalloonController::Open(std::move(onClose));
    // The next activity opens after the reward's ten seconds: they are spent making it ready.
    PrepareNext();
}

void GameManager::FlyObj2D(engine::GameObject* Obj, glm::vec3 targetPos,
                           std::function<void(glm::vec3)> onFlyFinished, float durationTime,
                           float finishedScale) {
    if (!Obj) return;
    FlyHaha2D(*Obj, Obj->transform().position(), targetPos, 0.0f, durationTime, finishedScale,
              std::move(onFlyFinished));
}

// From (0, 0, 0) to (4, 1, 0) the top is (2, 4, 0): midway across, raised by 4 whatever the
// target's height. A target straight above adds no rise, since x does not change.
void GameManager::FlyHaha2D(engine::GameObject& obj, glm::vec3 firstPos, glm::vec3 targetlocalPos,
                            float delayTime, float durationTime, float finishedScale,
                            std::function<void(glm::vec3)> onFlyFinished) {
    // The arc rises above the start by the horizontal distance it travels.
    const glm::vec3 top{(firstPos.x + targetlocalPos.x) * 0.5f,
                        firstPos.y + std::abs(targetlocalPos.x - firstPos.x),
                        (firstPos.z + targetlocalPos.z) * 0.5f};
    // The engine's path starts where the object stands when the move begins: firstPos here,
    // since the only caller flies without a delay.
    auto move = engine::Tween::Path(&obj, {top, targetlocalPos}, durationTime, 10)->SetDelay(delayTime);
    if (onFlyFinished)
        move->OnComplete(
            [target = engine::Ref<engine::GameObject>(&obj), onFlyFinished = std::move(onFlyFinished)] {
                // The object may be destroyed during the flight; then the callback is skipped.
                if (target) onFlyFinished(target->transform().position());
            });
    // Not delayed like the path, so the two end together only with a delay of zero.
    engine::Tween::Scale(&obj, glm::vec3(finishedScale), durationTime);
}
