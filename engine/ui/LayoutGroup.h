// LayoutGroup: places the active children of its object, in the Layout phase, while enabled.
// Disabling a group leaves the children where it last put them (activities lay out their
// pieces once and then drag them freely).
//
//   auto* row = grid->GetComponent<engine::HorizontalLayoutGroup>();
//   row->spacing = 40; row->childAlignment = engine::TextAnchor::MiddleCenter;
//   row->SetEnabled(true);   // places the clones at the next Layout phase
//
// A placed child gets point anchors at its parent's top left; its size is kept unless the
// group controls it (grid cells, childControlWidth/Height).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now (the Layout phase calls it for every enabled group).
    virtual void SetLayout() = 0;
    // Runs SetLayout on every enabled group in the active subtree of `root`, parents first.
    static void LayoutUnder(GameObject& root);

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's rectangle with its top-left corner at (x, y) below and right of the
    // parent's top-left corner, in the parent's units, with the given size.
    static void PlaceChild(RectTransform& child, float x, float y, glm::vec2 size);
};

}  // namespace engine
