// Selectable: the part of Button, Toggle and InputField that reacts to being pressed: it
// tints its target graphic (normal, pressed, disabled colours) and knows if it is interactable.
//
//   button->colors.normalColor = {1, 1, 1, 1};
//   button->SetInteractable(false);   // no clicks, drawn with the disabled colour
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/TemplateLinks.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    glm::vec4 disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public TemplateLinks {
public:
    ColorBlock colors;
    // The graphic that takes the tint; the first Graphic on the object when unset.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable and enabled on an active object.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
    void ResolveLinks(const GameObject& templateRoot) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void ApplyTint();
    Graphic* TintTarget() const;

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
