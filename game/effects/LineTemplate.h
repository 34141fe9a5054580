// LineTemplate: a built-in line template ("Prefabs/LineRenderer") and clones of it, for the
// effects that draw lines. A template that cannot be loaded is logged once; clones are then
// plain objects with a default LineRenderer, so an effect still shows.
//
//   LineTemplate lines("Prefabs/LightingChainRenderer");
//   engine::LineRenderer* line = lines.Clone(container);   // null without a container
#pragma once

#include <memory>
#include <string>

namespace engine {
class GameObject;
class LineRenderer;
class Template;
}  // namespace engine

class LineTemplate {
public:
    LineTemplate() = default;
    explicit LineTemplate(std::string path);

    // An active clone under `parent` and its line component; null (with an error) without a parent.
    engine::LineRenderer* Clone(engine::GameObject* parent) const;
    const std::string& path() const { return _path; }

private:
    std::string _path;
    std::shared_ptr<engine::Template> _template;
};
