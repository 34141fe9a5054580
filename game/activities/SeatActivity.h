// SeatActivity: the one shape of the activities in which pieces are dragged onto the seats of
// their table rows (shape fitting, sea shapes, animal shapes, ducks, colour matching). It owns the
// grids, the templates, the stage data, the dragged piece and the counters, and runs the wake-up,
// the open, the stage fill, the per-frame drag step, the next stage and the finish. An activity
// gives its table (SeatActivityTable.h) and its own right drop:
//
//   class UIDuckController : public SeatActivity<TableDuck> {
//   public:
//       static constexpr SeatActivityTable<TableDuck> kTable = {.window = "UIDuck", ...};
//       UIDuckController() : SeatActivity(kTable) {}
//   protected:
//       void RightDrop(const Item& duck, const Item& seat, engine::GameObject& landing, int placement)
//       override {
//           ...;                  // the activity's own effect and sound, then:
//           SayName(duck);
//           Placed(placement);    // or FlyIn(..., placement, sound, duck): it counts on arrival
//       }
//   };
//
// The drag step, every frame and for each finger on its own: a press picks the first unfinished
// piece within the pick radius that no other finger holds (its world position kept with the
// drag); while held, the piece's origin follows that finger; its release within the drop radius
// of the seat of its row lands it (RightDrop), any other release sends it straight back. A piece
// whose object died meanwhile is let go without a drop. While another window stands above the
// activity the step takes no input and held pieces go back; its timers go on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "activities/ActivityDrag.h"
#include "activities/SeatActivityBase.h"
#include "activities/SeatActivityTable.h"
#include "activities/SeatStage.h"
#include "engine/core/Routine.h"

template <typename Row>
class SeatActivity : public SeatActivityBase {
public:
    using Stage = SeatStage<Row>;
    using Item = typename Stage::Item;
    using Table = SeatActivityTable<Row>;

    explicit SeatActivity(const Table& table);

    void PrivateAwake() override;
    void Update() override;

    // Fill the stage's pieces and seats.
    void SetElement();
    void SetShap();
    // Shows the hidden seats one by one; runs on the driver and ends once this window is gone.
    engine::Routine ShowShap();
    // The pick and drop tests of the drag step, at a finger's point.
    Item GetElementItemDataOnDrag(glm::vec2 point);
    void SetElementSite(const typename FingerDrags<Item>::Drag& drag, glm::vec2 point);
    // The piece the finger holds; null when it holds none.
    Item DraggedBy(int finger) const;

    std::vector<SeatView> Pieces() const override;
    std::vector<SeatView> Seats() const override;
    float PickRadius() const override { return _table.pickRadius; }

    // The stage (the activity's UI<Name>Data).
    std::unique_ptr<Stage> _data;
    FingerDrags<Item> _drags;
    // The piece shown, when one is shown at a time.
    Item _offered;
    // Rows not drawn yet.
    std::vector<typename Stage::RowPtr> _pool;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

    // The activity's own right drop of `piece` onto `seat`, whose landing point is `landing`; it
    // has been counted as number `placement` and the seat is filled. It ends with Placed or FlyIn.
    virtual void RightDrop(const Item& piece, const Item& seat, engine::GameObject& landing,
                           int placement) = 0;
    // What follows a right drop: the next piece, the next stage or the finish. `placement` is the
    // drop's own number, taken when it landed: a later drop never makes it count twice.
    void Placed(int placement);
    // Flies the piece onto `target` (scaled to `scale` on arrival); then `sound`, the name of
    // `named` (SayName) and Placed.
    void FlyIn(engine::GameObject& piece, glm::vec3 target, float seconds, float scale, int placement,
               std::string sound, const Item& named);
    // Speaks the name of the piece's picture (the voice named as the table's picture: "apple",
    // "red"), after the sound just started.
    void SayName(const Item& piece);
    void OpenNextStage();
    // Before a stage's pieces and seats are made (the first stage too).
    virtual void BeforeFill() {}

private:
    void FillStage();
    void SetListShap();
    void LetGo();
    void onFlyFinished(int placement, const std::string& sound, const std::string& name);
    std::vector<engine::Ref<engine::GameObject>> FindParents(const SeatPlace<Row>& place);
    std::vector<engine::Ref<engine::GameObject>> MakeClones(
        const SeatPlace<Row>& place, const std::vector<engine::Ref<engine::GameObject>>& parents,
        engine::GameObject* prefab, const std::vector<Item>& items, bool hidden);
    engine::GameObject* LandingOf(engine::GameObject& seat) const;

    const Table& _table;
};
