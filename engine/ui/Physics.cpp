/*
 * Answers point and ray queries by walking the scene's active colliders afresh on each call, with
 * no list kept between calls. Queries filter by layer, order the colliders top-most first, then
 * test them; the ray queries rely on that order to settle equal distances.
 */
#include "engine/ui/Physics.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/SceneWalk.h"

namespace engine {

// Layer 3 passes when the mask has bit 8 set. The range check keeps the shift defined, while
// kAllLayers skips it and so also accepts layers outside 0..31.
std::vector<Collider2D*> ActiveColliders(int layerMask) {
    std::vector<Collider2D*> out;
    WalkActive([&](GameObject& obj) {
        for (const auto& c : obj.components())
            if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->enabled())
                if (layerMask == kAllLayers ||
                    (col->layer >= 0 && col->layer < 32 && (layerMask >> col->layer) & 1))
                    out.push_back(col);
        return true;
    });
    return out;
}

namespace {
// Top-most first: nearest the camera, then latest in hierarchy order (stable on a reversed list).
void SortTopMost(std::vector<Collider2D*>& list) {
    // With A and B at z 0 and C at z -1 in hierarchy order, reversing gives C, B, A and the stable
    // sort keeps B ahead of A. Without the reversal, A would win the tie.
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [](Collider2D* a, Collider2D* b) { return a->WorldCenter().z < b->WorldCenter().z; });
}
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 point, int layerMask) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : ActiveColliders(layerMask))
        if (c->OverlapPoint(point)) hits.push_back(c);
    SortTopMost(hits);
    return hits;
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 point, int layerMask) {
    auto hits = OverlapPointAll(point, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask) {
    // So short a direction cannot be normalized reliably, so the origin is tested as a point and
    // the distance limit plays no part.
    if (glm::length(direction) < 1e-9f) {
        Collider2D* c = OverlapPoint(origin, layerMask);
        return {c, origin, 0.0f};
    }
    // Unit length makes t a true distance, comparable with the `distance` limit.
    glm::vec2 dir = glm::normalize(direction);
    auto colliders = ActiveColliders(layerMask);
    SortTopMost(colliders);
    RaycastHit2D best;
    float bestT = distance;
    for (Collider2D* c : colliders) {
        auto t = c->IntersectRay2D(origin, dir);
        // The first hit may lie exactly at the limit, but a later one must be strictly nearer, so
        // equal distances go to the top-most collider.
        if (t && *t <= bestT && (!best || *t < bestT)) {
            best = {c, origin + dir * *t, *t};
            bestT = *t;
        }
    }
    return best;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    auto colliders = ActiveColliders(layerMask);
    SortTopMost(colliders);
    Collider2D* best = nullptr;
    float bestT = maxDistance;
    for (Collider2D* c : colliders) {
        auto t = c->IntersectRay(ray);
        if (t && *t <= bestT && (!best || *t < bestT)) {
            best = c;
            bestT = *t;
        }
    }
    // On a miss the caller's `hit` is left untouched.
    if (!best) return false;
    hit = {best, ray.GetPoint(bestT), bestT};
    return true;
}

}  // namespace engine
