#include "activities/UIMatchColorController.h"

#include <glm/gtc/quaternion.hpp>

namespace {

// Turns about the object's own forward axis, in its local space.
void RotateZ(engine::GameObject* obj, float degrees) {
    if (!obj) return;
    engine::Transform& t = obj->transform();
    t.SetLocalRotation(t.localRotation() *
                       glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

}  // namespace

void UIMatchColorController::PrivateAwake() {
    SeatActivity::PrivateAwake();
    _Wheel = FindObj("Windmill/Wheel");
}

void UIMatchColorController::FixedUpdate() {
    // The holders undo the wheel's turn, so the baskets hang upright.
    for (const auto& holder : _listShapParent) RotateZ(holder.Get(), -kWheelStepDegrees);
    RotateZ(_Wheel.Get(), kWheelStepDegrees);
}

void UIMatchColorController::RightDrop(const Item& boy, const Item&, engine::GameObject& landing,
                                       int placement) {
    boy->ItemObj->SetParent(&landing, true);
    FlyIn(*boy->ItemObj, landing.transform().position(), kFlySeconds, 1.0f, placement, "Music_used_hint", boy);
}
