// UIFlyBalloonController: the balloon reward "UIFlyBalloon" shown over a finished activity. For
// 10 seconds balloons rise from the emitter points under "BalloonEmitters" and burst when tapped;
// then the window closes itself and runs the caller's action once.
//
//   UIFlyBalloonController::Open(engine::WeakCall(this, &UIDuckController::GoOn));
//
// Every emitter's send loop runs on the driver (which outlives the window) for the window, so it
// ends with the window; a balloon's delayed steps are owned by the balloon.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/UIWindow.h"

class UIFlyBalloonController : public UIWindow {
public:
    // One emitter point: every 3 s it may send a balloon of a random look.
    class BalloonEmitter {
    public:
        // Starts SendLoop on the driver for `window` at once, so the first try happens inside the
        // constructor.
        BalloonEmitter(UIFlyBalloonController& window, engine::GameObject* emitterObj,
                       engine::GameObject* ballons, engine::GameObject* ballonsRoot, int countBallons);
        BalloonEmitter(const BalloonEmitter&) = delete;
        BalloonEmitter& operator=(const BalloonEmitter&) = delete;

        // Sends with chance 10 in 14, then waits 3 s; forever, until Destory.
        engine::Routine SendLoop();
        void SendBallon();
        void Destory();

    private:
        engine::Ref<engine::GameObject> _emitterObj;
        engine::Ref<engine::GameObject> _ballons;
        engine::Ref<engine::GameObject> _ballonsRoot;
        int _countBallons = 0;
        engine::RoutineHandle _sendBallon;
    };

    static constexpr float kShowSeconds = 10.0f;
    static constexpr float kPopRemoveSeconds = 0.42f;

    static void Open(std::function<void()> onClose);

    void PrivateAwake() override;

    engine::Ref<engine::GameObject> _Ballons;
    engine::Ref<engine::GameObject> _BallonsRoot;
    engine::Ref<engine::GameObject> _BalloonEmitters;
    int _countBallons = 0;
    std::vector<std::unique_ptr<BalloonEmitter>> _listBalloonEmitter;
    std::function<void()> _onClose;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    engine::Routine Close();
};
