// ActivityFinish: the finish sequence every activity ends with, and the go-on hand-over.
// The activity logs "已完成", the balloon reward opens over it, and 0.6 s after the balloon
// window closes the activity's BtnGo_Click runs (which calls ActivityFinish::OpenNext):
//
//   _BtnGo = ActivityFinish::BindGo(*this);     // in PrivateAwake
//   void UIFarmOrWildController::OnFinish() { ActivityFinish::Run(this); }
//   void UIFarmOrWildController::BtnGo_Click(engine::Ref<engine::GameObject>) { ActivityFinish::OpenNext(); }
//
// Every step is owned by the activity: once its window is gone nothing runs for it.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/WeakCall.h"

class ActivityFinish {
public:
    ActivityFinish() = delete;

    // Logs "已完成" and shows the balloon; `goOn` runs 0.6 s after the balloon window closed,
    // unless `owner` is gone by then.
    static void Start(engine::Ref<engine::Object> owner, std::function<void()> goOn);

    template <typename Window>
    static void Run(Window* window) {
        Start(window, [window] { window->BtnGo_Click(engine::Ref<engine::GameObject>()); });
    }

    // Binds the window's "BtnGo" to its BtnGo_Click and hides it: only the finish goes on.
    template <typename Window>
    static engine::GameObject* BindGo(Window& window) {
        engine::GameObject* go =
            window.BindEvent("BtnGo", nullptr, engine::WeakCall(&window, &Window::BtnGo_Click));
        if (go) go->SetActive(false);
        return go;
    }

    // The rotation's OpenNextStudyModel, or an error log when the rotation is not running.
    static void OpenNext();
};
