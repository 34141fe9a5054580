// GameManager: the game's module that decides which activity comes next. The seven
// activities play in random order without repetition; once all seven have played a new
// random cycle begins. It also owns the back key (the exit prompt), keeps every finger tracked,
// hands the balloon reward over and flies pieces along an arc onto their targets.
//
//   GameManager* games = GameHost::Instance().GetGameInterface<GameManager>();
//   games->OpenNextStudyModel();      // closes the activity it opened last, opens another
//   games->ShowFlyBalloon(onClose);   // the reward over a finished activity
//   GameHost::Instance().WaitForTime(this, [] { ActivityFinish::OpenNext(); },
//                                     GameManager::TIME_WAIT_TO_OPEN_NEXT);    // the hand-over
//
// The activity a hand-over opens is drawn ahead of it, when the reward opens (and when the main screen
// opens, for its start button), and its opening is made ready meanwhile (WindowAhead); when
// something else comes instead (the child's own choice, the rest screen) what was made ready is let
// go. A seeded run draws the same activities in the same order.
//
// A delayed step looks the module up when it runs (ActivityFinish::OpenNext) rather than keeping
// a pointer to it.
//
// Added by the loading window once the tables, storage and audio are ready.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "activities/ActivityRotation.h"
#include "host/GameInterface.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class UIWindow;
class WindowAhead;

class GameManager : public GameInterface, public ActivityRotation {
public:

    GameManager();
    ~GameManager() override;

    // Keeps multi-touch on: a palm resting on the screen must not freeze the other finger's
    // play; one finger per piece is the activities' own rule (FingerDrags).
    void Awake() override;
    void Start() override;
    // The back key opens the exit prompt; nothing else handles it.
    void Update() override;
    void FixedUpdate() override {}
    void OnDestroy() override;

    // Closes the open activity (destroying it) and opens one not yet played in this cycle. A
    // second call within the same frame (a go-on button and a timed hand-over together) is
    // ignored, so one hand-over opens one activity.
    void OpenNextStudyModel() override;
    void PrepareNext() override;
    // The activity the next OpenNextStudyModel opens when it was drawn ahead, else empty.
    std::string NextStudyModel() const;
    // What is being made ready ahead for the next opening, or null.
    const WindowAhead* Ahead() const { return _ahead.get(); }
    // Closes the open activity and opens the named one (it then counts as played in this cycle);
    // false, with an error, for a name that is not an activity.
    bool OpenStudyModel(std::string_view name) override;
    void AllowMoreToday() override;
    // The parents' daily limit is used up today (and no parent has allowed more): the next
    // hand-over shows the rest screen instead of an activity.
    bool RestDue() const;
    // The activity on screen, or null.
    UIWindow* CurrentStudyModel() const { return _nowStudyModle.Get(); }
    // The balloon reward; `onClose` runs once the reward window has closed.
    void ShowFlyBalloon(std::function<void()> onClose) override;
    // Flies `Obj` from its world position to `targetPos` along an arc that rises by the
    // horizontal distance, scaling it to `finishedScale`; `onFlyFinished` gets where it landed.
    void FlyObj2D(engine::GameObject* Obj, glm::vec3 targetPos, std::function<void(glm::vec3)> onFlyFinished,
                  float durationTime, float finishedScale) override;

    // The activity window names, by index.
    const std::vector<std::string>& ListUiWindow() const { return _listUiWindow; }
    // The seven activities of the rotation, in list order: the one list every other reader uses.
    static const std::vector<std::string>& ActivityWindows();

private:
    void ResetRandomList();
    // The drawn index of the next activity, drawing it now when it is not drawn yet.
    int DrawNext();
    // What was made ready ahead for another window than `name` is let go; for `name` it stays
    // where its opening finds it.
    void UseAheadFor(const std::string& name);
    // Instead of an activity: closes the one open and shows the rest screen.
    void ShowRest();
    void Opened(const std::string& name);
    void FlyHaha2D(engine::GameObject& obj, glm::vec3 firstPos, glm::vec3 targetlocalPos, float delayTime,
                   float durationTime, float finishedScale, std::function<void(glm::vec3)> onFlyFinished);

    std::vector<std::string> _listUiWindow;
    std::vector<int> _listTargetList;
    engine::Ref<UIWindow> _nowStudyModle;
    int _drawnIndex = -1;  // into _listUiWindow, still in _listTargetList; -1 when not drawn
    std::unique_ptr<WindowAhead> _ahead;
    std::int64_t _lastOpenFrame = -1;
    std::string _allowedDay;
};
