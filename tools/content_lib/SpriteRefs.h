// Reads the sprite references of a template: every string of a member "sprite" and every string
// of an array member "sprites", at any depth, in document order.
//
//   auto refs = content::SpriteRefsOfFile("UIMain.json", error);  // nullopt on malformed JSON
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

std::vector<std::string> SpriteRefs(const nlohmann::ordered_json& doc);
std::optional<std::vector<std::string>> SpriteRefsOfFile(const std::filesystem::path& file, std::string& error);

}  // namespace content
