// UISelectShapSeaController: the sea-shape activity "UISelectShapSea". Five outlines pop up in
// the upper grid; the child drags each sea creature from the lower row onto its outline, where
// it snaps, the outline vanishes and the creature swims slowly off to the side. Three stages of
// five, then the balloon reward.
//
//   UISelectShapSeaController::Open();
//
// The stage data stays public for the autoplay: _uiSelectShapSeaData->ListElement / ListShap.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "activities/UISelectShapSeaData.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/UIWindow.h"

class UISelectShapSeaController : public UIWindow {
public:
    static constexpr float kPickRadius = 95.0f;
    static constexpr float kDropRadius = 150.0f;
    static constexpr float kShowInterval = 0.2f;
    static constexpr float kNextStageDelay = 1.5f;
    static constexpr float kSwimDistance = 15.0f;
    static constexpr float kSwimSeconds = 10.0f;
    static constexpr int kStages = 3;

    static void Open();

    void PrivateAwake() override;
    void Update() override;

    void SetElement();
    void SetShap();
    // Runs on the driver; ends once this window is gone.
    engine::Routine ShowShap();
    engine::Routine InitOver();
    UISelectShapSeaData::Item GetElementItemDataOnDrag();
    void SetElementSite();
    void OnFinish();
    void BtnGo_Click(engine::Ref<engine::GameObject> obj);

    engine::Ref<engine::GameObject> _GridElement;
    engine::Ref<engine::GameObject> _GridShap;
    engine::Ref<engine::GameObject> _Element;
    engine::Ref<engine::GameObject> _Shap;
    engine::Ref<engine::GameObject> _BtnGo;
    std::vector<engine::Ref<engine::GameObject>> _listShapObj;
    std::unique_ptr<UISelectShapSeaData> _uiSelectShapSeaData;
    UISelectShapSeaData::Item _dragItem;
    glm::vec3 _startPosOnDrag{0.0f};
    int _successCount = 0;
    int _count = kStages;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void OpenNextStage();
};
