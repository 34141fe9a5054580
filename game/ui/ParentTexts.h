// ParentTexts: every text the code writes for the parents' pages and the rest screen, in one
// place; each is a Chinese text of the string tables (content/strings), shown through Strings.
//
//   label->text = std::string(ParentTexts::kGateTask) + ParentTexts::kNumberWords[3];
#pragma once

#include <array>

namespace ParentTexts {

// The adult gate: the task, then the three digits as number words, a blank between.
inline constexpr const char* kGateTask = "请依次点击：";
inline constexpr std::array<const char*, 10> kNumberWords = {"零", "一", "二", "三", "四",
                                                             "五", "六", "七", "八", "九"};

// The rest screen of the daily time limit, written and spoken.
inline constexpr const char* kRest = "休息一下吧";

// The parents' page: the progress and the time limit.
inline constexpr const char* kMinutes = "分钟";
inline constexpr const char* kNoLimit = "不限";
inline constexpr const char* kTimes = "次";

}  // namespace ParentTexts
