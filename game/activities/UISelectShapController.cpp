#include "activities/UISelectShapController.h"

#include "activities/ActivityDrag.h"
#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "audio/AudioManager.h"
#include "core/GameDriver.h"
#include "engine/core/ComponentRegistry.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

KIDS_REGISTER_COMPONENT(UISelectShapController);

namespace {
constexpr const char* kPicFolder = "UI/Pic/UISelectShap/";
}

void UISelectShapController::Open() {
    UIManager::Instance().OpenWindow("UISelectShap", UIWindowType::Normal, UIWindowLayer::None);
}

void UISelectShapController::PrivateAwake() {
    _GridElement = FindObj("BgUp/GridElement");
    _GridShap = FindObj("BgDown/GridShap");
    _Element = FindObj("Prefabs/Element");
    _Shap = FindObj("Prefabs/Shap");
    _BtnGo = BindEvent("BtnGo", nullptr, [this](engine::Ref<engine::GameObject> obj) { BtnGo_Click(obj); });
    if (_BtnGo) _BtnGo->SetActive(false);
}

void UISelectShapController::OnOpenWindow(const UIWindowArgs&) {
    _uiSelectShapData = std::make_unique<UISelectShapData>();
    SetElement();
    SetShap();
    StartRoutine(InitOver());
}

void UISelectShapController::SetElement() {
    myHelp::ClearChilds(_GridElement.Get());
    for (const auto& item : _uiSelectShapData->ListElement) {
        engine::GameObject* clone = myHelp::CloneAndSetParent(_Element.Get(), _GridElement.Get());
        item->ItemObj = clone;
        ActivityGrid::SetChildSprite(clone, "ElementSprite", kPicFolder + item->ItemTableShap->Element);
    }
    ActivityGrid::SetLayoutEnabled(_GridElement.Get(), true);
}

void UISelectShapController::SetShap() {
    myHelp::ClearChilds(_GridShap.Get());
    for (const auto& item : _uiSelectShapData->ListShap) {
        engine::GameObject* clone = myHelp::CloneAndSetParent(_Shap.Get(), _GridShap.Get());
        item->ItemObj = clone;
        ActivityGrid::SetChildSprite(clone, "ShapSprite", kPicFolder + item->ItemTableShap->Shap);
    }
    ActivityGrid::SetLayoutEnabled(_GridShap.Get(), true);
}

engine::Routine UISelectShapController::InitOver() {
    co_await engine::NextFrame{};
    ActivityGrid::SetLayoutEnabled(_GridElement.Get(), false);
    ActivityGrid::SetLayoutEnabled(_GridShap.Get(), false);
}

void UISelectShapController::Update() {
    if (!_uiSelectShapData) return;
    ActivityDrag::Step(
        _dragItem, [this] { return GetElementItemDataOnDrag(); }, [this] { SetElementSite(); });
}

UISelectShapData::Item UISelectShapController::GetElementItemDataOnDrag() {
    return ActivityDrag::Pick(
        _uiSelectShapData->ListElement, kPickRadius, _startPosOnDrag,
        [this](const UISelectShapData::Item& item) { return _uiSelectShapData->IsFinished(*item); });
}

void UISelectShapController::SetElementSite() {
    const glm::vec2 pointer = ActivityDrag::PointerPos();
    engine::GameObject* dragged = _dragItem->ItemObj.Get();
    bool placed = false;
    // A copy: the last right drop of the game may open the balloon, which must not disturb the loop.
    const auto seats = _uiSelectShapData->ListShap;
    for (const auto& seat : seats) {
        if (!seat->ItemObj || !ActivityDrag::IsWithin(*seat->ItemObj, pointer, kDropRadius)) continue;
        if (seat->ItemTableShap->ID != _dragItem->ItemTableShap->ID) continue;
        dragged->transform().SetPosition(seat->ItemObj->transform().position());
        ++_successCount;
        _uiSelectShapData->ListFinished.push_back(seat);
        AudioManager::Instance().PlaySound("Music_chapter_open");
        placed = true;
        if (_successCount == kSeatsPerStage) {
            if (--_count <= 0)
                OnFinish();
            else if (GameDriver::Instance)
                GameDriver::Instance->WaitForTime(
                    [self = engine::Ref(this)] {
                        if (self) self->OpenNextStage();
                    },
                    kNextStageDelay);
        }
    }
    if (!placed) ActivityDrag::ReturnTo(_dragItem->ItemObj.Get(), _startPosOnDrag);
}

void UISelectShapController::OpenNextStage() {
    _uiSelectShapData = std::make_unique<UISelectShapData>();
    SetElement();
    SetShap();
    _successCount = 0;
    StartRoutine(InitOver());
}

void UISelectShapController::OnFinish() {
    ActivityFinish::Run(this);
}

void UISelectShapController::BtnGo_Click(engine::Ref<engine::GameObject>) {
    ActivityFinish::OpenNext();
}
