// ISlotMachineCard: what a card of a slot-machine reel offers. Cards are components (Slot shows
// a picture by resource path, TextSlot a word); the reel keeps them as Refs and moves their
// objects.
#pragma once

#include <string>

namespace engine {
class RectTransform;
}

class ISlotMachineCard {
public:
    virtual ~ISlotMachineCard() = default;
    // Shows a data entry (and drops the highlight).
    virtual void OnRefreshCard(const std::string& data) = 0;
    virtual engine::RectTransform* SlotRect() = 0;
    // The entry shown, and a highlight for the card that won.
    virtual std::string GetCardId() const = 0;
    virtual void AddEffect() = 0;
};
