#include "core/GameDriver.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/GameEntrance.h"
#include "core/TimeManager.h"
#include "data/StorageManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/WriteFileAtomically.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UIWaitingController.h"
#include "ui/UiRoot.h"
#include "resources/FilePathTools.h"
#include "resources/PathManager.h"
#include "update/DownloadManager.h"
#include "util/myHelp.h"

engine::Ref<GameDriver> GameDriver::Instance;

namespace {

engine::Routine RunWait(std::function<void()> recall, float waitTime) {
    co_await engine::WaitForSeconds{waitTime};
    if (recall) recall();
}

// "###,###" of a value that may be negative.
std::string FormatCount(double value) {
    if (!std::isfinite(value)) return {};
    if (value < 0) {
        const std::string digits = myHelp::FormatThousands(static_cast<std::uint64_t>(-value));
        return digits.empty() ? digits : "-" + digits;
    }
    return myHelp::FormatThousands(static_cast<std::uint64_t>(value));
}

// Runs on the driver for the text, so the text is there whenever it resumes.
engine::Routine RunScroll(engine::Text* textNum, double addValue, double durationTime,
                          std::function<void()> scrollOver) {
    int finalValue = 0;
    double startValue = 0.0;
    try {
        const int current = myHelp::StrToIntNoThousand(textNum->text);
        finalValue = static_cast<int>(static_cast<double>(current) + addValue);
        startValue = myHelp::ParseDouble(textNum->text).value_or(current);
    } catch (const std::exception& error) {
        engine::Log::Error("ScrollNumber: \"", textNum->text, "\" is not a number: ", error.what());
        co_return;
    }
    double elapsed = 0.0;
    while (elapsed <= durationTime) {
        // At a zero duration the ease has no middle: show where it ends.
        const double t = durationTime > 0.0 ? elapsed / durationTime - 1.0 : 0.0;
        textNum->text = FormatCount(startValue + (1.0 + t * t * t) * addValue);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    textNum->text = FormatCount(finalValue);
    if (scrollOver) scrollOver();
}

}  // namespace

void GameDriver::Awake() {
    Instance = this;
    if (auto* runtime = engine::Runtime::Current())
        UiRoot::Instance().mRoot = runtime->scene().Find("Canvas/UIClone");
}

void GameDriver::Start() {
    InitModule();
}

void GameDriver::Update() {
    for (std::size_t i = 0; i < _listGameInterFace.size(); ++i) {
        auto module = _listGameInterFace[i];  // a module may add or remove others while it ticks
        module->Update();
    }
}

void GameDriver::FixedUpdate() {
    for (std::size_t i = 0; i < _listGameInterFace.size(); ++i) {
        auto module = _listGameInterFace[i];
        module->FixedUpdate();
    }
}

std::shared_ptr<GameInterface> GameDriver::AddModule(std::shared_ptr<GameInterface> module) {
    if (!module ||
        std::find(_listGameInterFace.begin(), _listGameInterFace.end(), module) != _listGameInterFace.end())
        return module;
    _listGameInterFace.push_back(module);
    module->Awake();
    module->Start();
    return module;
}

void GameDriver::InitModule() {
    engine::Log::Error("!!! start InitModule");
    // The download folder is the game's own: whatever is in the place of it is not.
    FilePathTools::MakeRealFolders(engine::Application::persistentDataPath(), "DownLoad/" + FilePathTools::targetName);
    // A write cut short by a kill leaves its temporary beside the file it was for. Only the
    // game's own files and its download folder are looked at: other files may share the folder.
    for (const char* own : {"prefs.json", "mylog.txt"})
        engine::RemoveAtomicWriteLeftoversOf(engine::Application::persistentDataPath() + "/" + own);
    engine::RemoveAtomicWriteLeftovers(PathManager::downLoadPath());
    AddModule(std::make_shared<StorageManager>());
    AddModule(std::make_shared<TimeManager>());
    AddModule(std::make_shared<DownloadManager>());
    engine::Log::Error("!!! start GameEntrance.Instance.Init");
    GameEntrance::Instance().Init();
}

engine::RoutineHandle GameDriver::WaitForTime(engine::Ref<engine::Object> owner, std::function<void()> recall,
                                              float waitTime) {
    return StartRoutine(RunWait(std::move(recall), waitTime), std::move(owner));
}

void GameDriver::SetAnim(engine::Animator* animator, const std::string& animName, bool isLoop) {
    if (!animator) return;
    const auto parameters = animator->parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& name = parameters[i].name;
        const bool match = name == animName;
        animator->SetBool(name, match);
        if (!match || isLoop) continue;
        const float length = animator->GetCurrentAnimatorStateInfo(static_cast<int>(i)).length;
        WaitForTime(
            animator, [animator, animName] { animator->SetBool(animName, false); }, length);
    }
}

void GameDriver::ForbidUIEvent(bool forbid) {
    auto* runtime = engine::Runtime::Current();
    engine::GameObject* obj = runtime ? runtime->scene().Find("EventSystem") : nullptr;
    if (!obj) return;
    if (auto* events = obj->GetComponent<engine::EventSystem>()) events->SetEnabled(!forbid);
}

void GameDriver::ShowUIWaiting(float timeout, bool isHide, std::function<void()> onTimeout) {
    UIWaitingController::Popup(timeout, isHide, std::move(onTimeout));
}

void GameDriver::HideUIWaiting() {
    if (UIManager::Instance().GetOpenedWindow<UIWaitingController>())
        UIManager::Instance().CloseWindow(UIManager::WindowNameOf(typeid(UIWaitingController)), true);
}

engine::RoutineHandle GameDriver::ScrollNumber(engine::Text* TextNum, double AddValue, double durationTime,
                                               std::function<void()> scrollOver) {
    if (!TextNum) return {};
    return StartRoutine(RunScroll(TextNum, AddValue, durationTime, std::move(scrollOver)), TextNum);
}
