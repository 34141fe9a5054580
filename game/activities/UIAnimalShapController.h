// UIAnimalShapController: the animal-shape activity "UIAnimalShap". The upper area holds one
// silhouette per row of "TableAnimalShap" ("AnimalSeatUp/" + Shap); three pictures wait at the
// bottom seats and the child drags each onto its silhouette, where it snaps and takes the row's
// FinishedScale within 0.2 s. Three stages of three (nine distinct animals), then the balloon.
//
//   UIAnimalShapController::Open();     // the rotation opens "UIAnimalShap" by name the same way
//
// The stage data stays public for the autoplay: _uIAnimalShapData->ListElement, _listShap.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "activities/UIAnimalShapData.h"
#include "engine/core/Object.h"
#include "ui/UIWindow.h"

class UIAnimalShapController : public UIWindow {
public:
    static constexpr float kPickRadius = 200.0f;
    static constexpr float kDropRadius = 150.0f;
    static constexpr float kResizeSeconds = 0.2f;
    static constexpr int kSeatCount = 3;
    static constexpr int kPlacements = 9;

    static void Open();

    void PrivateAwake() override;
    void Update() override;

    void SetListShap();
    void SetElement();
    UIAnimalShapData::Item GetElementItemDataOnDrag();
    void SetElementSite();
    void OnFinish();
    void BtnGo_Click(engine::Ref<engine::GameObject> obj);

    engine::Ref<engine::GameObject> _Animal;
    std::vector<engine::Ref<engine::GameObject>> _listAnimalSeatBottom;
    std::vector<UIAnimalShapData::Row> _listTableAnimalShap;
    // One entry per table row, in table order; a row whose silhouette is missing has no object.
    std::vector<UIAnimalShapData::Item> _listShap;
    engine::Ref<engine::GameObject> _BtnGo;
    std::unique_ptr<UIAnimalShapData> _uIAnimalShapData;
    UIAnimalShapData::Item _dragItem;
    glm::vec3 _startPosOnDrag{0.0f};
    int _successCount = 0;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    // `placement` is the count this landing belongs to, so two resizes that overlap never offer
    // the next stage twice.
    void onFlyFinished(int placement);
};
