// Canvas: the root of a UI tree, and (nested, with overrideSorting) a layer of its own.
//
// The root canvas (the object "Canvas") has a reference resolution of 1920x1080 matched on
// height and lies over the main camera's view: its rect is (screenW / screenH * 1080) x 1080
// canvas units centred at the world origin, scaled by 10 / 1080 world units per canvas unit, so
// a UI object's world position is where the orthographic camera (half-height 5) sees it.
// The root rect follows the screen in the Layout phase and on every ray cast (UpdateRootRect);
// in the same phase an enabled root canvas runs the enabled layout groups under it.
//
//   auto* c = popup->AddComponent<engine::Canvas>();
//   c->overrideSorting = true; c->sortingOrder = 3000;   // drawn and hit above lower orders
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Runtime;

class Canvas : public ClonableComponent<Canvas, Behaviour> {
public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;
    // World units per canvas unit: the camera's 10 world units of height over 1080 canvas units.
    static constexpr float kWorldScale = 10.0f / 1080.0f;

    bool overrideSorting = false;
    int sortingOrder = 0;

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

    // No Canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The order this canvas draws at: its own when root or overriding, else its parent canvas's.
    int EffectiveSortingOrder() const;
    // Root canvases only: size and scale from the screen, centred at the world origin.
    void UpdateRootRect();
    // Canvas units per screen pixel of the root canvas (1080 / screen height).
    static float CanvasUnitsPerPixel();

    // Every root canvas of the scene gets its rect from the screen.
    static void UpdateAllRootRects();

    void OnEnable() override;
    void OnDisable() override;

private:
    Canvas* ParentCanvas() const;
    // The Layout phase: a root canvas sizes itself and lays out the groups under it.
    void LayOut();

    Runtime* runtime_ = nullptr;  // where the Layout callback is registered
    int phaseCallback_ = 0;
};

}  // namespace engine
