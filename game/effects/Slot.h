// Slot: a slot-machine card that shows the picture at a resource path (loaded through
// ResourcesManager) and, when it wins, a border cloned from the built-in "Prefabs/UI/Border".
// Put it on a UI object with an Image.
#pragma once

#include <string>

#include "effects/ISlotMachineCard.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class Slot : public engine::ClonableComponent<Slot, engine::Behaviour>, public ISlotMachineCard {
public:
    static constexpr const char* kBorderTemplate = "Prefabs/UI/Border";

    void Awake() override;
    void RemapRefs(const engine::CloneMap& map) override;

    void OnRefreshCard(const std::string& data) override;
    engine::RectTransform* SlotRect() override;
    std::string GetCardId() const override { return _cardId; }
    void AddEffect() override;
    engine::GameObject* effect() const { return _effectObj.Get(); }

private:
    engine::Ref<engine::Image> _image;
    std::string _cardId;
    engine::Ref<engine::GameObject> _effectObj;
};
