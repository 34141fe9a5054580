// UIWindowType: the kind of a window, recorded by UIManager when the window is created.
// `Fixed` windows are never asked to go back by UIManager::Back.
#pragma once

#include <cstdint>

enum class UIWindowType : std::int32_t {
    Normal = 0,  // a screen
    PopupTip = 1,
    Fixed = 2,
};
