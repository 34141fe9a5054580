// WindowCommands: opens and closes windows by name with text arguments, for automation scripts
// and developer commands: the windows that no road of the game opens are reachable this way.
//
//   std::string error = WindowCommands::Open("UIRateUs", {"https://example.org/app"});
//   if (!error.empty()) report(error);
//   WindowCommands::Close("UIRateUs");
//
//   UIStudy                        the study cards
//   UIRateUs [URL]                 the rate-us prompt (http, https or market address)
//   UIGameGuide [ID [PATH]]        guide ID (the next one not done) over PATH (the main screen's
//                                  start button); using the target completes the guide
//   UIAnimation [ICONS]            1 to 3 sample icons fly to a sample counter (three copies each)
#pragma once

#include <string>
#include <vector>

class WindowCommands {
public:
    // Empty on success, else what went wrong (an unknown name, a bad argument, no window).
    static std::string Open(const std::string& name, const std::vector<std::string>& args);
    // Closes and destroys a listed window; empty on success.
    static std::string Close(const std::string& name);
    static std::vector<std::string> Names();
};
