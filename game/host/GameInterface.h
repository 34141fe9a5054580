// GameInterface: a module of the game (GameHost), a plain object (not a scene object) that the host
// wakes and starts when it is added and then ticks every frame and every fixed step.
//
//   class StorageManager : public GameInterface { ... };
//   GameHost::Instance().AddModule(std::make_shared<StorageManager>());
//
// Every module implements all five operations, most of them empty.
#pragma once

class GameInterface {
public:
    virtual ~GameInterface() = default;

    // Once, inside AddModule, before Start.
    virtual void Awake() = 0;
    // Once, right after Awake, in the same AddModule call.
    virtual void Start() = 0;
    // Every rendered frame while the module is in the list.
    virtual void Update() = 0;
    // Every fixed physics step while the module is in the list.
    virtual void FixedUpdate() = 0;
    // Once, when the host removes the module (RemoveModule).
    virtual void OnDestroy() = 0;
};
