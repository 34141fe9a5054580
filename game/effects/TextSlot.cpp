/*
 * Writes the data entry into the child text and marks a win by tint alone, so the next refresh
 * clears the mark by restoring normalColor.
 */
#include "effects/TextSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void TextSlot::OnRefreshCard(const std::string& data) {
    _cardId = data;
    if (auto* text = gameObject()->GetComponentInChildren<engine::Text>(true)) text->text = data;
    Tint(normalColor);
}

engine::RectTransform* TextSlot::SlotRect() {
    return gameObject()->rectTransform();
}

void TextSlot::AddEffect() {
    Tint(effectColor);
}

void TextSlot::Tint(const glm::vec4& color) const {
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->color = color;
}
