// ActivityGrid: the small scene steps the activities' grids share: a clone's picture, a grid's
// auto-layout switched on to place the clones once and off to freeze them, an idle animation
// stopped when its piece lands.
//
//   ActivityGrid::SetChildSprite(clone, "ElementSprite", "UI/Pic/UIDuck/" + row->Element);
//   StartRoutine(ActivityGrid::FreezeNextFrame({grid}));
//   ActivityGrid::SetLayoutEnabled(grid, true);
//   ActivityGrid::StopIdle(duck, "ElementSprite");   // its first Animator off, the picture at rest
//   GameHost::Instance().StartRoutine(ActivityGrid::ShowOneByOne(seats, 0.2f, then), this);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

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
    // Switches off the first Animator of the object or its descendants and puts the child
    // `restChild` (when given) back at its local origin.
    static void StopIdle(engine::GameObject* obj, std::string_view restChild = {});
    // Switches the grids' layouts off one frame on, once the clones stand in their cells.
    static engine::Routine FreezeNextFrame(std::vector<engine::Ref<engine::GameObject>> grids);

    // Shows `objs` one at a time, `interval` apart starting at once, then runs `then` one
    // interval after the last. On the driver, start it for its window so it ends with the window.
    static engine::Routine ShowOneByOne(std::vector<engine::Ref<engine::GameObject>> objs, float interval,
                                        std::function<void()> then);
};
