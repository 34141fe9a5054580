/*
 * Completes a right drop without a flight: the picture jumps onto its outline, so sound, name and
 * placement follow at once.
 */
#include "activities/UISelectShapController.h"

#include "audio/AudioManager.h"

void UISelectShapController::RightDrop(const Item& element, const Item&, engine::GameObject& landing,
                                       int placement) {
    element->ItemObj->transform().SetPosition(landing.transform().position());
    AudioManager::Instance().PlaySound("Music_chapter_open");
    SayName(element);
    Placed(placement);
}
