/*
 * Gates guides by two completion lists in CachedGuideData, one of guide ids and one of step ids,
 * and by _guideId, which is 0 while none is showing. OnGameResReady must run first: it copies the
 * table rows and loads the stored lists. GuideShow then checks the order and opens the overlay,
 * and Guide_Click closes it, extends the lists and stores them. The order of the table rows is the
 * order in which guides are allowed.
 */
#include "guide/GuideSystem.h"

#include <algorithm>

#include "data/StorageGuideData.h"
#include "data/StorageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "guide/CachedGuideData.h"
#include "guide/UIGameGuideController.h"
#include "ui/UIManager.h"
#include "engine/core/Services.h"

namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::shared_ptr<StorageGuideData> StoredGuides() {
    StorageManager* storage = StorageManager::Instance();
    return storage ? storage->GetStorage<StorageGuideData>() : nullptr;
}

}  // namespace

GuideSystem& GuideSystem::Shared() {
    return engine::RuntimeState<GuideSystem>();
}

void GuideSystem::OnGameResReady() {
    if (!TableManager::Instance().GetTable<TableGameGuide>()) TableGameGuide::SetTable();
    auto table = TableManager::Instance().GetTable<TableGameGuide>();
    // With no table the rows are empty, so GuideShow finds no row and opens nothing, though _ready
    // is still set.
    _listTableGameGuide = table ? *table : TableList<TableGameGuide>{};
    _ready = true;
    if (auto stored = StoredGuides()) {
        CachedGuideData::Instance().RefreshData(stored->ListBigStepId());
        CachedGuideData::Instance().RefreshGuides(stored->ListGuideId());
    }
}

std::shared_ptr<const TableGameGuide> GuideSystem::RowOf(int id) const {
    for (const auto& row : _listTableGameGuide)
        if (row && row->ID == id) return row;
    return nullptr;
}

void GuideSystem::GuideShow(engine::GameObject* target, int id, std::function<void(bool)> callback,
                            glm::vec2 sizeChange) {
    if (!_ready) {
        engine::Log::Error("GuideSystem: GuideShow(", id, ") before the guide table was read");
        return;
    }
    if (!target) {
        engine::Log::Warning("GuideSystem: guide ", id, " has no target to point at");
        return;
    }
    // A refused request is dropped, not queued, and its callback does not run; the callback hears
    // true only once the window is open.
    if (!target->activeSelf() || _guideId != 0) return;
    // An id that is not in the table passes this check and is stopped by the row lookup below.
    if (!IsFrontGuideAllFinish(id)) {
        _guideId = 0;
        return;
    }
    auto row = RowOf(id);
    if (!row) return;
    // The id is claimed before the window opens, so a GuideShow made while it opens is turned
    // away. Each later exit that shows nothing has to set it back to 0.
    _guideId = id;
    const CachedGuideData& done = CachedGuideData::Instance();
    if (Contains(done.ListBigStepId, row->StepId) || Contains(done.ListGuideId, id)) {
        _guideId = 0;
        return;
    }
    // OnOpenWindow reads these arguments by position and exact type, so both sides must change
    // together.
    UIWindow* window = UIManager::Instance().OpenWindow(
        UIManager::WindowNameOf(typeid(UIGameGuideController)), UIWindowType::PopupTip, UIWindowLayer::Notice,
        false, {engine::Ref<engine::GameObject>(target), sizeChange, row});
    // Without its window the guide would block every later one while showing nothing.
    if (!window) {
        _guideId = 0;
        return;
    }
    if (callback) callback(true);
}

void GuideSystem::Guide_Click(std::function<void(bool)> callback) {
    // The callback runs first and whether or not a guide is showing. _guideId is still set then,
    // so a GuideShow made from it during a guide is refused.
    if (callback) callback(false);
    if (UIManager::Instance().GetOpenedWindow<UIGameGuideController>())
        UIManager::Instance().CloseWindow(UIManager::WindowNameOf(typeid(UIGameGuideController)), true);
    if (auto row = RowOf(_guideId)) {
        CachedGuideData& done = CachedGuideData::Instance();
        if (!Contains(done.ListGuideId, _guideId)) done.ListGuideId.push_back(_guideId);
        // The guide's id has to be in the list before this test, which reads it. If step 2 holds
        // guides 4 and 5, a click on 4 records only 4, and a click on 5 records 5 and then step 2.
        if (IsTheStepAllFinish(row->StepId) && !Contains(done.ListBigStepId, row->StepId))
            done.ListBigStepId.push_back(row->StepId);
        Store();
    }
    _guideId = 0;
}

void GuideSystem::HideDialogue() {
    if (auto* window = UIManager::Instance().GetOpenedWindow<UIGameGuideController>())
        if (window->Dialogue) window->Dialogue->SetActive(false);
}

// An empty list of ids counts as finished.
bool GuideSystem::IsListGuideFinished(const std::vector<int>& ids) const {
    const CachedGuideData& done = CachedGuideData::Instance();
    return std::all_of(ids.begin(), ids.end(), [&](int id) { return Contains(done.ListGuideId, id); });
}

// Walks the rows from the top until it reaches the guide. With rows 1 and 2 in step 1 and row 3 in
// step 2, guide 2 needs guide 1 in ListGuideId, while guide 3 needs step 1 in ListBigStepId.
bool GuideSystem::IsFrontGuideAllFinish(int id) const {
    auto guide = RowOf(id);
    if (!guide) return true;
    const CachedGuideData& done = CachedGuideData::Instance();
    for (const auto& row : _listTableGameGuide) {
        if (!row) continue;
        if (row->StepId == guide->StepId) {
            if (row->ID == id) return true;
            if (!Contains(done.ListGuideId, row->ID)) return false;
        } else if (!Contains(done.ListBigStepId, row->StepId)) {
            return false;
        }
    }
    return true;
}

bool GuideSystem::IsTheStepAllFinish(int step) const {
    const CachedGuideData& done = CachedGuideData::Instance();
    return std::all_of(_listTableGameGuide.begin(), _listTableGameGuide.end(), [&](const auto& row) {
        return !row || row->StepId != step || Contains(done.ListGuideId, row->ID);
    });
}

void GuideSystem::Store() const {
    if (auto stored = StoredGuides())
        stored->SetLists(CachedGuideData::Instance().ListBigStepId, CachedGuideData::Instance().ListGuideId);
    else
        engine::Log::Warning("GuideSystem: no player data to keep the completed guides in");
}
