/*
 * Gives UI graphics their link to the rectangle and canvas they belong to, a default hit test
 * against that rectangle, and the reading of their template properties. Derived classes refine the
 * hit test and pass unknown keys up to ReadProperty here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

Canvas* Graphic::canvas() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Graphic::HitsLocalPoint(glm::vec2 local) const {
    auto* rt = rectTransform();
    return rt && rt->rect().Contains(local);
}

// False for another key or an unreadable value, with the state untouched. The change goes through
// SetEnabled instead of a plain field write.
bool ReadEnabledProperty(Behaviour& self, std::string_view key, const nlohmann::json& value) {
    if (key != "enabled") return false;
    bool on = true;
    if (!json::Read(value, on)) return false;
    self.SetEnabled(on);
    return true;
}

bool Graphic::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "color") return json::Read(value, color);
    if (key == "raycastTarget") return json::Read(value, raycastTarget);
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

}  // namespace engine
