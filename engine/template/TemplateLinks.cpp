/*
 * Remembers link paths by property key and later walks them to the objects they name. Only text is
 * stored at first, since the target may not have been created yet.
 */
#include "engine/template/TemplateLinks.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool TemplateLinks::KeepLink(std::string_view key, const nlohmann::json& value) {
    if (!value.is_string()) return false;
    for (auto& [k, path] : links_)
        if (k == key) {
            // A repeated key replaces its path, so each key has one entry and LinkTarget can stop
            // at the first match.
            path = value.get<std::string>();
            return true;
        }
    links_.emplace_back(std::string(key), value.get<std::string>());
    return true;
}

GameObject* TemplateLinks::LinkTarget(std::string_view key, const GameObject& self,
                                      const GameObject& root) const {
    for (const auto& [k, path] : links_) {
        if (k != key) continue;
        GameObject* target = FindLinkPath(self, root, path);
        if (!target) Log::Warning("template link ", key, " of ", self.name(), " names nothing: ", path);
        return target;
    }
    // A key that was never kept is simply an unset link, so it gives null without a warning.
    return nullptr;
}

GameObject* FindLinkPath(const GameObject& self, const GameObject& root, std::string_view path) {
    const GameObject* at = &self;
    if (!path.empty() && path.front() == '/') {
        at = &root;
        path.remove_prefix(1);
    }
    // Takes one part per turn: "../Group" goes to the parent, then finds Group there. Empty parts
    // are skipped, so "A//B" equals "A/B" and "/" alone gives the root.
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent();
        } else {
            at = at->Find(part);
        }
        if (!at) return nullptr;
    }
    return const_cast<GameObject*>(at);
}

}  // namespace engine
