// Template: a scene-object tree kept off the scene, loaded from the JSON format of README.md.
//
//   auto tpl = engine::Template::Parse(jsonText, resolver, "ui/remote/prefabs/uimain.ab:uimain");
//   if (tpl) GameObject* window = tpl->Instantiate(uiClone);
//
// A malformed file gives null and an error log; unknown component types and bad properties are
// logged and skipped.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/AssetResolver.h"

namespace engine {

class GameObject;

class Template : public Asset {
public:
    // The largest template text parsed (the largest window is some tens of KB); more is damage.
    static constexpr std::size_t kMaxTemplateBytes = std::size_t{8} << 20;
    static std::shared_ptr<Template> Parse(std::string_view json, AssetResolver& resolver, std::string_view origin);

    // A clone of the tree under `parent` (a scene root when null), active as the template says.
    GameObject* Instantiate(GameObject* parent = nullptr) const;
    const GameObject& Root() const { return *root_; }

    ~Template() override;

private:
    std::unique_ptr<GameObject> root_;
};

}  // namespace engine
