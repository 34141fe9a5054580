// TimeManager: the driver's second module. It keeps no state and does nothing on its ticks; it
// holds the place in the module order (StorageManager, TimeManager, DownloadManager, GameManager).
#pragma once

#include "host/GameInterface.h"

class TimeManager : public GameInterface {
public:
    void Awake() override {}
    void Start() override {}
    void Update() override {}
    void FixedUpdate() override {}
    void OnDestroy() override {}
};
