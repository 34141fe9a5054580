#include "activities/UIDuckController.h"

#include "activities/ActivityGrid.h"
#include "audio/AudioManager.h"

void UIDuckController::RightDrop(const Item& duck, const Item& seat, engine::GameObject& landing,
                                 int placement) {
    ActivityGrid::StopIdle(duck->ItemObj.Get(), "ElementSprite");
    ActivityGrid::StopIdle(seat->ItemObj.Get(), "ShapSprite");
    // Read once the seat's picture is at rest: the landing point hangs under it.
    duck->ItemObj->transform().SetPosition(landing.transform().position());
    AudioManager::Instance().PlaySound("Music_chapter_open");
    SayName(duck);
    Placed(placement);
}
