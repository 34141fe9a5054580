#include "activities/UIAnimalShapController.h"

void UIAnimalShapController::RightDrop(const Item& picture, const Item&, engine::GameObject& landing,
                                       int placement) {
    const glm::vec3 target = landing.transform().position();
    picture->ItemObj->transform().SetPosition(target);
    // Already at the target, the flight is only the resize. The placement counts when it ends,
    // by its own number: a second drop within the 0.2 s can't make this one offer a stage.
    FlyIn(*picture->ItemObj, target, kResizeSeconds, picture->ItemTable->FinishedScale, placement,
          "Music_shuffle", picture);
}
