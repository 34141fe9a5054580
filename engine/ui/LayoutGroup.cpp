/*
 * Finds the layout groups under an object and gives them shared helpers for listing and placing
 * children. LayoutUnder drives the pass by calling SetLayout on each group, and the concrete
 * groups decide the positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// Adds an object's own groups before descending, so a parent group has placed and sized its
// children before their own groups use those rectangles.
void Collect(GameObject& obj, std::vector<Ref<Component>>& groups) {
    if (!obj.activeSelf() || obj.IsDestroying()) return;
    for (const auto& c : obj.components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->enabled()) groups.emplace_back(g);
    for (int i = 0; i < obj.childCount(); ++i) Collect(*obj.GetChild(i), groups);
}
}  // namespace

void LayoutGroup::LayoutUnder(GameObject& root) {
    std::vector<Ref<Component>> groups;
    Collect(root, groups);
    // Each group is checked again just before its turn, because an earlier SetLayout may have
    // disabled or destroyed it since collection.
    for (auto& ref : groups)
        if (auto* g = dynamic_cast<LayoutGroup*>(ref.Get()); g && g->isActiveAndEnabled()) g->SetLayout();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : gameObject()->children())
        if (child->activeSelf() && !child->IsDestroying())
            if (auto* rt = child->rectTransform()) out.push_back(rt);
    return out;
}

void LayoutGroup::PlaceChild(RectTransform& child, float x, float y, glm::vec2 size) {
    child.SetAnchorMin({0.0f, 1.0f});
    child.SetAnchorMax({0.0f, 1.0f});
    child.SetSizeDelta(size);
    glm::vec2 pivot = child.pivot();
    // The anchored position locates the pivot, not the corner, and y points up. For x 10, y 20,
    // size 100 by 40 and a centred pivot it is (60, -40).
    child.SetAnchoredPosition({x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)});
}

bool LayoutGroup::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "padding") {
        // [left, right, top, bottom]
        if (!value.is_array() || value.size() != 4) return false;
        // Read into a local array first, so a bad element leaves the old padding whole.
        int p[4];
        for (int i = 0; i < 4; ++i)
            if (!json::Read(value[i], p[i])) return false;
        padding = {p[0], p[1], p[2], p[3]};
        return true;
    }
    if (key == "childAlignment") return ReadTextAnchor(value, childAlignment);
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

}  // namespace engine
