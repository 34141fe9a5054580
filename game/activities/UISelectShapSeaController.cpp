/*
 * Adds this activity's own steps to the shared seat activity: it looks up the swimming layer on
 * waking, empties it before a fill, and turns a right drop into a swim.
 */
#include "activities/UISelectShapSeaController.h"

#include "activities/ActivityGrid.h"
#include "audio/AudioManager.h"
#include "engine/tween/Tween.h"
#include "util/myHelp.h"

void UISelectShapSeaController::PrivateAwake() {
    SeatActivity::PrivateAwake();
    _Swimmers = FindObj("BgUp/Swimmers");
}

void UISelectShapSeaController::BeforeFill() {
    myHelp::ClearChilds(_Swimmers.Get());
}

void UISelectShapSeaController::RightDrop(const Item& element, const Item& seat, engine::GameObject& landing,
                                          int placement) {
    engine::GameObject* creature = element->ItemObj.Get();
    creature->transform().SetPosition(landing.transform().position());
    // Without the layer (an older template) it swims where it is, over the outlines.
    if (_Swimmers) creature->SetParent(_Swimmers.Get(), true);
    seat->ItemObj->SetActive(false);
    AudioManager::Instance().PlaySound("Music_chapter_open");
    SayName(element);
    // MoveDir picks the side: 1 gives 1 x 15 = 15 and -1 gives -15. The time is fixed, so a
    // creature with farther to go swims faster.
    engine::Tween::MoveX(creature, static_cast<float>(element->ItemTable->MoveDir) * kSwimDistance,
                         kSwimSeconds);
    ActivityGrid::StopIdle(creature);
    Placed(placement);
}
