// CommandLine: `kidsgame` flags into AppOptions (CLI11).
//
//   AppOptions options;
//   if (auto exit = ParseCommandLine(argc, argv, options)) return *exit;   // --help, bad flags
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/AppOptions.h"

// "WxH" (sides 0..16384, both or neither 0); nullopt for anything else.
std::optional<glm::ivec2> ParseSize(const std::string& text);

// An exit code when the program should stop now (help printed, or a bad flag explained).
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);
