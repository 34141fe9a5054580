#include "activities/UIDuckController.h"

#include "activities/ActivityDrag.h"
#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "audio/AudioManager.h"
#include "core/GameDriver.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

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
    _BtnGo = BindEvent("BtnGo", nullptr, [this](engine::Ref<engine::GameObject> obj) { BtnGo_Click(obj); });
    if (_BtnGo) _BtnGo->SetActive(false);
}

void UIDuckController::OnOpenWindow(const UIWindowArgs&) {
    _uiDuckData = std::make_unique<UIDuckData>();
    SetElement();
    SetShap();
}

void UIDuckController::SetElement() {
    myHelp::ClearChilds(_GridElement.Get());
    for (const auto& item : _uiDuckData->ListElement) {
        engine::GameObject* clone = myHelp::CloneAndSetParent(_Element.Get(), _GridElement.Get());
        item->ItemObj = clone;
        ActivityGrid::SetChildSprite(clone, "ElementSprite", kPicFolder + item->ItemTableDuck->Element);
    }
    ActivityGrid::SetLayoutEnabled(_GridElement.Get(), true);
}

void UIDuckController::SetShap() {
    _listShapObj.clear();
    myHelp::ClearChilds(_GridShap.Get());
    for (const auto& item : _uiDuckData->ListShap) {
        engine::GameObject* clone = myHelp::CloneAndSetParent(_Shap.Get(), _GridShap.Get());
        if (clone) clone->SetActive(false);
        _listShapObj.emplace_back(clone);
        item->ItemObj = clone;
        ActivityGrid::SetChildSprite(clone, "ShapSprite", kPicFolder + item->ItemTableDuck->Shap);
    }
    ActivityGrid::SetLayoutEnabled(_GridShap.Get(), true);
    if (GameDriver::Instance) GameDriver::Instance->StartRoutine(ShowShap());
}

engine::Routine UIDuckController::ShowShap() {
    return ActivityGrid::ShowOneByOne(engine::Ref<engine::Behaviour>(this), _listShapObj, kShowInterval,
                                      [self = engine::Ref(this)] {
                                          if (self) self->StartRoutine(self->InitOver());
                                      });
}

engine::Routine UIDuckController::InitOver() {
    co_await engine::NextFrame{};
    ActivityGrid::SetLayoutEnabled(_GridElement.Get(), false);
    ActivityGrid::SetLayoutEnabled(_GridShap.Get(), false);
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
    const glm::vec2 pointer = ActivityDrag::PointerPos();
    engine::GameObject* dragged = _dragItem->ItemObj.Get();
    bool placed = false;
    const auto seats = _uiDuckData->ListShap;
    for (const auto& seat : seats) {
        if (!seat->ItemObj || !ActivityDrag::IsWithin(*seat->ItemObj, pointer, kDropRadius)) continue;
        if (seat->ItemTableDuck->ID != _dragItem->ItemTableDuck->ID) continue;
        ActivityGrid::StopIdle(dragged);
        if (engine::GameObject* sprite = dragged->Find("ElementSprite"))
            sprite->transform().SetLocalPosition({});
        ActivityGrid::StopIdle(seat->ItemObj.Get());
        if (engine::GameObject* sprite = seat->ItemObj->Find("ShapSprite"))
            sprite->transform().SetLocalPosition({});
        dragged->transform().SetPosition(LandingPoint(*seat->ItemObj));
        ++_successCount;
        _uiDuckData->ListFinished.push_back(seat);
        AudioManager::Instance().PlaySound("Music_chapter_open");
        placed = true;
        if (_successCount == UIDuckData::kElementCount) {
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
    if (!placed) ActivityDrag::ReturnTo(dragged, _startPosOnDrag);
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

glm::vec3 UIDuckController::LandingPoint(engine::GameObject& seat) {
    if (engine::GameObject* point = seat.Find("ShapSprite/Seat")) return point->transform().position();
    // Without its landing point the duck still lands on the seat, so the stage can be finished.
    engine::Log::Warning(seat.name(), ": no ShapSprite/Seat, landing on the seat itself");
    return seat.transform().position();
}
