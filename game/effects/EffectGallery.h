// EffectGallery: a developers' page that shows the effects working, on top of whatever is open:
// a grid with blocked cells where a tap sets the goal and the path found is drawn as a smooth
// line with an arrowhead; a lightning bolt between two handles that can be dragged; five reels
// with a spin button that stop on randomly chosen entries; a wheel spun by dragging, a follower
// riding on one handle and a marker that hides when the other handle comes near.
//
//   EffectGallery::Open();     // `kidsgame --gallery`, or a console command
//
// It is a plain object under "Canvas/UIClone" (the canvas when there is none), not a window of
// the window manager, so it needs neither the game's bundles nor its driver.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "effects/SlotMachine.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class Wheel;

class EffectGallery : public engine::Behaviour {
public:
    static constexpr const char* kName = "EffectGallery";
    static constexpr int kCols = 14;
    static constexpr int kRows = 11;
    static constexpr float kCellPitch = 52.0f;

    // Opens the gallery (or brings the open one to the front); null when the scene has no canvas.
    static EffectGallery* Open();
    void Close();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // What a tap on the grid does: the path from the start cell to `cell`, drawn; false without one.
    bool SetGoal(glm::ivec2 cell);
    // What the spin button does, with the entries to stop on.
    void Spin(const std::array<int, SlotMachine::kReelCount>& targets);

    static bool IsBlockedCell(glm::ivec2 cell);
    static glm::ivec2 StartCell() { return {0, 0}; }
    engine::GameObject* CellObject(glm::ivec2 cell) const;
    glm::vec3 CellWorldPosition(glm::vec2 cell) const;
    const SlotMachine& machine() const { return _machine; }
    int stoppedReels() const { return _stoppedReels; }
    int lightningId() const { return _lightningId; }
    static const std::vector<std::string>& ReelEntries();

private:
    void BuildGrid(engine::GameObject& root);
    void BuildReels(engine::GameObject& root);
    void BuildToys(engine::GameObject& root);
    void HandlePointer();
    glm::vec3 PointerWorld() const;
    void SpinAtRandom();
    void OnReelStopped(int reel);

    engine::Ref<engine::GameObject> _grid;
    engine::Ref<engine::GameObject> _pathLines;
    engine::Ref<engine::Text> _pathStatus;
    engine::Ref<engine::Text> _reelStatus;
    engine::Ref<engine::GameObject> _handleA, _handleB, _hider, _wheelObj;
    engine::Ref<Wheel> _wheel;
    engine::Ref<engine::GameObject> _dragged;
    bool _spinningWheel = false;
    float _lastPointerX = 0.0f;
    glm::ivec2 _goal{-1, -1};
    SlotMachine _machine;
    std::array<int, SlotMachine::kReelCount> _targets{};
    int _stoppedReels = SlotMachine::kReelCount;
    int _lightningId = -1;
};
