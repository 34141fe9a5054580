/*
 * Loads the template once, in the constructor, and builds line objects in Clone, either from the
 * template's root or as a bare object under the parent. Both branches meet at one component
 * lookup, which adds a LineRenderer when the object has none on it.
 */
#include "effects/LineTemplate.h"

#include "engine/anim/LineRenderer.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/template/Template.h"
#include "util/myHelp.h"

LineTemplate::LineTemplate(std::string path) : _path(std::move(path)) {
    _template = engine::BuiltinResources::Load<engine::Template>(_path);
    if (!_template) engine::Log::Error("Line template ", _path, " cannot be loaded; drawing plain lines");
}

engine::LineRenderer* LineTemplate::Clone(engine::GameObject* parent) const {
    engine::GameObject* obj = nullptr;
    if (_template) {
        obj = myHelp::CloneAndSetParent(&_template->Root(), parent);
    } else if (parent) {
        obj = engine::GameObject::Create("LineRenderer", parent);
    } else {
        engine::Log::Error("parent为空");
    }
    if (!obj) return nullptr;
    auto* line = obj->GetComponent<engine::LineRenderer>();
    return line ? line : obj->AddComponent<engine::LineRenderer>();
}
