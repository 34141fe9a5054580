// GuideSystem: decides whether a guide may point at a control now and records its completion.
// A guide shows only while no other is showing, only once, and only after every guide before it
// in the table "TableGameGuide" is done (its own step's guides one by one, earlier steps whole).
//
//   GuideSystem guides;
//   guides.OnGameResReady();                       // after the tables (and player data) load
//   guides.GuideShow(btnStart, 1, [](bool shown) { ... }, {0, 0});
//   guides.Guide_Click([](bool) { ... });          // the player used the control
//
// Completed guides are written to the player data (StorageGuideData) when it is registered, and
// read back by OnGameResReady, so a guide is shown once per install.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "data/TableGameGuide.h"
#include "data/TableManager.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class GuideSystem {
public:
    // The guide system of the current runtime's game, for the developer entry points.
    static GuideSystem& Shared();

    void Init() {}
    void Release() {}
    void OnLogin() {}
    void OnLogout() { _guideId = 0; }

    // Reads the guide table's rows (loading the table first when nobody has) and the stored progress.
    void OnGameResReady();
    void GuideShow(engine::GameObject* target, int id, std::function<void(bool)> callback,
                   glm::vec2 sizeChange);
    void Guide_Click(std::function<void(bool)> callback);
    void HideDialogue();
    bool IsListGuideFinished(const std::vector<int>& ids) const;
    int IsShowingGuide() const { return _guideId; }
    // True once OnGameResReady has read the table.
    bool Ready() const { return _ready; }

private:
    bool IsFrontGuideAllFinish(int id) const;
    bool IsTheStepAllFinish(int step) const;
    std::shared_ptr<const TableGameGuide> RowOf(int id) const;
    void Store() const;

    TableList<TableGameGuide> _listTableGameGuide;
    bool _ready = false;
    int _guideId = 0;
};
