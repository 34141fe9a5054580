// Animator: plays an AnimatorController on its object: one state per layer, switched by
// boolean parameters, advanced every Update with scaled time.
//
//   auto* anim = obj->GetComponent<engine::Animator>();
//   for (const auto& p : anim->parameters()) anim->SetBool(p.name, p.name == "Jump");
//   float len = anim->GetCurrentAnimatorStateInfo(0).length;   // seconds of the state playing
//
// Transitions are checked before time advances, so a SetBool shows in the next frame. Clips
// of later layers are applied over earlier ones.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float length = 0.0f;          // seconds, at the state's speed
    float normalizedTime = 0.0f;  // plays counted: 1.5 is halfway through the second loop
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public ClonableComponent<Animator, Behaviour> {
public:
    float speed = 1.0f;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Resets parameters to their defaults and every layer to its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }
    int layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }
    // Unknown names are ignored (warning) / read false.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Jumps a layer to a state by name.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    // Advances by `dt` seconds: transitions, then time, then the clips are applied.
    void Advance(float dt);

    void Update() override;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

private:
    struct LayerState {
        int state = 0;
        float time = 0.0f;  // seconds in the state
    };
    float StateLength(const AnimatorState& s) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<bool> values_;
    std::vector<LayerState> layers_;
};

}  // namespace engine
