#include "activities/UIAnimalShapController.h"

#include <string>

#include "activities/ActivityDrag.h"
#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "audio/AudioManager.h"
#include "core/GameDriver.h"
#include "core/GameManager.h"
#include "data/TableManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/WeakCall.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

KIDS_REGISTER_COMPONENT(UIAnimalShapController);

namespace {
constexpr const char* kPicFolder = "UI/Pic/UIAnimalShap/";
constexpr const char* kShapFolder = "AnimalSeatUp/";
}  // namespace

void UIAnimalShapController::Open() {
    UIManager::Instance().OpenWindow("UIAnimalShap", UIWindowType::Normal, UIWindowLayer::None);
}

void UIAnimalShapController::PrivateAwake() {
    _Animal = FindObj("Prefabs/Animal");
    _listAnimalSeatBottom.clear();
    for (int i = 0; i < kSeatCount; ++i)
        _listAnimalSeatBottom.emplace_back(FindObj("Bottom/AnimalSeatBottom_" + std::to_string(i)));
    _listTableAnimalShap = UIAnimalShapData::GetTableList();
    if (_listTableAnimalShap.empty()) engine::Log::Error("UIAnimalShap: the table TableAnimalShap is empty");
    _BtnGo = ActivityFinish::BindGo(*this);
}

void UIAnimalShapController::OnOpenWindow(const UIWindowArgs&) {
    SetListShap();
    _uIAnimalShapData = std::make_unique<UIAnimalShapData>();
    SetElement();
}

void UIAnimalShapController::SetListShap() {
    _listShap.clear();
    for (const auto& row : _listTableAnimalShap) {
        auto item = std::make_shared<UIAnimalShapData::ItemData>(row);
        item->ItemObj = FindObj(kShapFolder + row->Shap);
        if (!item->ItemObj)
            engine::Log::Error("UIAnimalShap: the template lacks the silhouette ", kShapFolder, row->Shap,
                               " (row ", row->ID, ")");
        _listShap.push_back(std::move(item));
    }
}

void UIAnimalShapController::SetElement() {
    _uIAnimalShapData->SetData();
    const auto& pictures = _uIAnimalShapData->ListElement;
    for (std::size_t i = 0; i < pictures.size() && i < _listAnimalSeatBottom.size(); ++i) {
        engine::GameObject* clone = myHelp::CloneAndSetParent(_Animal.Get(), _listAnimalSeatBottom[i].Get());
        pictures[i]->ItemObj = clone;
        ActivityGrid::SetOwnSprite(clone, kPicFolder + pictures[i]->ItemTableAnimalShap->Element);
    }
}

void UIAnimalShapController::Update() {
    if (!_uIAnimalShapData) return;
    ActivityDrag::Step(
        _dragItem, [this] { return GetElementItemDataOnDrag(); }, [this] { SetElementSite(); });
}

UIAnimalShapData::Item UIAnimalShapController::GetElementItemDataOnDrag() {
    return ActivityDrag::Pick(
        _uIAnimalShapData->ListElement, kPickRadius, _startPosOnDrag,
        [this](const UIAnimalShapData::Item& item) { return _uIAnimalShapData->IsFinished(*item); });
}

void UIAnimalShapController::SetElementSite() {
    const glm::vec2 pointer = ActivityDrag::PointerPos();
    engine::GameObject* dragged = _dragItem->ItemObj.Get();
    const auto& row = *_dragItem->ItemTableAnimalShap;
    bool placed = false;
    for (const auto& shap : _listShap) {
        if (shap->ItemTableAnimalShap->ID != row.ID) continue;
        // A content error, not a crash: without its silhouette the picture can never be placed.
        if (!shap->ItemObj) {
            engine::Log::Error("UIAnimalShap: no silhouette ", kShapFolder, row.Shap, " for ", row.Element,
                               "; the picture goes back");
            continue;
        }
        if (!ActivityDrag::IsWithin(*shap->ItemObj, pointer, kDropRadius)) continue;
        const glm::vec3 target = shap->ItemObj->transform().position();
        dragged->transform().SetPosition(target);
        const int placement = ++_successCount;
        _uIAnimalShapData->ListFinished.push_back(shap);
        if (GameManager* games =
                GameDriver::Instance ? GameDriver::Instance->GetGameInterface<GameManager>() : nullptr)
            games->FlyObj2D(dragged, target,
                            engine::WeakCall(this, &UIAnimalShapController::onFlyFinished, placement),
                            kResizeSeconds, row.FinishedScale);
        else
            engine::Log::Error("UIAnimalShap: GameManager is not running; the picture is not resized");
        placed = true;
    }
    if (!placed) ActivityDrag::ReturnTo(dragged, _startPosOnDrag);
}

void UIAnimalShapController::onFlyFinished(int placement) {
    if (placement % UIAnimalShapData::kPicturesPerStage == 0 && placement < kPlacements) SetElement();
    if (placement == kPlacements) OnFinish();
    AudioManager::Instance().PlaySound("Music_shuffle");
}

void UIAnimalShapController::OnFinish() {
    ActivityFinish::Run(this);
}

void UIAnimalShapController::BtnGo_Click(engine::Ref<engine::GameObject>) {
    ActivityFinish::OpenNext();
}
