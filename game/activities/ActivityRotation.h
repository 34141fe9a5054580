// ActivityRotation: what the activities and the main screen ask of the rotation that runs them
// (the GameManager module above them), found among the host's modules.
//
//   if (ActivityRotation* rotation = ActivityRotation::Running()) rotation->OpenNextStudyModel();
#pragma once

#include <functional>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

class ActivityRotation {
public:
    // Seconds between the end of the balloon reward and the next activity.
    static constexpr float TIME_WAIT_TO_OPEN_NEXT = 0.6f;

    virtual ~ActivityRotation() = default;

    // The rotation among the current game's modules, or null when it is not running.
    static ActivityRotation* Running();

    // Closes the open activity and opens one not yet played in this cycle.
    virtual void OpenNextStudyModel() = 0;
    // Draws now the activity that the next OpenNextStudyModel opens, and makes its opening ready
    // while the current screen shows (the main screen does this when it opens).
    virtual void PrepareNext() = 0;
    // The balloon reward; `onClose` runs once the reward window has closed.
    virtual void ShowFlyBalloon(std::function<void()> onClose) = 0;
    // Closes the open activity and opens the named one, which the child chose; the rotation goes
    // on from there. False, with an error, for a name that is not an activity.
    virtual bool OpenStudyModel(std::string_view name) = 0;
    // A parent passed the gate of the rest screen: no more rest today.
    virtual void AllowMoreToday() = 0;
    // Flies `Obj` from its world position to `targetPos` along an arc, scaling it to `finishedScale`;
    // `onFlyFinished` gets where it landed.
    virtual void FlyObj2D(engine::GameObject* Obj, glm::vec3 targetPos, std::function<void(glm::vec3)> onFlyFinished,
                          float durationTime, float finishedScale) = 0;
};
