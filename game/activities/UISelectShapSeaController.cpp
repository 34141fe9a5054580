#include "activities/UISelectShapSeaController.h"

#include "activities/ActivityDrag.h"
#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "audio/AudioManager.h"
#include "core/GameDriver.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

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
    _BtnGo = BindEvent("BtnGo", nullptr, [this](engine::Ref<engine::GameObject> obj) { BtnGo_Click(obj); });
    if (_BtnGo) _BtnGo->SetActive(false);
}

void UISelectShapSeaController::OnOpenWindow(const UIWindowArgs&) {
    _uiSelectShapSeaData = std::make_unique<UISelectShapSeaData>();
    SetElement();
    SetShap();
}

void UISelectShapSeaController::SetElement() {
    myHelp::ClearChilds(_GridElement.Get());
    for (const auto& item : _uiSelectShapSeaData->ListElement) {
        engine::GameObject* clone = myHelp::CloneAndSetParent(_Element.Get(), _GridElement.Get());
        item->ItemObj = clone;
        ActivityGrid::SetChildSprite(clone, "ElementSprite", kPicFolder + item->ItemTableShap->Element);
    }
    ActivityGrid::SetLayoutEnabled(_GridElement.Get(), true);
}

void UISelectShapSeaController::SetShap() {
    _listShapObj.clear();
    myHelp::ClearChilds(_GridShap.Get());
    for (const auto& item : _uiSelectShapSeaData->ListShap) {
        engine::GameObject* clone = myHelp::CloneAndSetParent(_Shap.Get(), _GridShap.Get());
        if (clone) clone->SetActive(false);
        _listShapObj.emplace_back(clone);
        item->ItemObj = clone;
        ActivityGrid::SetChildSprite(clone, "ShapSprite", kPicFolder + item->ItemTableShap->Shap);
    }
    ActivityGrid::SetLayoutEnabled(_GridShap.Get(), true);
    if (GameDriver::Instance) GameDriver::Instance->StartRoutine(ShowShap());
}

engine::Routine UISelectShapSeaController::ShowShap() {
    return ActivityGrid::ShowOneByOne(engine::Ref<engine::Behaviour>(this), _listShapObj, kShowInterval,
                                      [self = engine::Ref(this)] {
                                          if (self) self->StartRoutine(self->InitOver());
                                      });
}

engine::Routine UISelectShapSeaController::InitOver() {
    co_await engine::NextFrame{};
    ActivityGrid::SetLayoutEnabled(_GridElement.Get(), false);
    ActivityGrid::SetLayoutEnabled(_GridShap.Get(), false);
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
    const glm::vec2 pointer = ActivityDrag::PointerPos();
    engine::GameObject* dragged = _dragItem->ItemObj.Get();
    bool placed = false;
    const auto seats = _uiSelectShapSeaData->ListShap;
    for (const auto& seat : seats) {
        if (!seat->ItemObj || !ActivityDrag::IsWithin(*seat->ItemObj, pointer, kDropRadius)) continue;
        if (seat->ItemTableShap->ID != _dragItem->ItemTableShap->ID) continue;
        dragged->transform().SetPosition(seat->ItemObj->transform().position());
        seat->ItemObj->SetActive(false);
        ++_successCount;
        _uiSelectShapSeaData->ListFinished.push_back(seat);
        AudioManager::Instance().PlaySound("Music_chapter_open");
        engine::Tween::MoveX(dragged, static_cast<float>(seat->ItemTableShap->MoveDir) * kSwimDistance,
                             kSwimSeconds);
        ActivityGrid::StopIdle(dragged);
        placed = true;
        if (_successCount == UISelectShapSeaData::kElementCount) {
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
