/*
 * Looks up each scene root by name and creates it only when missing, so a host's own roots
 * survive, then returns the window parent.
 */
#include "core/StartScene.h"

#include "core/GameComponents.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

engine::GameObject* BuildStartSceneRoots() {
    RegisterGameComponents();
    if (!engine::GameObject::FindInScene("Main Camera")) {
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->transform().SetPosition({0.0f, 0.0f, engine::Camera::kDefaultZ});
        camera->AddComponent<engine::Camera>();
    }
    engine::GameObject* canvas = engine::GameObject::FindInScene("Canvas");
    // A canvas found by name is used as it is; no component is added to it.
    if (!canvas) {
        canvas = engine::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<engine::Canvas>();
    }
    engine::GameObject* uiClone = canvas->Find("UIClone");
    if (!uiClone) {
        uiClone = engine::GameObject::Create("UIClone", canvas, true);
        // Anchors on the parent's opposite corners plus a zero size delta make the size follow the
        // canvas: 800 wide gives (1 - 0) * 800 + 0 = 800.
        uiClone->rectTransform()->SetAnchorMin({0.0f, 0.0f});
        uiClone->rectTransform()->SetAnchorMax({1.0f, 1.0f});
        uiClone->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    }
    if (!engine::GameObject::FindInScene("EventSystem"))
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    return uiClone;
}
