// ActivityFinish: the finish sequence every activity ends with, and the go-on hand-over.
// The activity logs "已完成", the balloon reward opens over it, and 0.6 s after the balloon
// window closes the activity's BtnGo_Click runs (which calls ActivityFinish::OpenNext):
//
//   _BtnGo = ActivityFinish::BindGo(*this);     // in PrivateAwake
//   void UIDuckController::OnFinish() { ActivityFinish::Run(this); }
//   void UIDuckController::BtnGo_Click(engine::Ref<engine::GameObject>) { ActivityFinish::OpenNext(); }
//
// The activity is reached only through a Ref: once its window is gone nothing runs for it.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class ActivityFinish {
public:
    ActivityFinish() = delete;

    // Logs "已完成" and shows the balloon; `goOn` runs 0.6 s after the balloon window closed.
    // `goOn` must hold its owner weakly.
    static void Start(std::function<void()> goOn);

    template <typename Window>
    static void Run(Window* window) {
        Start([self = engine::Ref<Window>(window)] {
            if (self) self->BtnGo_Click(engine::Ref<engine::GameObject>());
        });
    }

    // Binds the window's "BtnGo" to its BtnGo_Click and hides it: only the finish goes on.
    template <typename Window>
    static engine::GameObject* BindGo(Window& window) {
        engine::GameObject* go = window.BindEvent(
            "BtnGo", nullptr, [self = engine::Ref<Window>(&window)](engine::Ref<engine::GameObject> obj) {
                if (self) self->BtnGo_Click(obj);
            });
        if (go) go->SetActive(false);
        return go;
    }

    // GameManager::OpenNextStudyModel, or an error log when the rotation is not running.
    static void OpenNext();
};
