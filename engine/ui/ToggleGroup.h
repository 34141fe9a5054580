// ToggleGroup: keeps at most one of its toggles on (exactly one unless allowSwitchOff).
// Toggles join through Toggle::SetGroup or the template property "group".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public ClonableComponent<ToggleGroup, Behaviour> {
public:
    bool allowSwitchOff = false;

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

    // The toggles that name this group, in the scene under this group's scene root.
    std::vector<Toggle*> Toggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();
    // Turns every other toggle of the group off (each notifies).
    void NotifyToggleOn(Toggle& on);
};

}  // namespace engine
