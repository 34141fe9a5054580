/*
 * Builds a list of child paths per window from a JSON file and looks each one up in the parsed
 * templates. Fixed paths and paths expanded from table rows go into one map, so a window named by
 * both kinds gets their sum. The list is read completely first, and one bad entry makes it
 * unusable, so templates are checked only against a complete list. The lookups walk nested
 * "children" arrays by name. Messages collect in the caller's error vector.
 */
#include "tools/content_lib/RequiredChildren.h"

#include <fstream>

#include <pugixml.hpp>

#include "tools/content_lib/ContentScan.h"

namespace content {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

std::optional<ordered_json> ParseJsonFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // With exceptions turned off, bad syntax yields a discarded value, which the next test turns
    // into nullopt. Arrays and plain values are refused too, as the callers look up keys.
    ordered_json doc = ordered_json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

// Splits at "/" and drops empty pieces, so "/a//b/" gives "a" and "b", and "/" gives nothing.
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash the minimum is the end of the text; `start` then passes the end
        // and stops the loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

// "AnimalSeatUp/{Shap}" with the row's attributes; each value must be one name, as the game looks it up.
std::optional<std::string> Expand(const std::string& pattern, const pugi::xml_node& row, std::string& error) {
    std::string out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        if (open == std::string::npos) {
            out += pattern.substr(at);
            break;
        }
        const std::size_t close = pattern.find('}', open);
        if (close == std::string::npos) {
            error = "the child \"" + pattern + "\" has an unclosed \"{\"";
            return std::nullopt;
        }
        // In "AnimalSeatUp/{Shap}" `open` is 13 and `close` is 18: the 13 characters before the
        // brace are copied, the value of "Shap" follows, and the search resumes at 19.
        out += pattern.substr(at, open - at);
        const std::string attribute = pattern.substr(open + 1, close - open - 1);
        const std::string value = row.attribute(attribute.c_str()).value();
        // A missing attribute reads as an empty string, so one test covers both cases. A slash in
        // the value would add a level to the path.
        if (value.empty() || value.find('/') != std::string::npos) {
            error = "the attribute " + attribute + " is " +
                    (value.empty() ? "missing or empty" : "\"" + value + "\", not one name");
            return std::nullopt;
        }
        out += value;
        at = close + 1;
    }
    return out;
}

// Reads the fixed paths and keeps going after a bad entry, so one run reports them together; the
// result is false if there was at least one.
bool ReadFixed(const ordered_json& windows, const std::string& list,
               std::map<std::string, std::vector<RequiredChild>>& out, std::vector<std::string>& errors) {
    if (!windows.is_object()) {
        errors.push_back(list + ": \"windows\" must be an object of window name -> list of child paths");
        return false;
    }
    bool ok = true;
    for (const auto& [window, paths] : windows.items()) {
        // Creates the entry even for an empty list, so such a window still has to have a template.
        std::vector<RequiredChild>& children = out[window];
        if (!paths.is_array()) {
            errors.push_back(list + ": the window " + window + " needs a list of child paths");
            ok = false;
            continue;
        }
        for (const auto& path : paths) {
            if (!path.is_string() || Segments(path.get<std::string>()).empty()) {
                errors.push_back(list + ": the window " + window +
                                 " has a child path that is not a non-empty string");
                ok = false;
                continue;
            }
            children.push_back({path.get<std::string>(), ""});
        }
    }
    return ok;
}

// Turns one rule into one required child per table row. Faults in the rule or the table end it at
// once; a faulty row is reported and the next row is still read.
bool ReadTableRule(const ordered_json& rule, const std::string& list,
                   const std::map<std::string, fs::path>& tables,
                   std::map<std::string, std::vector<RequiredChild>>& out, std::vector<std::string>& errors) {
    // Gives an empty string for an absent key and for a value of another type, so the single test
    // below covers both.
    const auto text = [&](const char* key) {
        const auto it = rule.find(key);
        return it != rule.end() && it->is_string() ? it->get<std::string>() : std::string{};
    };
    const std::string window = rule.is_object() ? text("window") : "";
    const std::string table = rule.is_object() ? text("table") : "";
    const std::string pattern = rule.is_object() ? text("child") : "";
    if (window.empty() || table.empty() || pattern.empty()) {
        errors.push_back(
            list + ": every entry of \"fromTables\" needs the strings \"window\", \"table\" and \"child\"");
        return false;
    }
    // The keys of `tables` are in lower case, so the name is lowered for the lookup; messages keep
    // the spelling of the rule.
    const auto file = tables.find(ToLower(table));
    if (file == tables.end()) {
        errors.push_back(list + ": the table " + table + " (for the window " + window +
                         ") is not among the tables");
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(file->second.c_str());
    const pugi::xml_node root = doc.child("root");
    if (!parsed || !root) {
        errors.push_back(file->second.string() + ": not a table (well-formed XML with an element \"root\")");
        return false;
    }
    bool ok = true;
    // Appends to what the window already has, so fixed paths and other rules for it are kept.
    std::vector<RequiredChild>& children = out[window];
    for (const pugi::xml_node& row : root.children()) {
        // Comments and text between the rows are nodes as well and carry no attributes to expand.
        if (row.type() != pugi::node_element) continue;
        const std::string source = table + " row " + row.attribute("id").value();
        std::string error;
        auto path = Expand(pattern, row, error);
        if (!path) {
            errors.push_back(file->second.string() + ": " + source + ": " + error + " (the window " + window +
                             " needs the child \"" + pattern + "\")");
            ok = false;
            continue;
        }
        children.push_back({std::move(*path), source});
    }
    return ok;
}

}  // namespace

std::optional<std::map<std::string, std::vector<RequiredChild>>> ReadRequiredChildren(
    const fs::path& listFile, const std::map<std::string, fs::path>& tables,
    std::vector<std::string>& errors) {
    const std::string list = listFile.string();
    auto doc = ParseJsonFile(listFile);
    if (!doc) {
        errors.push_back(list + ": cannot read the file or not a JSON object");
        return std::nullopt;
    }
    std::map<std::string, std::vector<RequiredChild>> out;
    bool ok = true;
    if (doc->contains("windows")) ok = ReadFixed((*doc)["windows"], list, out, errors);
    if (doc->contains("fromTables")) {
        const ordered_json& rules = (*doc)["fromTables"];
        if (!rules.is_array()) {
            errors.push_back(list + ": \"fromTables\" must be a list");
            return std::nullopt;
        }
        // The call stands left of `&& ok` so that it still runs, and reports its errors, after an
        // earlier rule has failed.
        for (const auto& rule : rules) ok = ReadTableRule(rule, list, tables, out, errors) && ok;
    }
    if (!ok) return std::nullopt;
    return out;
}

// Goes down one level per segment. The returned pointer refers into `templateRoot` and is valid
// only while that document lives unchanged.
const ordered_json* FindChildPath(const ordered_json& templateRoot, const std::string& path) {
    const ordered_json* node = &templateRoot;
    const std::vector<std::string> segments = Segments(path);
    // A path without names gives null, not the root itself.
    if (segments.empty()) return nullptr;
    for (const std::string& name : segments) {
        const auto children = node->find("children");
        if (children == node->end() || !children->is_array()) return nullptr;
        const ordered_json* next = nullptr;
        // The first child of that name, as the game's Find takes it.
        for (const auto& child : *children) {
            const auto childName = child.is_object() ? child.find("name") : child.end();
            if (child.is_object() && childName != child.end() && *childName == name) {
                next = &child;
                // The choice is final, with no second try: if two children are named "A" and only
                // the second holds "B", then "A/B" is not found.
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

bool HasChildPath(const ordered_json& templateRoot, const std::string& path) {
    return FindChildPath(templateRoot, path) != nullptr;
}

void CheckRequiredChildren(const fs::path& listFile, const std::map<std::string, fs::path>& tables,
                           const std::vector<fs::path>& templates, std::vector<std::string>& errors) {
    const auto required = ReadRequiredChildren(listFile, tables, errors);
    // The reasons are already in `errors`.
    if (!required) return;
    for (const auto& [window, children] : *required) {
        bool found = false;
        for (const fs::path& file : templates) {
            // Compared with case. Templates in different folders can share a stem, and each one
            // that matches is checked.
            if (file.stem().string() != window) continue;
            // Set before parsing, so a broken template is not also reported as having no template.
            found = true;
            // A template that does not parse is reported by the sprite check already.
            const auto doc = ParseJsonFile(file);
            if (!doc) continue;
            for (const RequiredChild& child : children)
                if (!HasChildPath(*doc, child.path))
                    errors.push_back(file.string() + ": the window " + window + " lacks the child \"" +
                                     child.path + "\"" +
                                     (child.source.empty() ? "" : " (for " + child.source + ")") +
                                     ", which its controller looks up");
        }
        if (!found) errors.push_back(listFile.string() + ": the window " + window + " has no template");
    }
}

}  // namespace content
