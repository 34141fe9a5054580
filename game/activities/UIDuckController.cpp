#include "activities/UIDuckController.h"

#include "activities/ActivityDrag.h"
#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "activities/ActivityStage.h"
#include "audio/AudioManager.h"
#include "core/GameDriver.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "ui/UIManager.h"

KIDS_REGISTER_COMPONENT(UIDuckController);

namespace {
constexpr const char* kPicFolder = "UI/Pic/UIDuck/";
}

void UIDuckController::Open() {
    UIManager::Instance().OpenWindow("UIDuck", UIWindowType::Normal, UIWindowLayer::None);
}

void UIDuckController::PrivateAwake() {
    _GridElement = FindObj("BgDown/GridElement");
    _GridShap = FindObj("BgUp/GridShap");
    _Element = FindObj("Prefabs/Element");
    _Shap = FindObj("Prefabs/Shap");
    _BtnGo = ActivityFinish::BindGo(*this);
}

void UIDuckController::OnOpenWindow(const UIWindowArgs&) {
    _uiDuckData = std::make_unique<UIDuckData>();
    SetElement();
    SetShap();
}

void UIDuckController::SetElement() {
    ActivityGrid::FillGrid(
        _GridElement.Get(), _Element.Get(), _uiDuckData->ListElement, "ElementSprite", false,
        [](const UIDuckData::ItemData& item) { return kPicFolder + item.ItemTableDuck->Element; });
}

void UIDuckController::SetShap() {
    _listShapObj = ActivityGrid::FillGrid(
        _GridShap.Get(), _Shap.Get(), _uiDuckData->ListShap, "ShapSprite", true,
        [](const UIDuckData::ItemData& item) { return kPicFolder + item.ItemTableDuck->Shap; });
    if (GameDriver::Instance) GameDriver::Instance->StartRoutine(ShowShap(), this);
}

engine::Routine UIDuckController::ShowShap() {
    return ActivityGrid::ShowOneByOne(_listShapObj, kShowInterval, [this] { StartRoutine(InitOver()); });
}

engine::Routine UIDuckController::InitOver() {
    return ActivityGrid::FreezeNextFrame({_GridElement, _GridShap});
}

void UIDuckController::Update() {
    if (!_uiDuckData) return;
    ActivityDrag::Step(
        _dragItem, [this] { return GetElementItemDataOnDrag(); }, [this] { SetElementSite(); });
}

UIDuckData::Item UIDuckController::GetElementItemDataOnDrag() {
    return ActivityDrag::Pick(
        _uiDuckData->ListElement, kPickRadius, _startPosOnDrag,
        [this](const UIDuckData::Item& item) { return _uiDuckData->IsFinished(*item); });
}

void UIDuckController::SetElementSite() {
    engine::GameObject* dragged = _dragItem->ItemObj.Get();
    ActivityDrag::DropOnSeats(
        dragged, _uiDuckData->ListShap, kDropRadius, _startPosOnDrag, [&](const UIDuckData::Item& seat) {
            if (seat->ItemTableDuck->ID != _dragItem->ItemTableDuck->ID) return false;
            const engine::GameObject* point = LandingPoint(*seat->ItemObj);
            if (!point) return false;
            ActivityGrid::StopIdle(dragged);
            if (engine::GameObject* sprite = dragged->Find("ElementSprite"))
                sprite->transform().SetLocalPosition({});
            ActivityGrid::StopIdle(seat->ItemObj.Get());
            if (engine::GameObject* sprite = seat->ItemObj->Find("ShapSprite"))
                sprite->transform().SetLocalPosition({});
            // read after the seat picture is back at its origin, since the point hangs under it
            dragged->transform().SetPosition(point->transform().position());
            ++_successCount;
            _uiDuckData->ListFinished.push_back(seat);
            AudioManager::Instance().PlaySound("Music_chapter_open");
            if (_successCount == UIDuckData::kElementCount)
                ActivityStage::StageDone(this, _count, kNextStageDelay, &UIDuckController::OpenNextStage);
            return true;
        });
}

void UIDuckController::OpenNextStage() {
    _successCount = 0;
    _uiDuckData = std::make_unique<UIDuckData>();
    SetElement();
    SetShap();
}

void UIDuckController::OnFinish() {
    ActivityFinish::Run(this);
}

void UIDuckController::BtnGo_Click(engine::Ref<engine::GameObject>) {
    ActivityFinish::OpenNext();
}

const engine::GameObject* UIDuckController::LandingPoint(engine::GameObject& seat) {
    if (engine::GameObject* point = seat.Find("ShapSprite/Seat")) return point;
    // A seat without its landing point is a content error: the duck goes back instead of landing.
    engine::Log::Error(seat.name(), ": no ShapSprite/Seat to land on, the duck goes back");
    return nullptr;
}
