// UIFarmOrWildController: the farm-or-wild activity "UIFarmOrWild". One animal at a time waits at
// the seat; the child drags it to the farm or to the wild. A right drop flies it, shrinking, to its
// own place in that area and the next animal comes; every animal of the table once, then the
// balloon reward.
//
//   UIFarmOrWildController::Open();     // the rotation opens "UIFarmOrWild" by name the same way
//
// For the autoplay: _dragItem is the offered animal, _Farm/_Wild the areas (each holds one landing
// point per animal of its kind, named as the animal's Res2D).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "activities/ActivityCoach.h"
#include "activities/UIFarmOrWildData.h"
#include "data/TableFarmOrWild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "ui/UIWindow.h"

class UIFarmOrWildController : public UIWindow {
public:
    static constexpr float kPickRadius = 200.0f;
    static constexpr float kDropRadius = 250.0f;
    static constexpr float kFlySeconds = 0.2f;
    static constexpr float kLandedScale = 0.5f;

    // Where the animals' pictures are: this folder + the row's Res2D.
    static constexpr const char* kPicFolder = "UI/Pic/UIFarmOrWild/";

    static void Open();

    void PrivateAwake() override;
    void Update() override;

    void CreateAnimal();
    // The pick and drop tests, at a finger's point.
    bool GetElementItemDataOnDrag(glm::vec2 point);
    void SetElementSite(glm::vec2 point);
    void CheckFinish();
    // The area an animal of this row belongs in; null when the template lacks it.
    engine::GameObject* AreaFor(const TableFarmOrWild& row) const;
    void OnFinish();
    void BtnGo_Click(engine::Ref<engine::GameObject> obj);

    engine::Ref<engine::GameObject> _AnimalSeat;
    engine::Ref<engine::Image> _Animal;
    // The areas' objects; their transforms place the areas.
    engine::Ref<engine::GameObject> _Farm;
    engine::Ref<engine::GameObject> _Wild;
    engine::Ref<engine::GameObject> _BtnGo;
    std::vector<std::shared_ptr<const TableFarmOrWild>> _listTableFarmOrWild;
    std::vector<int> _listAnimalId;
    std::vector<int> _listFinishedAnimalId;
    std::shared_ptr<UIFarmOrWildData::ItemData> _dragItem;
    bool _draging = false;
    // The finger that drags the animal: one finger at a time, the others leave it alone.
    int _dragFinger = 0;
    int _successCount = 0;
    // One dot per animal.
    ActivityCoach _coach;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void onFlyFinished();
    void ReturnToSeat();
    std::optional<ActivityCoach::Hint> HintNow() const;
    void FlyToPlace(engine::GameObject& animal, glm::vec3 target);
    engine::GameObject* AnimalObj() const;
};
