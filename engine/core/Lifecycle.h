// Lifecycle: the rules that call Awake, OnEnable, OnDisable and OnDestroy as objects are added,
// activated, moved and destroyed. A behaviour is "live" when its object is active in the hierarchy
// and that hierarchy hangs from a scene root (detached template trees never wake up).
#pragma once

namespace engine {

class GameObject;
class Behaviour;

class Lifecycle {
public:
    static bool InScene(const GameObject& obj);
    static bool Live(const GameObject& obj);
    // Brings every behaviour of the subtree in line with its object's state.
    static void Refresh(GameObject& obj);
    static void Refresh(Behaviour& behaviour, bool live);
    // OnDisable then OnDestroy for every behaviour of the subtree that is awake.
    static void RunDestroyCallbacks(GameObject& obj);
    static void RunDestroyCallbacks(Behaviour& behaviour);
    // A cloned behaviour starts its life afresh.
    static void ResetForClone(Behaviour& behaviour);
    static void MarkDestroying(GameObject& obj);

    // The frame's passes.
    static void StartIfDue(Behaviour& behaviour);
    static void Update(Behaviour& behaviour);
    static void FixedUpdate(Behaviour& behaviour);
};

}  // namespace engine
