// CommonTools: small pieces of feedback any part of the game can raise.
//
//   CommonTools::ShowTextHint("再试一次！");              // rises from below the centre, gone in 2.5 s
//   CommonTools::ShowTextHint("太棒了", 0.5f, 8.0f, 72);
#pragma once

#include <string>

namespace engine {
class GameObject;
}

class CommonTools {
public:
    CommonTools() = delete;

    // A clone of the built-in "Prefabs/TextHint" under the window parent at (0, -50, 0); zero
    // speeds let the hint choose them by the screen's aspect. Null when it cannot be made.
    static engine::GameObject* ShowTextHint(const std::string& content, float moveSpeed = 0.0f,
                                            float hideSpeed = 0.0f, int fontSize = 60);
};
