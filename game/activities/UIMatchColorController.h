// UIMatchColorController: the colour-matching activity "UIMatchColor". A windmill wheel turns
// with three baskets that stay upright; one picture at a time waits at "BoySeat" and the child
// drags it into the basket of its colour, where it rides along with the wheel. Five stages of
// three pictures, then the balloon reward.
//
//   UIMatchColorController::Open();     // the rotation opens "UIMatchColor" by name the same way
//
// The stage data stays public for the autoplay: _itemBoy (the picture offered) and
// _uIMatchColorData->ListBasket (the baskets, whose positions move with the wheel).
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "activities/UIMatchColorData.h"
#include "engine/core/Object.h"
#include "ui/UIWindow.h"

class UIMatchColorController : public UIWindow {
public:
    static constexpr float kPickRadius = 200.0f;
    static constexpr float kDropRadius = 280.0f;
    static constexpr float kFlySeconds = 0.15f;
    static constexpr float kNextStageDelay = 1.5f;
    // Degrees per fixed step (0.02 s): one turn in 40 s.
    static constexpr float kWheelStepDegrees = 0.18f;
    static constexpr int kStages = 5;

    static void Open();

    void PrivateAwake() override;
    void Update() override;
    void FixedUpdate() override;

    void SetBoy();
    void SetBasket();
    UIMatchColorData::Item GetElementItemDataOnDrag();
    void SetElementSite();
    void OnFinish();
    void BtnGo_Click(engine::Ref<engine::GameObject> obj);

    engine::Ref<engine::GameObject> _BoySeat;
    std::vector<engine::Ref<engine::GameObject>> _ListBasketContainer;
    engine::Ref<engine::GameObject> _Wheel;
    engine::Ref<engine::GameObject> _Boy;
    engine::Ref<engine::GameObject> _Basket;
    engine::Ref<engine::GameObject> _BtnGo;
    std::unique_ptr<UIMatchColorData> _uIMatchColorData;
    UIMatchColorData::Item _itemBoy;
    UIMatchColorData::Item _dragItem;
    glm::vec3 _startPosOnDrag{0.0f};
    int _successCount = 0;
    int _count = kStages;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void onFlyFinished();
    void OpenNextStage();
};
