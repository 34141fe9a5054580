// StrategyTable: the activity window names the autoplay knows, each with its strategy.
//
//   if (auto strategy = StrategyTable::Make(window->WindowName())) ...   // null: not an activity
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "autoplay/ActivityStrategy.h"

class StrategyTable {
public:
    StrategyTable() = delete;

    // A fresh strategy for one play of the activity; null for any other window.
    static std::unique_ptr<ActivityStrategy> Make(std::string_view windowName);
    static const std::vector<std::string_view>& ActivityNames();
};
