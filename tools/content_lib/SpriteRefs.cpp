/*
 * Walks a JSON tree depth first and appends sprite names to one shared list, keeping repeats. The
 * file entry point parses without exceptions, insists on an object at the root and then hands the
 * tree to the in-memory one.
 */
#include "tools/content_lib/SpriteRefs.h"

#include <fstream>

namespace content {
namespace {

void Collect(const nlohmann::ordered_json& node, std::vector<std::string>& out) {
    if (node.is_array()) {
        for (const auto& item : node) Collect(item, out);
        return;
    }
    if (!node.is_object()) return;
    for (const auto& [key, value] : node.items()) {
        // The type check belongs to the condition: a "sprite" that holds an object or array falls
        // through to the last branch and is searched like an ordinary member.
        if (key == "sprite" && value.is_string()) {
            out.push_back(value.get<std::string>());
        } else if (key == "sprites" && value.is_array()) {
            for (const auto& item : value)
                if (item.is_string()) out.push_back(item.get<std::string>());
        } else {
            Collect(value, out);
        }
    }
}

}  // namespace

std::vector<std::string> SpriteRefs(const nlohmann::ordered_json& doc) {
    std::vector<std::string> out;
    Collect(doc, out);
    return out;
}

std::optional<std::vector<std::string>> SpriteRefsOfFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return std::nullopt;
    }
    // With the last argument false, bad JSON gives a discarded value instead of an exception.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a well-formed template (a JSON object)";
        return std::nullopt;
    }
    return SpriteRefs(doc);
}

}  // namespace content
