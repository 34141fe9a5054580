// UIDuckController: the duck activity "UIDuck". Three bobbing seats pop up in the upper grid;
// the child drags each duck from the lower row onto its seat, where both stop moving and the
// duck lands on the seat's point "ShapSprite/Seat". Three stages of three, then the balloon
// reward.
//
//   UIDuckController::Open();
//
// The stage data stays public for the autoplay: _uiDuckData->ListElement / ListShap.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "activities/UIDuckData.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/UIWindow.h"

class UIDuckController : public UIWindow {
public:
    static constexpr float kPickRadius = 95.0f;
    static constexpr float kDropRadius = 150.0f;
    static constexpr float kShowInterval = 0.2f;
    static constexpr float kNextStageDelay = 1.5f;
    static constexpr int kStages = 3;

    static void Open();

    void PrivateAwake() override;
    void Update() override;

    void SetElement();
    void SetShap();
    // Runs on the driver; ends once this window is gone.
    engine::Routine ShowShap();
    engine::Routine InitOver();
    UIDuckData::Item GetElementItemDataOnDrag();
    void SetElementSite();
    void OnFinish();
    void BtnGo_Click(engine::Ref<engine::GameObject> obj);
    // The world point a duck lands on: "ShapSprite/Seat" of the seat, else the seat itself.
    // The seat's "ShapSprite/Seat", or null with an error log.
    static const engine::GameObject* LandingPoint(engine::GameObject& seat);

    engine::Ref<engine::GameObject> _GridElement;
    engine::Ref<engine::GameObject> _GridShap;
    engine::Ref<engine::GameObject> _Element;
    engine::Ref<engine::GameObject> _Shap;
    engine::Ref<engine::GameObject> _BtnGo;
    std::vector<engine::Ref<engine::GameObject>> _listShapObj;
    std::unique_ptr<UIDuckData> _uiDuckData;
    UIDuckData::Item _dragItem;
    glm::vec3 _startPosOnDrag{0.0f};
    int _successCount = 0;
    int _count = kStages;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void OpenNextStage();
};
