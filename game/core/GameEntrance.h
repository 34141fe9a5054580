// GameEntrance: the start-up's way into the first window. The driver calls Init once, after
// its first modules are in place.
//
//   GameEntrance::Instance().Init();   // opens the loading window
#pragma once

namespace engine {
class Services;
}

class GameEntrance {
    friend class engine::Services;  // made once per runtime

public:
    static GameEntrance& Instance();
    void Init();

private:
    GameEntrance() = default;
};
