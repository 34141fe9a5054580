#include "activities/UIMatchColorController.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "activities/ActivityDrag.h"
#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "activities/ActivityStage.h"
#include "audio/AudioManager.h"
#include "core/GameDriver.h"
#include "core/GameManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/WeakCall.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

KIDS_REGISTER_COMPONENT(UIMatchColorController);

namespace {

constexpr const char* kPicFolder = "UI/Pic/UIMatchColor/";

// Turns about the object's own forward axis, in its local space.
void RotateZ(engine::GameObject* obj, float degrees) {
    if (!obj) return;
    engine::Transform& t = obj->transform();
    t.SetLocalRotation(t.localRotation() *
                       glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

}  // namespace

void UIMatchColorController::Open() {
    UIManager::Instance().OpenWindow("UIMatchColor", UIWindowType::Normal, UIWindowLayer::None);
}

void UIMatchColorController::PrivateAwake() {
    _BoySeat = FindObj("BoySeat");
    _ListBasketContainer.clear();
    for (int i = 0; i < UIMatchColorData::kBasketCount; ++i)
        _ListBasketContainer.emplace_back(FindObj("Windmill/Wheel/Basket_" + std::to_string(i)));
    _Wheel = FindObj("Windmill/Wheel");
    _Boy = FindObj("Prefabs/Boy");
    _Basket = FindObj("Prefabs/Basket");
    _BtnGo = ActivityFinish::BindGo(*this);
}

void UIMatchColorController::OnOpenWindow(const UIWindowArgs&) {
    _uIMatchColorData = std::make_unique<UIMatchColorData>();
    SetBoy();
    SetBasket();
}

void UIMatchColorController::SetBoy() {
    _itemBoy = _uIMatchColorData->GetBoy();
    if (!_itemBoy) return;
    engine::GameObject* clone = myHelp::CloneAndSetParent(_Boy.Get(), _BoySeat.Get());
    _itemBoy->ItemObj = clone;
    ActivityGrid::SetOwnSprite(clone, kPicFolder + _itemBoy->ItemTableMathColor->Boy + "_Child");
}

void UIMatchColorController::SetBasket() {
    const auto& baskets = _uIMatchColorData->ListBasket;
    for (std::size_t i = 0; i < baskets.size() && i < _ListBasketContainer.size(); ++i) {
        engine::GameObject* holder = _ListBasketContainer[i].Get();
        myHelp::ClearChilds(holder);
        engine::GameObject* clone = myHelp::CloneAndSetParent(_Basket.Get(), holder);
        baskets[i]->ItemObj = clone;
        const std::string& basket = baskets[i]->ItemTableMathColor->Basket;
        ActivityGrid::SetOwnSprite(clone, kPicFolder + basket + "_up");
        ActivityGrid::SetChildSprite(clone, "Basket_bg", kPicFolder + basket);
    }
}

void UIMatchColorController::FixedUpdate() {
    // The holders undo the wheel's turn, so the baskets hang upright.
    for (const auto& holder : _ListBasketContainer) RotateZ(holder.Get(), -kWheelStepDegrees);
    RotateZ(_Wheel.Get(), kWheelStepDegrees);
}

void UIMatchColorController::Update() {
    if (!_uIMatchColorData) return;
    ActivityDrag::Step(
        _dragItem, [this] { return GetElementItemDataOnDrag(); }, [this] { SetElementSite(); });
}

UIMatchColorData::Item UIMatchColorController::GetElementItemDataOnDrag() {
    if (!_itemBoy) return nullptr;
    return ActivityDrag::Pick(
        std::vector<UIMatchColorData::Item>{_itemBoy}, kPickRadius, _startPosOnDrag,
        [this](const UIMatchColorData::Item& item) { return _uIMatchColorData->IsFinished(*item); });
}

void UIMatchColorController::SetElementSite() {
    engine::GameObject* dragged = _dragItem->ItemObj.Get();
    ActivityDrag::DropOnSeats(
        dragged, _uIMatchColorData->ListBasket, kDropRadius, _startPosOnDrag,
        [&](const UIMatchColorData::Item& basket) {
            if (basket->ItemTableMathColor->ID != _dragItem->ItemTableMathColor->ID) return false;
            engine::GameObject* container = basket->ItemObj->Find("BoyContainer");
            if (!container) {
                engine::Log::Error("UIMatchColor: the basket has no BoyContainer; the picture goes back");
                return false;
            }
            dragged->SetParent(container, true);
            ++_successCount;
            if (GameManager* games =
                    GameDriver::Instance ? GameDriver::Instance->GetGameInterface<GameManager>() : nullptr)
                games->FlyObj2D(dragged, container->transform().position(),
                                engine::WeakCall(this, &UIMatchColorController::onFlyFinished), kFlySeconds,
                                1.0f);
            else
                engine::Log::Error("UIMatchColor: GameManager is not running; the picture does not fly");
            _uIMatchColorData->ListFinished.push_back(basket);
            return true;
        });
}

void UIMatchColorController::onFlyFinished() {
    if (_successCount == UIMatchColorData::kBasketCount) {
        if (ActivityStage::StageDone(this, _count, kNextStageDelay, &UIMatchColorController::OpenNextStage))
            _successCount = 0;
    } else {
        SetBoy();
    }
    AudioManager::Instance().PlaySound("Music_used_hint");
}

void UIMatchColorController::OpenNextStage() {
    _uIMatchColorData = std::make_unique<UIMatchColorData>();
    SetBoy();
    SetBasket();
}

void UIMatchColorController::OnFinish() {
    ActivityFinish::Run(this);
}

void UIMatchColorController::BtnGo_Click(engine::Ref<engine::GameObject>) {
    ActivityFinish::OpenNext();
}
