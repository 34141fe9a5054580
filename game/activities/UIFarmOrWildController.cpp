/*
 * Sorts animals into two areas, one at a time. A randomly drawn animal waits at the seat as
 * _dragItem, one finger drags it, and a drop on the area of its row's Kind counts it and flies it
 * to the landing point named after its picture. The end of the flight clears _dragItem, draws the
 * next animal and tests for the finish, so at most one animal is in flight and none waits
 * meanwhile. A wrong drop puts the animal back at the seat with the counters unchanged.
 */
#include "activities/UIFarmOrWildController.h"

#include <algorithm>

#include "activities/ActivityDrag.h"
#include "activities/ActivityFinish.h"
#include "audio/AudioManager.h"
#include "host/GameHost.h"
#include "activities/ActivityRotation.h"
#include "data/TableManager.h"
#include "engine/core/Asset.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCall.h"
#include "resources/ResourcesManager.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

void UIFarmOrWildController::Open() {
    UIManager::Instance().OpenWindow("UIFarmOrWild", UIWindowType::Normal, UIWindowLayer::None);
}

void UIFarmOrWildController::PrivateAwake() {
    _AnimalSeat = FindObj("AnimalSeat");
    _Animal = FindObj<engine::Image>("Prefabs/Animal");
    _Farm = FindObj("Farm");
    _Wild = FindObj("Wild");
    // Without these the animals can't be shown or sorted; a drop then always goes back to the seat.
    if (!_AnimalSeat || !_Animal || !_Farm || !_Wild)
        engine::Log::Error(
            "UIFarmOrWild: the template lacks AnimalSeat, Prefabs/Animal (with an Image), Farm or Wild");
    _BtnGo = ActivityFinish::BindGo(*this);
}

// The row count taken here is the goal that _successCount must reach, and the coach gets it as the
// number of stages, one per animal. With no rows, nothing is drawn and the coach is never begun.
void UIFarmOrWildController::OnOpenWindow(const UIWindowArgs&) {
    auto table = TableManager::Instance().GetTable<TableFarmOrWild>();
    if (!table || table->empty()) {
        engine::Log::Error("UIFarmOrWild: the table TableFarmOrWild is not loaded or has no rows");
        return;
    }
    _listTableFarmOrWild = *table;
    for (const auto& row : _listTableFarmOrWild) _listAnimalId.push_back(row->ID);
    CreateAnimal();
    _coach.Begin(*this, static_cast<int>(_listTableFarmOrWild.size()));
}

// Draws without repeats: the ID leaves the list whether or not its row is found. Once the list is
// empty this does nothing, so after the last landing _dragItem stays null and the drag and hint
// code finds no animal.
void UIFarmOrWildController::CreateAnimal() {
    if (_listAnimalId.empty()) return;
    const int k = engine::Random::Range(0, static_cast<int>(_listAnimalId.size()));
    const auto row =
        TableManager::Instance().GetTableById<TableFarmOrWild>(_listAnimalId[static_cast<std::size_t>(k)]);
    _listAnimalId.erase(_listAnimalId.begin() + k);
    if (!row) return;

    engine::GameObject* clone =
        myHelp::CloneAndSetParent(_Animal ? _Animal->gameObject() : nullptr, _AnimalSeat.Get());
    engine::Image* image = clone ? clone->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    image->sprite = ResourcesManager::Instance().LoadResource<engine::Sprite>(std::string(kPicFolder) + row->Res2D);
    _dragItem = std::make_shared<UIFarmOrWildData::ItemData>(row, image);
}

engine::GameObject* UIFarmOrWildController::AnimalObj() const {
    return _dragItem && _dragItem->ItemIamge ? _dragItem->ItemIamge->gameObject() : nullptr;
}

void UIFarmOrWildController::Update() {
    const bool above = UIManager::Instance().HasWindowAbove(*this);
    // An empty table is excluded because 0 >= 0 would otherwise read as finished. The last animal
    // is counted at its drop, so this is already true during its flight.
    const bool finished =
        !_listTableFarmOrWild.empty() && _successCount >= static_cast<int>(_listTableFarmOrWild.size());
    _coach.Tick(above || finished, [this] { return HintNow(); });
    // Under a prompt the pointer is the prompt's: a held animal goes back to its seat.
    if (above) {
        if (_draging) ReturnToSeat();
        _draging = false;
        return;
    }
    for (const engine::Touch& touch : engine::Input::touches()) {
        // While one finger drags, a press by another is ignored. The finger that picks goes on to
        // the checks below in the same pass.
        if (touch.phase == engine::TouchPhase::Began && !_draging && GetElementItemDataOnDrag(touch.position)) {
            _draging = true;
            _dragFinger = touch.fingerId;
        }
        if (!_draging || touch.fingerId != _dragFinger) continue;
        if (touch.held()) {
            if (engine::GameObject* animal = AnimalObj()) ActivityDrag::FollowPointer(*animal, touch.position);
        } else {
            _draging = false;
            SetElementSite(touch.position);
        }
    }
}

// An animal in flight is still _dragItem, so nearness alone would let it be picked again; its ID,
// listed as finished at the drop, prevents that.
bool UIFarmOrWildController::GetElementItemDataOnDrag(glm::vec2 point) {
    engine::GameObject* animal = AnimalObj();
    if (!animal || !ActivityDrag::IsWithin(*animal, point, kPickRadius)) return false;
    return std::find(_listFinishedAnimalId.begin(), _listFinishedAnimalId.end(),
                     _dragItem->ItemTableFarmOrWild->ID) == _listFinishedAnimalId.end();
}

void UIFarmOrWildController::SetElementSite(glm::vec2 point) {
    engine::GameObject* animal = AnimalObj();
    if (!animal) return;
    // The areas are measured from the animal, where the last follow step left it, not from the
    // finger. The finger's point serves only to tell whether it moved away from the seat.
    const glm::vec2 at = ActivityDrag::ScreenPos(*animal);

    // The farm is looked at first, so it wins when both areas are in reach.
    engine::GameObject* area = nullptr;
    UIFarmOrWildData::EKind kind = UIFarmOrWildData::EKind::Farm;
    if (_Farm && ActivityDrag::IsWithin(*_Farm, at, kDropRadius)) {
        area = _Farm.Get();
    } else if (_Wild && ActivityDrag::IsWithin(*_Wild, at, kDropRadius)) {
        area = _Wild.Get();
        kind = UIFarmOrWildData::EKind::Wild;
    }
    if (!_Farm || !_Wild)
        engine::Log::Error("UIFarmOrWild: an area is missing; animals of its kind can't be sorted");
    const auto& row = _dragItem->ItemTableFarmOrWild;
    if (!area || row->Kind != UIFarmOrWildData::KindName(kind)) {
        // A release outside both areas counts as a wrong move too, but not one that MovedAway
        // finds still at the seat. This is worked out before the animal is sent back.
        const bool putDown =
            !_AnimalSeat || ActivityDrag::MovedAway(_AnimalSeat->transform().position(), point);
        ReturnToSeat();
        if (putDown) _coach.WrongMove(animal);
        return;
    }
    engine::GameObject* place = myHelp::GetChildObjWithName(area, row->Res2D);
    if (!place) {
        engine::Log::Error("UIFarmOrWild: the area ", area->name(), " has no landing point ", row->Res2D);
        ReturnToSeat();
        return;
    }
    // Counting comes before the flight because the landing may happen inside FlyToPlace, and
    // onFlyFinished reads the count.
    ++_successCount;
    _listFinishedAnimalId.push_back(row->ID);
    _coach.RightMove();
    // Must stay last: an immediate landing clears _dragItem, and row is a reference into it.
    FlyToPlace(*animal, place->transform().position());
}

void UIFarmOrWildController::ReturnToSeat() {
    // Local zero is the seat's own position, since the clone was made as a child of the seat.
    if (engine::GameObject* animal = AnimalObj()) animal->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void UIFarmOrWildController::FlyToPlace(engine::GameObject& animal, glm::vec3 target) {
    ActivityRotation* games = ActivityRotation::Running();
    if (!games) {
        // Without the rotation module (tools, some tests) the animal lands at once.
        engine::Log::Warning("UIFarmOrWild: the rotation is not running; the animal lands without flying");
        animal.transform().SetPosition(target);
        animal.transform().SetLocalScale(glm::vec3(kLandedScale));
        onFlyFinished();
        return;
    }
    games->FlyObj2D(&animal, target, engine::WeakCall(this, &UIFarmOrWildController::onFlyFinished),
                    kFlySeconds, kLandedScale);
}

std::optional<ActivityCoach::Hint> UIFarmOrWildController::HintNow() const {
    engine::GameObject* animal = AnimalObj();
    if (!animal || _draging || !animal->activeInHierarchy()) return std::nullopt;
    const auto& row = _dragItem->ItemTableFarmOrWild;
    if (std::find(_listFinishedAnimalId.begin(), _listFinishedAnimalId.end(), row->ID) !=
        _listFinishedAnimalId.end())
        return std::nullopt;
    engine::GameObject* area = AreaFor(*row);
    engine::GameObject* place = area ? myHelp::GetChildObjWithName(area, row->Res2D) : nullptr;
    if (!place) return std::nullopt;
    return ActivityCoach::Hint{animal, place};
}

// Any kind other than the farm's gives the wild area. The result is null when that area was not
// found.
engine::GameObject* UIFarmOrWildController::AreaFor(const TableFarmOrWild& row) const {
    const bool farm = row.Kind == UIFarmOrWildData::KindName(UIFarmOrWildData::EKind::Farm);
    return (farm ? _Farm : _Wild).Get();
}

void UIFarmOrWildController::onFlyFinished() {
    _coach.StageDone(_successCount);
    // The animal's name, then where it lives as its area's label says it; before the finish, so
    // the reward's praise comes after them.
    AudioManager::Instance().PlaySound("Music_spider_hint");
    if (_dragItem && _dragItem->ItemTableFarmOrWild) {
        const TableFarmOrWild& row = *_dragItem->ItemTableFarmOrWild;
        _coach.Say(row.Res2D);
        // The row's Kind doubles as the name of the area's object in the label's path, so the two
        // texts must match for the place to be spoken.
        const std::string where = ActivityCoach::TextOf(*this, row.Kind + "/Label/Text");
        if (!where.empty()) _coach.Say(where);
    }
    // The finished item is dropped only after its name and kind have been read, and before
    // CreateAnimal puts the next one in its place.
    _dragItem = nullptr;
    CreateAnimal();
    CheckFinish();
}

void UIFarmOrWildController::CheckFinish() {
    // Equality is enough because the count grows by one per landing. With 8 rows, the seventh
    // landing compares 7 with 8 and play goes on with the last animal; the eighth finishes.
    if (_successCount == static_cast<int>(_listTableFarmOrWild.size())) OnFinish();
}

void UIFarmOrWildController::OnFinish() {
    ActivityFinish::Run(this);
}

void UIFarmOrWildController::BtnGo_Click(engine::Ref<engine::GameObject>) {
    ActivityFinish::OpenNext();
}
