// SeatActivityBase: what the seat activities share whatever their table rows: the parents and
// templates of their clones, the drag's start position, the counters, the finish, and a view of
// the stage for the autoplay. SeatActivity<Row> builds on it; see SeatActivity.h.
//
//   if (auto* seats = dynamic_cast<SeatActivityBase*>(window); seats && seats->Settled())
//       for (const auto& piece : seats->Pieces()) ...
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "activities/ActivityCoach.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/UIWindow.h"

class SeatActivityBase : public UIWindow {
public:
    // One piece or seat as the autoplay sees it.
    struct SeatView {
        engine::Ref<engine::GameObject> obj;
        int rowId = 0;
        bool finished = false;
    };

    static void OpenActivity(std::string_view window);

    // The pieces in the order the pick test tries them, and the seats.
    virtual std::vector<SeatView> Pieces() const = 0;
    virtual std::vector<SeatView> Seats() const = 0;
    virtual float PickRadius() const = 0;
    // True once no grid still lays out its clones.
    bool Settled() const;
    // The first piece that can be picked, towards its seat; none while the stage settles.
    std::optional<ActivityCoach::Hint> HintNow() const;

    // Freezes the layouts one frame on: from then on only the drag step moves the clones.
    engine::Routine InitOver();
    void OnFinish();
    void BtnGo_Click(engine::Ref<engine::GameObject> obj);

    // The parents of the pieces and of the seats: one grid (or seat), or numbered holders.
    std::vector<engine::Ref<engine::GameObject>> _listElementParent;
    std::vector<engine::Ref<engine::GameObject>> _listShapParent;
    engine::Ref<engine::GameObject> _Element;
    engine::Ref<engine::GameObject> _Shap;
    engine::Ref<engine::GameObject> _BtnGo;
    // The seat clones of the stage, in seat order.
    std::vector<engine::Ref<engine::GameObject>> _listShapObj;
    glm::vec3 _startPosOnDrag{0.0f};
    // Right drops in this stage (or, with one stage data per window, in the window).
    int _successCount = 0;
    // Stages still to play.
    int _count = 0;
    ActivityCoach _coach;
};
