// CommandLine: `kidsgame` flags into AppOptions (CLI11).
//
//   AppOptions options;
//   if (auto exit = ParseCommandLine(argc, argv, options)) return *exit;   // --help, bad flags
#pragma once

#include <optional>

#include "app/AppOptions.h"

// An exit code when the program should stop now (help printed, or a bad flag explained).
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);
