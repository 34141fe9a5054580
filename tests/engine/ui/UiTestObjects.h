// Small builders for UI test scenes.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace uitest {

inline engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                                    glm::vec2 size) {
    auto* obj = engine::GameObject::Create(name, parent, true);
    obj->rectTransform()->SetAnchoredPosition(pos);
    obj->rectTransform()->SetSizeDelta(size);
    return obj;
}

// An image with a button that counts its clicks into `clicks`.
inline engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                                  glm::vec2 size, int* clicks) {
    auto* obj = MakeRect(name, parent, pos, size);
    obj->AddComponent<engine::Image>();
    auto* btn = obj->AddComponent<engine::Button>();
    if (clicks) btn->onClick.AddListener([clicks] { ++*clicks; });
    return btn;
}

}  // namespace uitest
