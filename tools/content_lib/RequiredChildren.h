// Checks that every window template holds the children its controller looks up by path, as listed
// in content/templates/required_children.json (fixed paths, and paths made from the rows of a table).
//
//   std::vector<std::string> errors;
//   content::CheckRequiredChildren("content/templates/required_children.json",
//                                  {{"tableanimalshap", "content/tables/TableAnimalShap.xml"}},
//                                  {"content/templates/UI/Remote/Prefabs/UIMain/UIMain.json"}, errors);
//
// A template is the window named by its file stem; a path is a chain of direct children from the
// template root, "/" between names, as the game's Find walks it. Errors name the template file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

inline constexpr const char* kRequiredChildrenFile = "required_children.json";

struct RequiredChild {
    std::string path;    // "AnimalSeatUp/dog_shadow"
    std::string source;  // why it is required: "" for a fixed entry, "TableAnimalShap row 1" for a table rule
};

// Window name -> required children; nullopt (with errors naming the list or the table) when unusable.
// `tables` maps a table name in lower case to its XML file.
std::optional<std::map<std::string, std::vector<RequiredChild>>> ReadRequiredChildren(
    const std::filesystem::path& listFile, const std::map<std::string, std::filesystem::path>& tables,
    std::vector<std::string>& errors);

// The object at the end of the chain of direct children named by `path`; null when there is none.
const nlohmann::ordered_json* FindChildPath(const nlohmann::ordered_json& templateRoot, const std::string& path);
// True when the chain of direct children named by `path` exists under the template root.
bool HasChildPath(const nlohmann::ordered_json& templateRoot, const std::string& path);

// Reads the list and checks each template whose window it names; a listed window without a template
// is an error too.
void CheckRequiredChildren(const std::filesystem::path& listFile,
                           const std::map<std::string, std::filesystem::path>& tables,
                           const std::vector<std::filesystem::path>& templates,
                           std::vector<std::string>& errors);

}  // namespace content
