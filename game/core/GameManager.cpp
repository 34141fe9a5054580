#include "core/GameManager.h"

#include <algorithm>
#include <cmath>

#include "activities/UIFlyBalloonController.h"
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
#include "util/LocalDate.h"

const std::vector<std::string>& GameManager::ActivityWindows() {
    static const std::vector<std::string> windows{
        "UIListenAndLookfor", "UISelectShap",    "UIFarmOrWild", "UIAnimalShap",
        "UIMatchColor",       "UISelectShapSea", "UIDuck"};
    return windows;
}

GameManager::GameManager() : _listUiWindow(ActivityWindows()) {}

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

void GameManager::ShowRest() {
    if (_nowStudyModle) UIManager::Instance().CloseWindow(_nowStudyModle->WindowName(), true);
    _nowStudyModle = nullptr;
    UIRestController::Open();
}

void GameManager::Opened(const std::string& name) {
    if (auto progress = Progress(); progress && _nowStudyModle) progress->CountStarted(name);
}

void GameManager::ResetRandomList() {
    for (int i = 0; i < static_cast<int>(_listUiWindow.size()); ++i) _listTargetList.push_back(i);
}

void GameManager::OpenNextStudyModel() {
    if (engine::Runtime::Current()) {
        const std::int64_t frame = engine::Time::frameCount();
        if (frame == _lastOpenFrame) {
            engine::Log::Warning("OpenNextStudyModel: an activity was already opened in frame ", frame);
            return;
        }
        _lastOpenFrame = frame;
    }

    if (RestDue()) {
        ShowRest();
        return;
    }
    if (_nowStudyModle) UIManager::Instance().CloseWindow(_nowStudyModle->WindowName(), true);
    if (_listTargetList.empty()) ResetRandomList();

    const int position = engine::Random::Range(0, static_cast<int>(_listTargetList.size()));
    const int index = _listTargetList[static_cast<std::size_t>(position)];
    engine::Log::Error("!!!!!!!!  ", index);
    _nowStudyModle = UIManager::Instance().OpenWindow(_listUiWindow[static_cast<std::size_t>(index)],
                                                      UIWindowType::Normal, UIWindowLayer::None, false, {});
    _listTargetList.erase(_listTargetList.begin() + position);
    Opened(_listUiWindow[static_cast<std::size_t>(index)]);
}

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
    std::erase(_listTargetList, index);
    _nowStudyModle =
        UIManager::Instance().OpenWindow(*found, UIWindowType::Normal, UIWindowLayer::None, false, {});
    Opened(*found);
    return true;
}

void GameManager::ShowFlyBalloon(std::function<void()> onClose) {
    if (auto progress = Progress(); progress && _nowStudyModle) progress->CountFinished(_nowStudyModle->WindowName());
    UIFlyBalloonController::Open(std::move(onClose));
}

void GameManager::FlyObj2D(engine::GameObject* Obj, glm::vec3 targetPos,
                           std::function<void(glm::vec3)> onFlyFinished, float durationTime,
                           float finishedScale) {
    if (!Obj) return;
    FlyHaha2D(*Obj, Obj->transform().position(), targetPos, 0.0f, durationTime, finishedScale,
              std::move(onFlyFinished));
}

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
                if (target) onFlyFinished(target->transform().position());
            });
    engine::Tween::Scale(&obj, glm::vec3(finishedScale), durationTime);
}
