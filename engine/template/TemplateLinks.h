// TemplateLinks: components whose template properties name other objects of the same template
// (ScrollRect.content, Toggle.group...). They keep the path while the tree is being read and
// turn it into a Ref once the whole tree exists (Template::Parse calls ResolveLinks).
//
// A link path is relative to the component's object ("Viewport/Content", "." for itself,
// "../Group" for a sibling) or, starting with "/", to the template root ("/Tabs/Group").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;

class TemplateLinks {
public:
    virtual ~TemplateLinks() = default;
    virtual void ResolveLinks(const GameObject& templateRoot) = 0;

protected:
    // Keeps a link value (a path string) under `key`; false for a value that is not a string.
    bool KeepLink(std::string_view key, const nlohmann::json& value);
    // The object the link `key` names, or null (with a warning for a path that names nothing).
    GameObject* LinkTarget(std::string_view key, const GameObject& self, const GameObject& root) const;
    void ClearLinks() { links_.clear(); }

private:
    std::vector<std::pair<std::string, std::string>> links_;
};

GameObject* FindLinkPath(const GameObject& self, const GameObject& root, std::string_view path);

}  // namespace engine
