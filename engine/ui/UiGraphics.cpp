/*
 * Builds one sorted list of visible graphics and serves both drawing and hit testing from it, so
 * what is drawn on top is also hit first. Both public queries update the canvas rectangles before
 * collecting. The ray cast then walks the list backwards, testing each graphic's shape in local
 * space and the masks above it.
 */
#include "engine/ui/UiGraphics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SceneWalk.h"

namespace engine {

namespace {

struct Entry {
    Graphic* graphic;
    int sortingOrder;
    int index;
};

std::vector<Entry> CollectSorted() {
    std::vector<Entry> entries;
    // WalkActive visits parents first, so a stack of (object, canvas) pairs tracks the nearest canvas.
    std::vector<std::pair<GameObject*, Canvas*>> open;
    WalkActive([&](GameObject& obj) {
        while (!open.empty() && !obj.IsChildOf(*open.back().first)) open.pop_back();
        Canvas* canvas = open.empty() ? nullptr : open.back().second;
        // An object's own canvas replaces the inherited one; if it is disabled, the null is passed
        // down and hides the subtree until another enabled canvas appears.
        if (auto* own = obj.GetComponent<Canvas>()) canvas = own->enabled() ? own : nullptr;
        // Pushed even with no canvas, so that descendants read the right state from the top of the
        // stack.
        open.emplace_back(&obj, canvas);
        if (!canvas) return true;
        for (const auto& c : obj.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->enabled())
                entries.push_back({g, canvas->EffectiveSortingOrder(), static_cast<int>(entries.size())});
        }
        return true;
    });
    // Stability matters: graphics with equal sorting order keep the hierarchy order in which they
    // were visited.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.sortingOrder < b.sortingOrder; });
    return entries;
}

bool ClippedByMask(const GameObject& obj, glm::vec2 screenPoint) {
    // Starts at the parent, so a mask does not clip graphics on its own object.
    for (GameObject* o = obj.parent(); o; o = o->parent()) {
        auto* mask = o->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled() || !o->rectTransform()) continue;
        if (!o->rectTransform()->rect().Contains(ScreenToLocalPoint(*o, screenPoint))) return true;
    }
    return false;
}

}  // namespace

glm::vec2 ScreenToLocalPoint(const GameObject& obj, glm::vec2 screenPoint) {
    Camera* cam = Camera::main();
    if (!cam) return glm::vec2(0.0f);
    glm::vec3 camPos = cam->gameObject()->transform().position();
    float planeZ = obj.transform().position().z;
    // The z passed is the distance from the camera to the object's plane along world z: a camera
    // at -10 and a plane at 0 give 10.
    glm::vec3 world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, planeZ - camPos.z});
    glm::vec3 local = obj.transform().InverseTransformPoint(world);
    return {local.x, local.y};
}

std::vector<Graphic*> GraphicsInDrawOrder() {
    Canvas::UpdateAllRootRects();
    std::vector<Graphic*> out;
    for (const auto& e : CollectSorted()) out.push_back(e.graphic);
    return out;
}

std::vector<RaycastResult> RaycastGraphics(glm::vec2 screenPoint) {
    Canvas::UpdateAllRootRects();
    auto entries = CollectSorted();
    std::vector<RaycastResult> hits;
    // The list runs bottom to top, so going backwards puts the top-most hit first; i is stored as
    // its depth.
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        Graphic* g = entries[i].graphic;
        if (!g->raycastTarget || !g->rectTransform()) continue;
        GameObject& obj = *g->gameObject();
        if (!g->HitsLocalPoint(ScreenToLocalPoint(obj, screenPoint))) continue;
        if (ClippedByMask(obj, screenPoint)) continue;
        hits.push_back({g, &obj, entries[i].sortingOrder, i});
    }
    return hits;
}

}  // namespace engine
