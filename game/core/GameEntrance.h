// GameEntrance: the start-up's way into the first window. The driver calls Init once, after
// its first modules are in place.
//
//   GameEntrance::Instance().Init();   // opens the loading window
#pragma once

class GameEntrance {
public:
    static GameEntrance& Instance();
    void Init();

private:
    GameEntrance() = default;
};
