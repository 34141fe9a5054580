// UISelectShapController: the shape-fitting activity "UISelectShap". Each stage shows four
// pictures in the upper row and three outlines in the lower row; the child drags each picture
// onto its outline (the fourth has none). Five stages, then the balloon reward.
//
//   UISelectShapController::Open();     // the rotation opens "UISelectShap" by name the same way
//
// The stage data stays public for the autoplay: _uiSelectShapData->ListElement / ListShap.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "activities/UISelectShapData.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/UIWindow.h"

class UISelectShapController : public UIWindow {
public:
    static constexpr float kPickRadius = 95.0f;
    static constexpr float kDropRadius = 150.0f;
    static constexpr float kNextStageDelay = 1.0f;
    static constexpr int kStages = 5;
    static constexpr int kSeatsPerStage = 3;

    static void Open();

    void PrivateAwake() override;
    void Update() override;

    void SetElement();
    void SetShap();
    engine::Routine InitOver();
    UISelectShapData::Item GetElementItemDataOnDrag();
    void SetElementSite();
    void OnFinish();
    void BtnGo_Click(engine::Ref<engine::GameObject> obj);

    engine::Ref<engine::GameObject> _GridElement;
    engine::Ref<engine::GameObject> _GridShap;
    engine::Ref<engine::GameObject> _Element;
    engine::Ref<engine::GameObject> _Shap;
    engine::Ref<engine::GameObject> _BtnGo;
    std::unique_ptr<UISelectShapData> _uiSelectShapData;
    UISelectShapData::Item _dragItem;
    glm::vec3 _startPosOnDrag{0.0f};
    int _successCount = 0;
    int _count = kStages;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void OpenNextStage();
};
