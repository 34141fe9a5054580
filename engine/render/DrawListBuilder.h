// DrawListBuilder: the draw list of the current scene, in draw order: canvases by their effective
// sorting order, then hierarchy order (later siblings over earlier ones); only objects active in
// the hierarchy and enabled components. Images become quads (sprite region or plain colour),
// Texts texts, LineRenderers lines and GuideHoles dims; RectMask2D ancestors clip them.
//
//   engine::DrawList list = engine::BuildDrawList();   // screen size from the current frame
//
// Graphics draw only under an enabled Canvas (as they are hit); a LineRenderer outside any
// canvas sorts by its own sortingOrder. Sliced and Tiled images draw as Simple, and radial fills
// draw whole; Horizontal and Vertical fills crop.
#pragma once

#include "engine/core/DrawList.h"

namespace engine {

DrawList BuildDrawList();

}  // namespace engine
