#include "activities/UISelectShapController.h"

#include "activities/ActivityDrag.h"
#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "activities/ActivityStage.h"
#include "audio/AudioManager.h"
#include "engine/core/ComponentRegistry.h"
#include "ui/UIManager.h"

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
    _BtnGo = ActivityFinish::BindGo(*this);
}

void UISelectShapController::OnOpenWindow(const UIWindowArgs&) {
    _uiSelectShapData = std::make_unique<UISelectShapData>();
    SetElement();
    SetShap();
    StartRoutine(InitOver());
}

void UISelectShapController::SetElement() {
    ActivityGrid::FillGrid(
        _GridElement.Get(), _Element.Get(), _uiSelectShapData->ListElement, "ElementSprite", false,
        [](const UISelectShapData::ItemData& item) { return kPicFolder + item.ItemTableShap->Element; });
}

void UISelectShapController::SetShap() {
    ActivityGrid::FillGrid(
        _GridShap.Get(), _Shap.Get(), _uiSelectShapData->ListShap, "ShapSprite", false,
        [](const UISelectShapData::ItemData& item) { return kPicFolder + item.ItemTableShap->Shap; });
}

engine::Routine UISelectShapController::InitOver() {
    return ActivityGrid::FreezeNextFrame({_GridElement, _GridShap});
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
    engine::GameObject* dragged = _dragItem->ItemObj.Get();
    // The last right drop of the game may open the balloon; the seats walked are a copy.
    ActivityDrag::DropOnSeats(dragged, _uiSelectShapData->ListShap, kDropRadius, _startPosOnDrag,
                              [&](const UISelectShapData::Item& seat) {
                                  if (seat->ItemTableShap->ID != _dragItem->ItemTableShap->ID) return false;
                                  dragged->transform().SetPosition(seat->ItemObj->transform().position());
                                  ++_successCount;
                                  _uiSelectShapData->ListFinished.push_back(seat);
                                  AudioManager::Instance().PlaySound("Music_chapter_open");
                                  if (_successCount == kSeatsPerStage)
                                      ActivityStage::StageDone(this, _count, kNextStageDelay,
                                                               &UISelectShapController::OpenNextStage);
                                  return true;
                              });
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
