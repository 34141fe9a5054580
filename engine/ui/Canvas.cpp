/*
 * Fits root canvases to the screen and settles which sorting order a nested canvas uses. Enabling
 * a canvas sizes it and registers LayOut for the layout phase; disabling it removes that callback.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakCall.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SceneWalk.h"

namespace engine {

bool Canvas::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "overrideSorting") return json::Read(value, overrideSorting);
    if (key == "sortingOrder") return json::Read(value, sortingOrder);
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

Canvas* Canvas::ParentCanvas() const {
    // Starts at the parent, so a canvas never finds itself; a disabled ancestor canvas still
    // counts.
    for (GameObject* o = gameObject()->parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->ParentCanvas()) c = p;
    return c;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    Canvas* parent = ParentCanvas();
    // Climbs until a canvas overrides sorting or the root is reached; a nested canvas's own order
    // is ignored unless it overrides.
    return parent ? parent->EffectiveSortingOrder() : sortingOrder;
}

float Canvas::CanvasUnitsPerPixel() {
    glm::vec2 screen = ScreenSize();
    // A screen half as tall as the reference height gives 2 units per pixel.
    return screen.y > 0 ? kReferenceHeight / screen.y : 1.0f;
}

void Canvas::UpdateRootRect() {
    if (!isRootCanvas()) return;
    RectTransform& rt = gameObject()->EnsureRectTransform();
    glm::vec2 screen = ScreenSize();
    float aspect = screen.y > 0 ? screen.x / screen.y : kReferenceWidth / kReferenceHeight;
    rt.SetAnchorMin({0.5f, 0.5f});
    rt.SetAnchorMax({0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    // Height is fixed and width follows the screen: at 2000 x 1000 the width is twice
    // kReferenceHeight.
    rt.SetSizeDelta({aspect * kReferenceHeight, kReferenceHeight});
    rt.SetLocalScale(glm::vec3(kWorldScale));
    // glm takes w first, so this is the identity rotation.
    rt.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Centred at the world origin even when the canvas hangs under a plain object.
    rt.SetPosition(glm::vec3(0.0f));
}

void Canvas::OnEnable() {
    UpdateRootRect();
    // Kept so that OnDisable unregisters from the same runtime that holds the callback.
    runtime_ = Runtime::Current();
    if (!runtime_) return;
    phaseCallback_ = runtime_->AddPhaseCallback(FramePhase::Layout, WeakCall(this, &Canvas::LayOut));
}

void Canvas::LayOut() {
    // Checked on each run because reparenting can turn a root into a nested canvas.
    if (!isRootCanvas()) return;
    // The root rect must be current before the groups below divide it up.
    UpdateRootRect();
    LayoutGroup::LayoutUnder(*gameObject());
}

void Canvas::OnDisable() {
    if (runtime_) runtime_->RemovePhaseCallback(phaseCallback_);
    runtime_ = nullptr;
}

void Canvas::UpdateAllRootRects() {
    WalkActive([](GameObject& obj) {
        if (auto* c = obj.GetComponent<Canvas>(); c && c->enabled()) {
            c->UpdateRootRect();
            // Nothing under a canvas can be a root, so its children need no visit.
            return false;
        }
        return true;
    });
}

}  // namespace engine
