/*
 * Ties the engine's callbacks on one object to the modules held by GameHost. Awake connects the
 * message box and the window parent, so both are in place when Start runs InitModule, which tidies
 * the files on disk, adds the first modules and hands over to GameEntrance. From then on Update
 * and FixedUpdate only pass the tick on. The other methods are small helpers for animators, UI
 * input and the waiting window, and keep no state here.
 */
#include "core/GameDriver.h"

#include <algorithm>

#include "core/GameEntrance.h"
#include "core/TimeManager.h"
#include "data/StorageManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/WriteFileAtomically.h"
#include "engine/ui/EventSystem.h"
#include "host/GameHost.h"
#include "ui/UIManager.h"
#include "ui/UIMsgBoxController.h"
#include "ui/UIWaitingController.h"
#include "ui/UiRoot.h"
#include "resources/FilePathTools.h"
#include "resources/PathManager.h"
#include "update/DownloadManager.h"

namespace {

// The parent hears of a damaged bundle or a failed update in the message box.
class MsgBoxNotices : public ParentNotices {
public:
    void Tell(std::string text, std::string button, std::function<void()> onConfirm) override {
        UIMsgBoxController::Open(std::move(text), std::move(button), false, std::move(onConfirm));
    }
};

}  // namespace

void GameDriver::Awake() {
    GameHost::Instance().SetParentNotices(std::make_shared<MsgBoxNotices>());
    // BuildStartScene makes the roots before it adds the driver, so the lookup finds the window
    // parent; without a runtime mRoot is left as it was.
    if (auto* runtime = engine::Runtime::Current())
        UiRoot::Instance().mRoot = runtime->scene().Find("Canvas/UIClone");
}

void GameDriver::Start() {
    InitModule();
}

void GameDriver::Update() {
    GameHost::Instance().UpdateModules();
}

void GameDriver::FixedUpdate() {
    GameHost::Instance().FixedUpdateModules();
}

void GameDriver::InitModule() {
    engine::Log::Error("!!! start InitModule");
    // The download folder is the game's own: whatever is in the place of it is not.
    if (!FilePathTools::MakeRealFolders(engine::Application::persistentDataPath(),
                                        "DownLoad/" + FilePathTools::targetName))
        engine::Log::Error("InitModule: the download folder cannot be made");
    // A write cut short by a kill leaves its temporary beside the file it was for. Only the
    // game's own files and its download folder are looked at: other files may share the folder.
    for (const char* own : {"prefs.json", "mylog.txt"})
        engine::RemoveAtomicWriteLeftoversOf(engine::Application::persistentDataPath() + "/" + own);
    // Swept while DownloadManager has not been added yet, so that module cannot have a write of
    // its own under way here.
    engine::RemoveAtomicWriteLeftovers(PathManager::downLoadPath());
    GameHost& host = GameHost::Instance();
    host.AddModule(std::make_shared<StorageManager>());
    host.AddModule(std::make_shared<TimeManager>());
    host.AddModule(std::make_shared<DownloadManager>());
    engine::Log::Error("!!! start GameEntrance.Instance.Init");
    GameEntrance::Instance().Init();
}

// Walks all parameters, so switching to one name also clears the previous one: with idle, run and
// jump, asking for run sets false, true, false. A name that matches none clears them all and
// starts no timer.
void GameDriver::SetAnim(engine::Animator* animator, const std::string& animName, bool isLoop) {
    if (!animator) return;
    const auto parameters = animator->parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& name = parameters[i].name;
        const bool match = name == animName;
        animator->SetBool(name, match);
        if (!match || isLoop) continue;
        const float length = animator->GetCurrentAnimatorStateInfo(static_cast<int>(i)).length;
        // The name is captured by copy, because the caller's string may be gone when the timer
        // fires.
        GameHost::Instance().WaitForTime(
            animator, [animator, animName] { animator->SetBool(animName, false); }, length);
    }
}

// Calls are not counted: the last one wins, so one release undoes several forbids.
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
