// UIWindowLayer: the stacking key of a window; UIManager re-stacks the windows after every open
// so that a higher layer draws above a lower one (and creation order decides within a layer).
#pragma once

#include <array>
#include <cstdint>

enum class UIWindowLayer : std::int32_t {
    None = 0,
    Normal = 10,
    MainBottomBar = 50,
    MainTopBar = 100,
    Tips = 1500,
    Reward = 2200,
    Notice = 3000,
    Effect = 8000,
    Guide = 8500,
    Waiting = 9000,
    Max = 10000,
    Log = 11000,
};

// Every layer in ascending order: the order in which UIManager stacks them.
inline constexpr std::array<UIWindowLayer, 12> kUIWindowLayersAscending = {
    UIWindowLayer::None,  UIWindowLayer::Normal,  UIWindowLayer::MainBottomBar, UIWindowLayer::MainTopBar,
    UIWindowLayer::Tips,  UIWindowLayer::Reward,  UIWindowLayer::Notice,        UIWindowLayer::Effect,
    UIWindowLayer::Guide, UIWindowLayer::Waiting, UIWindowLayer::Max,           UIWindowLayer::Log,
};
