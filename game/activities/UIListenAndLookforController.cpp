/*
 * Runs a find-the-picture game as a chain of rounds. SetElement draws the rows and the one to
 * find, sets the title and has CreateItem add a tappable picture per row. A tap reaches OnAnswer,
 * which either ignores it, schedules the next SetElement or, once _count is used up, hands over to
 * ActivityFinish. _keyTable links the steps: SetElement sets it and OnAnswer judges taps against
 * it.
 */
#include "activities/UIListenAndLookforController.h"

#include <string>

#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "audio/AudioManager.h"
#include "core/DataManager.h"
#include "core/E_Animal.h"
#include "core/GameDriver.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

void UIListenAndLookforController::Open() {
    UIManager::Instance().OpenWindow("UIListenAndLookfor", UIWindowType::Normal, UIWindowLayer::None);
}

void UIListenAndLookforController::PrivateAwake() {
    _GridObj = FindObj("GridObj");
    _ObjElement = FindObj("Prefabs/ObjElement");
    _ElementName = FindObj<engine::Text>("Title/TitleContent/ElementName");
    if (!_GridObj || !_ObjElement || !_ElementName)
        engine::Log::Error(
            "UIListenAndLookfor: the template lacks GridObj, Prefabs/ObjElement or "
            "Title/TitleContent/ElementName (with a Text)");
    _BtnGo = ActivityFinish::BindGo(*this);
}

void UIListenAndLookforController::OnOpenWindow(const UIWindowArgs&) {
    SetElement();
}

void UIListenAndLookforController::SetElement() {
    // At once, so the grid lays out only the new pictures.
    myHelp::ClearChildsImmediate(_GridObj.Get());
    // One call supplies both halves of the round: it returns the rows to show and sets the row to
    // find through its argument. Without a key row the round stops here, with the grid already
    // cleared.
    _listTableAnimal = DataManager::Instance().GetSixAnimalRandom(_keyTable);
    if (!_keyTable) {
        engine::Log::Error("UIListenAndLookfor: no animal to look for (is TableAnimal loaded?)");
        return;
    }
    if (_ElementName) _ElementName->text = DataManager::Instance().GetAnimalNameByType(_keyTable->AnimalType);
    for (const auto& row : _listTableAnimal) CreateItem(row);
}

void UIListenAndLookforController::CreateItem(const std::shared_ptr<const TableAnimal>& row) {
    const std::string kind(E_AnimalName(static_cast<E_Animal>(row->AnimalType)));
    const std::string sprite = "UI/Pic/Animal/" + kind + "/" + row->Res2D;

    engine::GameObject* clone = myHelp::CloneAndSetParent(_ObjElement.Get(), _GridObj.Get());
    if (!clone) return;
    // The listener shares ownership of the row, so the row stays valid even after _listTableAnimal
    // is replaced by the next draw.
    if (auto* button = clone->GetComponent<engine::Button>())
        // The picture's own button: it goes with the picture, inside this window.
        button->onClick.AddListener([this, row, clone] { OnAnswer(*row, *clone); });
    else
        engine::Log::Error("UIListenAndLookfor: the picture template has no Button");
    ActivityGrid::SetChildSprite(clone, "Element", sprite);
}

void UIListenAndLookforController::OnAnswer(const TableAnimal& row, engine::GameObject& picture) {
    // Rows are compared by ID, not by animal kind. A wrong tap returns before anything changes, so
    // it costs no round and the picture can be tapped again.
    if (!_keyTable || row.ID != _keyTable->ID) return;

    // One answer per picture: a second tap on it finds no listener.
    if (auto* button = picture.GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
    if (engine::GameObject* element = picture.Find("Element"))
        if (auto* animation = element->GetComponent<engine::Animation>()) animation->Play();
    AudioManager::Instance().PlaySound("Music_ui_fly_zimu");

    // Counts right taps only. From 5, the first four leave 4, 3, 2 and 1 and lead to another
    // round; the fifth leaves 0 and finishes without drawing a new grid.
    if (--_count <= 0) {
        OnFinish();
        return;
    }
    if (!GameDriver::Instance) {
        engine::Log::Error("UIListenAndLookfor: no driver to time the next round");
        return;
    }
    // The window is named as owner because the step uses it: the pending round must end with the
    // window.
    GameDriver::Instance->WaitForTime(
        this, [this] { SetElement(); }, kNextRoundDelay);
}

void UIListenAndLookforController::OnFinish() {
    ActivityFinish::Run(this);
}

void UIListenAndLookforController::BtnGo_Click(engine::Ref<engine::GameObject>) {
    ActivityFinish::OpenNext();
}
