#include "activities/UISelectShapSeaController.h"

#include "activities/ActivityDrag.h"
#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "activities/ActivityStage.h"
#include "audio/AudioManager.h"
#include "core/GameDriver.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "ui/UIManager.h"

KIDS_REGISTER_COMPONENT(UISelectShapSeaController);

namespace {
constexpr const char* kPicFolder = "UI/Pic/UISelectShapSea/";
}

void UISelectShapSeaController::Open() {
    UIManager::Instance().OpenWindow("UISelectShapSea", UIWindowType::Normal, UIWindowLayer::None);
}

void UISelectShapSeaController::PrivateAwake() {
    _GridElement = FindObj("BgDown/GridElement");
    _GridShap = FindObj("BgUp/GridShap");
    _Element = FindObj("Prefabs/Element");
    _Shap = FindObj("Prefabs/Shap");
    _BtnGo = ActivityFinish::BindGo(*this);
}

void UISelectShapSeaController::OnOpenWindow(const UIWindowArgs&) {
    _uiSelectShapSeaData = std::make_unique<UISelectShapSeaData>();
    SetElement();
    SetShap();
}

void UISelectShapSeaController::SetElement() {
    ActivityGrid::FillGrid(
        _GridElement.Get(), _Element.Get(), _uiSelectShapSeaData->ListElement, "ElementSprite", false,
        [](const UISelectShapSeaData::ItemData& item) { return kPicFolder + item.ItemTableShap->Element; });
}

void UISelectShapSeaController::SetShap() {
    _listShapObj = ActivityGrid::FillGrid(
        _GridShap.Get(), _Shap.Get(), _uiSelectShapSeaData->ListShap, "ShapSprite", true,
        [](const UISelectShapSeaData::ItemData& item) { return kPicFolder + item.ItemTableShap->Shap; });
    if (GameDriver::Instance) GameDriver::Instance->StartRoutine(ShowShap(), this);
}

engine::Routine UISelectShapSeaController::ShowShap() {
    return ActivityGrid::ShowOneByOne(_listShapObj, kShowInterval, [this] { StartRoutine(InitOver()); });
}

engine::Routine UISelectShapSeaController::InitOver() {
    return ActivityGrid::FreezeNextFrame({_GridElement, _GridShap});
}

void UISelectShapSeaController::Update() {
    if (!_uiSelectShapSeaData) return;
    ActivityDrag::Step(
        _dragItem, [this] { return GetElementItemDataOnDrag(); }, [this] { SetElementSite(); });
}

UISelectShapSeaData::Item UISelectShapSeaController::GetElementItemDataOnDrag() {
    return ActivityDrag::Pick(
        _uiSelectShapSeaData->ListElement, kPickRadius, _startPosOnDrag,
        [this](const UISelectShapSeaData::Item& item) { return _uiSelectShapSeaData->IsFinished(*item); });
}

void UISelectShapSeaController::SetElementSite() {
    engine::GameObject* dragged = _dragItem->ItemObj.Get();
    ActivityDrag::DropOnSeats(
        dragged, _uiSelectShapSeaData->ListShap, kDropRadius, _startPosOnDrag,
        [&](const UISelectShapSeaData::Item& seat) {
            if (seat->ItemTableShap->ID != _dragItem->ItemTableShap->ID) return false;
            dragged->transform().SetPosition(seat->ItemObj->transform().position());
            seat->ItemObj->SetActive(false);
            ++_successCount;
            _uiSelectShapSeaData->ListFinished.push_back(seat);
            AudioManager::Instance().PlaySound("Music_chapter_open");
            engine::Tween::MoveX(dragged, static_cast<float>(seat->ItemTableShap->MoveDir) * kSwimDistance,
                                 kSwimSeconds);
            ActivityGrid::StopIdle(dragged);
            if (_successCount == UISelectShapSeaData::kElementCount)
                ActivityStage::StageDone(this, _count, kNextStageDelay,
                                         &UISelectShapSeaController::OpenNextStage);
            return true;
        });
}

void UISelectShapSeaController::OpenNextStage() {
    _successCount = 0;
    _uiSelectShapSeaData = std::make_unique<UISelectShapSeaData>();
    SetElement();
    SetShap();
}

void UISelectShapSeaController::OnFinish() {
    ActivityFinish::Run(this);
}

void UISelectShapSeaController::BtnGo_Click(engine::Ref<engine::GameObject>) {
    ActivityFinish::OpenNext();
}
