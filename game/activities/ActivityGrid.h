// ActivityGrid: the small scene steps the activities' grids share: a clone's picture, a grid's
// auto-layout switched on to place the clones once and off to freeze them, an idle animation
// stopped when its piece lands.
//
//   ActivityGrid::SetChildSprite(clone, "ElementSprite", "UI/Pic/UIDuck/" + row->Element);
//   ActivityGrid::FillGrid(_GridElement.Get(), _Element.Get(), data->ListElement, "ElementSprite", false,
//                          [](const auto& item) { return "UI/Pic/UIDuck/" + item.ItemTableDuck->Element; });
//   StartRoutine(ActivityGrid::FreezeNextFrame({_GridElement, _GridShap}));
//   ActivityGrid::SetLayoutEnabled(_GridElement.Get(), true);
//   ActivityGrid::StopIdle(duck);   // the first Animator of the object or its descendants
//   GameDriver::Instance->StartRoutine(ActivityGrid::ShowOneByOne(seats, 0.2f, then), this);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "util/myHelp.h"

class ActivityGrid {
public:
    ActivityGrid() = delete;

    // A missing child is logged; a sprite that can't be loaded leaves the image without one.
    static void SetChildSprite(engine::GameObject* obj, std::string_view childPath,
                               const std::string& resPath);
    // The picture on the object's own image; a missing image is logged.
    static void SetOwnSprite(engine::GameObject* obj, const std::string& resPath);
    // Switching a layout on also places the grid's active children now.
    static void SetLayoutEnabled(engine::GameObject* grid, bool enabled);
    static void StopIdle(engine::GameObject* obj);
    // Switches the grids' layouts off one frame on, once the clones stand in their cells.
    static engine::Routine FreezeNextFrame(std::vector<engine::Ref<engine::GameObject>> grids);

    // Empties `grid`, gives each entry of `list` its own clone of `prefab` there (its ItemObj) with
    // the picture `resPath(entry)` at `childPath`, and lays the grid out. `hidden` clones start
    // inactive. Returns the clones in list order.
    template <typename Item, typename ResPath>
    static std::vector<engine::Ref<engine::GameObject>> FillGrid(engine::GameObject* grid,
                                                                 engine::GameObject* prefab,
                                                                 const std::vector<Item>& list,
                                                                 std::string_view childPath, bool hidden,
                                                                 ResPath resPath) {
        std::vector<engine::Ref<engine::GameObject>> clones;
        myHelp::ClearChilds(grid);
        for (const Item& item : list) {
            engine::GameObject* clone = myHelp::CloneAndSetParent(prefab, grid);
            if (hidden && clone) clone->SetActive(false);
            clones.emplace_back(clone);
            item->ItemObj = clone;
            SetChildSprite(clone, childPath, resPath(*item));
        }
        SetLayoutEnabled(grid, true);
        return clones;
    }

    // Shows `objs` one at a time, `interval` apart starting at once, then runs `then` one
    // interval after the last. On the driver, start it for its window so it ends with the window.
    static engine::Routine ShowOneByOne(std::vector<engine::Ref<engine::GameObject>> objs, float interval,
                                        std::function<void()> then);
};
