// TextSlot: a slot-machine card that shows its data entry as a word on a coloured tile, for
// reels that need no pictures (the effects gallery). Put it on a UI object with an Image and a
// child with a Text; the winning card turns gold.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "effects/ISlotMachineCard.h"
#include "engine/core/Component.h"

class TextSlot : public engine::ClonableComponent<TextSlot, engine::Behaviour>, public ISlotMachineCard {
public:
    glm::vec4 normalColor{0.95f, 0.95f, 1.0f, 1.0f};
    glm::vec4 effectColor{1.0f, 0.8f, 0.2f, 1.0f};

    void OnRefreshCard(const std::string& data) override;
    engine::RectTransform* SlotRect() override;
    std::string GetCardId() const override { return _cardId; }
    void AddEffect() override;

private:
    void Tint(const glm::vec4& color) const;
    std::string _cardId;
};
