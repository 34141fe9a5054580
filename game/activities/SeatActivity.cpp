/*
 * Runs a matching game in which pieces are dragged onto seats with the same row ID, stage after
 * stage. Opening the window fills the first stage; Update then turns touches into drags and hands
 * each lifted piece to SetElementSite. A right drop goes to RightDrop with its placement number,
 * and that number has to come back through Placed for the game to move on. Two counters drive the
 * progress: _successCount numbers the right drops, and _count holds the stages still to finish.
 */
#include "activities/SeatActivity.h"

#include <algorithm>
#include <utility>

#include "activities/ActivityDrag.h"
#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "audio/AudioManager.h"
#include "host/GameHost.h"
#include "activities/ActivityRotation.h"
#include "data/TableAnimalShap.h"
#include "data/TableDuck.h"
#include "data/TableMathColor.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCall.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

template <typename Row>
SeatActivity<Row>::SeatActivity(const Table& table) : _table(table) {
    _count = table.stages;
}

template <typename Row>
void SeatActivity<Row>::PrivateAwake() {
    _listElementParent = FindParents(_table.elements);
    _listShapParent = FindParents(_table.seats);
    if (!_table.elements.prefab.empty()) _Element = FindObj(_table.elements.prefab);
    if (!_table.seats.prefab.empty()) _Shap = FindObj(_table.seats.prefab);
    _BtnGo = ActivityFinish::BindGo(*this);
}

template <typename Row>
std::vector<engine::Ref<engine::GameObject>> SeatActivity<Row>::FindParents(const SeatPlace<Row>& place) {
    // Without a holder path there are no parents, and MakeClones then passes a null parent for
    // every clone.
    if (place.under.empty()) return {};
    if (!place.numbered) return {FindObj(place.under)};
    std::vector<engine::Ref<engine::GameObject>> holders;
    // Numbered holders are looked up one per piece: three pieces give the suffixes _0, _1 and _2.
    for (int i = 0; i < _table.pieces; ++i)
        holders.emplace_back(FindObj(std::string(place.under) + "_" + std::to_string(i)));
    return holders;
}

// The stage data comes first because both SetListShap and FillStage write into it. Seats found by
// name are bound once here and serve every stage, and a table with dataPerWindow loads its pool
// only here.
template <typename Row>
void SeatActivity<Row>::OnOpenWindow(const UIWindowArgs&) {
    _data = std::make_unique<Stage>();
    if (_table.dataPerWindow) _pool = Stage::GetTableList();
    if (_table.seats.byName) SetListShap();
    FillStage();
    _coach.Begin(*this, _table.stages);
}

template <typename Row>
void SeatActivity<Row>::OpenNextStage() {
    // With dataPerWindow the finished list and _successCount carry on through all stages, so
    // placement numbers keep rising; otherwise each stage starts again from nothing.
    if (!_table.dataPerWindow) {
        _data = std::make_unique<Stage>();
        _successCount = 0;
    }
    FillStage();
}

template <typename Row>
void SeatActivity<Row>::FillStage() {
    BeforeFill();
    // Loaded anew for each stage, so every stage can draw from the whole table.
    if (!_table.dataPerWindow) _pool = Stage::GetTableList();
    // Data kept for the whole window still lists the last stage's pieces.
    _data->ListElement.clear();
    // When there are fewer placements than pieces, one draw number is chosen at random to get a
    // piece but no seat. With four pieces and three placements it is one of 0 to 3, and the piece
    // drawn at that number fits nowhere.
    const int blank =
        _table.placements < _table.pieces ? engine::Random::Range(0, _table.pieces) : Stage::kNoBlank;
    _data->Draw(_pool, _table.pieces, blank, !_table.seats.byName);
    SetElement();
    if (!_table.seats.byName) SetShap();
}

template <typename Row>
void SeatActivity<Row>::SetListShap() {
    const SeatPlace<Row>& place = _table.seats;
    _data->ListShap.clear();
    // Takes every row of the table, not just the drawn ones, because the template's seats stay the
    // same while the pieces change.
    for (const auto& row : Stage::GetTableList()) {
        auto seat = std::make_shared<typename Stage::ItemData>(row);
        const std::string path = std::string(place.under) + "/" + (*row).*place.picture;
        seat->ItemObj = FindObj(path);
        // The seat is listed even when its object is missing; SetElementSite checks for that and
        // sends the piece back.
        if (!seat->ItemObj)
            engine::Log::Error(_table.window, ": the template lacks the seat ", path, " (row ", row->ID, ")");
        _data->ListShap.push_back(std::move(seat));
    }
}

template <typename Row>
std::vector<engine::Ref<engine::GameObject>> SeatActivity<Row>::MakeClones(
    const SeatPlace<Row>& place, const std::vector<engine::Ref<engine::GameObject>>& parents,
    engine::GameObject* prefab, const std::vector<Item>& items, bool hidden) {
    if (place.clear)
        for (const auto& parent : parents) myHelp::ClearChilds(parent.Get());
    std::vector<engine::Ref<engine::GameObject>> clones;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Items beyond the last parent share it. A single grid therefore takes all clones, while
        // three numbered holders take four items as 0, 1, 2, 2.
        engine::GameObject* parent =
            parents.empty() ? nullptr : parents[std::min(i, parents.size() - 1)].Get();
        engine::GameObject* clone = myHelp::CloneAndSetParent(prefab, parent);
        if (hidden && clone) clone->SetActive(false);
        // This link is what picking, dropping and the views use to get from a row to its object on
        // screen.
        items[i]->ItemObj = clone;
        clones.emplace_back(clone);
        const std::string picture = std::string(_table.picFolder) + (*items[i]->ItemTable).*place.picture;
        if (place.sprite.empty())
            ActivityGrid::SetOwnSprite(clone, picture + std::string(place.suffix));
        else
            ActivityGrid::SetChildSprite(clone, place.sprite, picture + std::string(place.suffix));
        if (!place.alsoOn.empty()) ActivityGrid::SetChildSprite(clone, place.alsoOn, picture);
    }
    // Done after the loop because switching a layout on places the children at once, so the clones
    // must already be there.
    for (const auto& parent : parents) ActivityGrid::SetLayoutEnabled(parent.Get(), true);
    return clones;
}

template <typename Row>
void SeatActivity<Row>::SetElement() {
    if (!_table.oneAtATime) {
        MakeClones(_table.elements, _listElementParent, _Element.Get(), _data->ListElement, false);
        return;
    }
    // Only one piece is on offer at a time; Placed calls this again after each placement that
    // doesn't end the stage. When none is waiting, nothing is cloned.
    _offered = _data->TakeWaiting();
    if (_offered) MakeClones(_table.elements, _listElementParent, _Element.Get(), {_offered}, false);
}

template <typename Row>
void SeatActivity<Row>::SetShap() {
    // With an interval the seats are cloned hidden and shown one by one, and InitOver starts only
    // after the last: four seats at 0.2 s delay it by about 0.8 s. Without one it starts right
    // away.
    const bool popUp = _table.seatShowInterval > 0.0f;
    _listShapObj = MakeClones(_table.seats, _listShapParent, _Shap.Get(), _data->ListShap, popUp);
    if (!popUp)
        StartRoutine(InitOver());
    else
        GameHost::Instance().StartRoutine(ShowShap(), this);
}

template <typename Row>
engine::Routine SeatActivity<Row>::ShowShap() {
    return ActivityGrid::ShowOneByOne(_listShapObj, _table.seatShowInterval,
                                      [this] { StartRoutine(InitOver()); });
}

template <typename Row>
void SeatActivity<Row>::Update() {
    if (!_data) return;
    const bool above = UIManager::Instance().HasWindowAbove(*this);
    // Ticked before the early return, so the coach also hears of frames in which a window lies
    // above or no stage is left.
    _coach.Tick(above || _count <= 0, [this] { return HintNow(); });
    if (above) {
        // Touches aren't read while a window is above, so a finger lifted then would go unnoticed
        // and its piece would stay held.
        LetGo();
        return;
    }
    for (const engine::Touch& touch : engine::Input::touches()) {
        // GetElementItemDataOnDrag leaves the piece's position in _startPosOnDrag, which Begin
        // must store before another finger's pick overwrites it.
        if (touch.phase == engine::TouchPhase::Began)
            if (Item item = GetElementItemDataOnDrag(touch.position))
                _drags.Begin(touch.fingerId, item, _startPosOnDrag);
        if (touch.held()) {
            // Once the finger no longer holds, End takes the drag out, so each drag is dropped
            // once. A piece whose object is gone is let go without a drop.
            if (const auto* drag = _drags.Of(touch.fingerId); drag && drag->piece->ItemObj)
                ActivityDrag::FollowPointer(*drag->piece->ItemObj, touch.position);
        } else if (auto drag = _drags.End(touch.fingerId); drag && drag->piece->ItemObj) {
            SetElementSite(*drag, touch.position);
        }
    }
}

// Sends every held piece back to where it was picked, without counting a wrong move.
template <typename Row>
void SeatActivity<Row>::LetGo() {
    for (const auto& drag : _drags.EndAll()) ActivityDrag::ReturnTo(drag.piece->ItemObj.Get(), drag.startPos);
}

template <typename Row>
typename SeatActivity<Row>::Item SeatActivity<Row>::DraggedBy(int finger) const {
    const auto* drag = _drags.Of(finger);
    return drag ? drag->piece : nullptr;
}

// Returns the first piece in list order within the pick radius, not the nearest, and null when
// there is none. It also records the start position for the drag that follows.
template <typename Row>
typename SeatActivity<Row>::Item SeatActivity<Row>::GetElementItemDataOnDrag(glm::vec2 point) {
    // While a grid still lays out, it would pull a piece back into its cell.
    if (!Settled()) return nullptr;
    for (const Item& item : _data->ListElement) {
        // Skips pieces without an object, such as those not yet offered one at a time, those
        // already placed, and those another finger holds.
        if (!item->ItemObj || _data->IsFinished(*item) || _drags.Holds(item)) continue;
        if (!ActivityDrag::IsWithin(*item->ItemObj, point, _table.pickRadius)) continue;
        _startPosOnDrag = item->ItemObj->transform().position();
        return item;
    }
    return nullptr;
}

// Tries the piece on each seat with its row ID. A seat that is missing, out of reach or without a
// landing point is passed over, and if none accepts the piece it returns to its start.
template <typename Row>
void SeatActivity<Row>::SetElementSite(const typename FingerDrags<Item>::Drag& drag, glm::vec2 point) {
    const Item piece = drag.piece;
    bool placed = false;
    // A copy: the last right drop may finish the window.
    for (const Item& seat : std::vector<Item>(_data->ListShap)) {
        if (seat->ItemTable->ID != piece->ItemTable->ID) continue;
        if (!seat->ItemObj) {
            engine::Log::Error(_table.window, ": row ", piece->ItemTable->ID,
                               " has no seat; the piece goes back");
            continue;
        }
        if (!ActivityDrag::IsWithin(*seat->ItemObj, point, _table.dropRadius)) continue;
        engine::GameObject* landing = LandingOf(*seat->ItemObj);
        if (!landing) continue;
        // The number travels with this drop, so pieces in flight at the same time each report
        // their own place in the count.
        const int placement = ++_successCount;
        // Entered before RightDrop, so the piece can't be picked up again while it is still on its
        // way: picking skips finished row IDs.
        _data->ListFinished.push_back(seat);
        _coach.RightMove();
        RightDrop(piece, seat, *landing, placement);
        placed = true;
    }
    if (placed) return;
    const bool putDown = ActivityDrag::MovedAway(drag.startPos, point);
    ActivityDrag::ReturnTo(piece->ItemObj.Get(), drag.startPos);
    // Only a piece that was really carried off counts as a wrong move; a mere touch goes back
    // without comment from the coach.
    if (putDown) _coach.WrongMove(piece->ItemObj.Get());
}

template <typename Row>
engine::GameObject* SeatActivity<Row>::LandingOf(engine::GameObject& seat) const {
    if (_table.landOn.empty()) return &seat;
    if (engine::GameObject* point = seat.Find(_table.landOn)) return point;
    // A content error, not a crash: the piece goes back instead of landing.
    engine::Log::Error(seat.name(), ": no ", _table.landOn, " to land on, the piece goes back");
    return nullptr;
}

template <typename Row>
void SeatActivity<Row>::Placed(int placement) {
    // The remainder finds the end of a stage even when numbers run on across stages: with three
    // placements, 3 and 6 end one, while 4 and 5 don't.
    if (placement % _table.placements != 0) {
        if (_table.oneAtATime) SetElement();
        return;
    }
    --_count;
    // Passes the number of stages done: after the first of three, _count is 2 and the coach gets
    // 1.
    _coach.StageDone(_table.stages - _count);
    if (_count <= 0) {
        OnFinish();
        return;
    }
    // Without a delay the next stage is filled within this same call.
    if (_table.nextStageDelay <= 0.0f) {
        OpenNextStage();
        return;
    }
    GameHost::Instance().WaitForTime(
        this, [this] { OpenNextStage(); }, _table.nextStageDelay);
}

template <typename Row>
void SeatActivity<Row>::SayName(const Item& piece) {
    // `picture` is a pointer to member and may be null, so it is tested before it is used to read
    // the row.
    if (piece && piece->ItemTable && _table.elements.picture) _coach.Say((*piece->ItemTable).*_table.elements.picture);
}

template <typename Row>
void SeatActivity<Row>::FlyIn(engine::GameObject& piece, glm::vec3 target, float seconds, float scale,
                              int placement, std::string sound, const Item& named) {
    // The name is copied as text before the flight, so the landing doesn't depend on the item any
    // more. It stays empty when no piece is named, and onFlyFinished then says nothing.
    std::string name =
        named && named->ItemTable && _table.elements.picture ? (*named->ItemTable).*_table.elements.picture : "";
    auto arrived =
        engine::WeakCall(this, &SeatActivity::onFlyFinished, placement, std::move(sound), std::move(name));
    ActivityRotation* games = ActivityRotation::Running();
    if (!games) {
        // Without the rotation module (tools, some tests) the piece lands at once.
        engine::Log::Warning(_table.window, ": the rotation is not running; the piece lands without flying");
        piece.transform().SetPosition(target);
        piece.transform().SetLocalScale(glm::vec3(scale));
        // The same callback as after a flight, so the sound, the name and Placed follow here too
        // and the stage still advances.
        arrived(target);
        return;
    }
    games->FlyObj2D(&piece, target, std::move(arrived), seconds, scale);
}

template <typename Row>
void SeatActivity<Row>::onFlyFinished(int placement, const std::string& sound, const std::string& name) {
    // The sound and the name come before Placed: the last one opens the reward, whose praise then
    // follows the name.
    AudioManager::Instance().PlaySound(sound);
    if (!name.empty()) _coach.Say(name);
    Placed(placement);
}

// Gives a snapshot of the current pieces, empty until the window has opened and created its data.
template <typename Row>
std::vector<SeatActivityBase::SeatView> SeatActivity<Row>::Pieces() const {
    std::vector<SeatView> views;
    if (_data)
        for (const Item& item : _data->ListElement)
            views.push_back({item->ItemObj, item->ItemTable->ID, _data->IsFinished(*item)});
    return views;
}

// The last field is false for every seat, filled or not; only Pieces reports what is finished.
template <typename Row>
std::vector<SeatActivityBase::SeatView> SeatActivity<Row>::Seats() const {
    std::vector<SeatView> views;
    if (_data)
        for (const Item& seat : _data->ListShap) views.push_back({seat->ItemObj, seat->ItemTable->ID, false});
    return views;
}

// The member bodies live in this source file, so each row type has to be instantiated here; an
// activity using another row type would fail to link.
template class SeatActivity<TableShap>;
template class SeatActivity<TableShapSea>;
template class SeatActivity<TableAnimalShap>;
template class SeatActivity<TableDuck>;
template class SeatActivity<TableMathColor>;
