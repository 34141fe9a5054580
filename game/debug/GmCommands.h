// GmCommands: the GM commands a developer build offers on the console's GM page, and the one
// call that switches the developer facilities on.
//
//   GmCommands::StartDebugTools();   // kidsgame --debug: GM commands, console, log file
//
// Each command takes the text of its input line: a window or activity name, a server address,
// "1"/"0" for a switch, a number from 0 to 1 for a volume. Commands that cannot run say why in
// the log.
#pragma once

#include <vector>

#include "debug/DebugManager.h"

class GmCommands {
public:
    static std::vector<DebugManager::GmData> All();
    // Registers All(), then DebugManager.Init (the console lists the commands when it opens) and
    // LogManager.Init. Call once, after the window manager exists.
    static void StartDebugTools();
};
