// ParentPage: what the parents' panel of the settings shows of the stored player data: the daily
// time limit's four choices ("Limit/<minutes>", the chosen one full colour), one picture per
// activity with how often it was finished ("Progress/<activity>/Count") and a bar chart of the
// minutes played on each of the last seven days ("Chart/Day<0..6>", today last), drawn with the
// engine's images.
//
//   ParentPage::BindLimit(window, "ParentPanel");
//   ParentPage::Show(window, "ParentPanel");   // each time the panel opens
#pragma once

#include <string>

class UIWindow;

namespace ParentPage {

// The bar of the day with the most minutes is this high; a day with some play is never flat.
inline constexpr float kBarMaxHeight = 150.0f;
inline constexpr float kBarMinHeight = 6.0f;

void BindLimit(UIWindow& window, const std::string& panel);
void Show(UIWindow& window, const std::string& panel);

}  // namespace ParentPage
