/*
 * Shows a card's picture and, for a win, a border parented to the card, which stays until the next
 * refresh or a repeated AddEffect destroys it.
 */
#include "effects/Slot.h"

#include "engine/core/Asset.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/template/Template.h"
#include "engine/ui/Image.h"
#include "resources/ResourcesManager.h"
#include "util/myHelp.h"

void Slot::Awake() {
    _image = gameObject()->GetComponent<engine::Image>();
}

void Slot::RemapRefs(const engine::CloneMap& map) {
    _image = map.Remap(_image);
    _effectObj = map.Remap(_effectObj);
}

engine::RectTransform* Slot::SlotRect() {
    return gameObject()->rectTransform();
}

void Slot::OnRefreshCard(const std::string& data) {
    if (_effectObj) engine::GameObject::Destroy(_effectObj.Get());
    _effectObj = nullptr;
    // Covers a refresh with no cached image, such as one that comes before Awake.
    if (!_image) _image = gameObject()->GetComponent<engine::Image>();
    if (_image) _image->sprite = ResourcesManager::Instance().LoadResource<engine::Sprite>(data, false, true);
    _cardId = data;
}

void Slot::AddEffect() {
    auto border = engine::BuiltinResources::Load<engine::Template>(kBorderTemplate);
    if (!border) {
        engine::Log::Error("Slot: the template ", kBorderTemplate, " cannot be loaded");
        return;
    }
    // The old border goes only once the template has loaded, so a failed load leaves it in place,
    // and a second call does not stack two.
    if (_effectObj) engine::GameObject::Destroy(_effectObj.Get());
    _effectObj = myHelp::CloneAndSetParent(&border->Root(), gameObject());
}
