/*
 * Lines children up in a row or a column with one routine for both. SetLayout measures all
 * children first, shares out or aligns the spare room along the main axis, then places them one
 * after another, each in a slot. The cross axis is handled per child.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* own = gameObject()->rectTransform();
    if (!own) return;
    auto children = LayoutChildren();
    if (children.empty()) return;

    // Work in (main, cross) axes; positions run from the top-left corner, rightwards and down.
    const int m = vertical() ? 1 : 0;
    // The other index: glm vectors are indexed by axis, so m and c swap x and y for a column.
    const int c = 1 - m;
    glm::vec2 size = own->rect().size();
    glm::vec2 inner = size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    glm::vec2 start{static_cast<float>(padding.left), static_cast<float>(padding.top)};
    glm::vec2 align = AnchorFraction(childAlignment);
    bool expandMain = vertical() ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = vertical() ? childForceExpandWidth : childForceExpandHeight;
    bool controlMain = vertical() ? childControlHeight : childControlWidth;
    bool controlCross = vertical() ? childControlWidth : childControlHeight;

    std::vector<glm::vec2> sizes;
    float total = spacing * static_cast<float>(children.size() - 1);
    for (auto* child : children) {
        sizes.push_back(child->rect().size());
        total += sizes.back()[m];
    }
    // Room 500 with three children of 100 and spacing 10 leaves 180, so expanding slots are 160
    // wide and start at 0, 170 and 340. Children too big for the room are not shrunk; expanded
    // ones then start at the padding and run over the far end.
    float extra = std::max(0.0f, inner[m] - total);
    float perChild = expandMain ? extra / static_cast<float>(children.size()) : 0.0f;
    float pos = start[m] + (expandMain ? 0.0f : (inner[m] - total) * align[m]);

    for (std::size_t i = 0; i < children.size(); ++i) {
        glm::vec2 s = sizes[i];
        float slot = s[m] + perChild;
        if (controlMain) s[m] = slot;
        // Stretching across takes both flags; otherwise the child keeps its size and is aligned.
        if (controlCross && expandCross) s[c] = inner[c];
        glm::vec2 at;
        // Has an effect when the slot grew but the child did not: it then sits in its slot by the
        // alignment.
        at[m] = pos + (slot - s[m]) * align[m];
        at[c] = start[c] + (inner[c] - s[c]) * align[c];
        PlaceChild(*children[i], at.x, at.y, s);
        // Advances by the slot, not the child's size, so the spare room stays with its child.
        pos += slot + spacing;
    }
}

bool HorizontalOrVerticalLayoutGroup::ReadProperty(std::string_view key, const nlohmann::json& value,
                                                   AssetResolver& assets) {
    if (key == "spacing") return json::Read(value, spacing);
    if (key == "childForceExpandWidth") return json::Read(value, childForceExpandWidth);
    if (key == "childForceExpandHeight") return json::Read(value, childForceExpandHeight);
    if (key == "childControlWidth") return json::Read(value, childControlWidth);
    if (key == "childControlHeight") return json::Read(value, childControlHeight);
    return LayoutGroup::ReadProperty(key, value, assets);
}

}  // namespace engine
