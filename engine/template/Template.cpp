/*
 * Turns template JSON into a tree of GameObjects kept as a prototype, which Instantiate then
 * copies. Parse checks the size, the syntax and the root's name, lets a Reader build the tree
 * depth first, and resolves links once the objects exist. A mistake in one member, component or
 * child is logged and skipped, while a bad root or an exception outside a property read fails the
 * whole template and gives null.
 */
#include "engine/template/Template.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/template/JsonRead.h"
#include "engine/template/TemplateLinks.h"

namespace engine {

namespace {

// Logs every sprite path that names nothing, with the template it came from.
class LoggingResolver : public AssetResolver {
public:
    LoggingResolver(AssetResolver& inner, std::string_view origin) : inner_(inner), origin_(origin) {}
    std::shared_ptr<Sprite> ResolveSprite(std::string_view path) override {
        auto sprite = inner_.ResolveSprite(path);
        if (!sprite) Log::Error("Asset not found at path: ", path, " (template ", origin_, ")");
        return sprite;
    }

private:
    AssetResolver& inner_;
    std::string_view origin_;
};

struct Reader {
    AssetResolver& assets;
    std::string_view origin;

    void Warn(const GameObject& obj, std::string_view what) const {
        Log::Error("Template ", origin, ": ", obj.name(), ": ", what);
    }

    void ReadRect(GameObject& obj, const nlohmann::json& r) const {
        // Made before the shape check, so even a malformed rect leaves the object with a
        // RectTransform.
        RectTransform& rt = obj.EnsureRectTransform();
        if (!r.is_object()) return Warn(obj, "rect is not an object");
        for (const auto& [key, v] : r.items()) {
            glm::vec2 v2{0.0f};
            // A two-element array keeps the z set beforehand: anchoredPosition [5, 6] gets z 0,
            // while scale first sets v3 to 1, so [2, 3] becomes (2, 3, 1) and is not flattened.
            glm::vec3 v3{0.0f};
            // Stays false both for an unknown key and for a value of the wrong shape: a failed
            // read falls through the other branches, none of which match. One warning covers both.
            bool ok = false;
            if (key == "anchorMin" && (ok = json::Read(v, v2)))
                rt.SetAnchorMin(v2);
            else if (key == "anchorMax" && (ok = json::Read(v, v2)))
                rt.SetAnchorMax(v2);
            else if (key == "pivot" && (ok = json::Read(v, v2)))
                rt.SetPivot(v2);
            else if (key == "sizeDelta" && (ok = json::Read(v, v2)))
                rt.SetSizeDelta(v2);
            else if (key == "anchoredPosition" && (ok = json::Read(v, v3)))
                rt.SetAnchoredPosition3D(v3);
            else if (key == "rotation" && (ok = json::Read(v, v3)))
                rt.SetLocalEulerAngles(v3);
            else if (key == "scale" && (ok = json::Read(v, v3 = glm::vec3(1.0f))))
                rt.SetLocalScale(v3);
            if (!ok) Warn(obj, "bad rect member " + key);
        }
    }

    void ReadTransform(GameObject& obj, const nlohmann::json& t) const {
        if (!t.is_object()) return Warn(obj, "transform is not an object");
        Transform& tr = obj.transform();
        for (const auto& [key, v] : t.items()) {
            glm::vec3 v3{0.0f};
            bool ok = false;
            if (key == "position" && (ok = json::Read(v, v3)))
                tr.SetLocalPosition(v3);
            else if (key == "rotation" && (ok = json::Read(v, v3)))
                tr.SetLocalEulerAngles(v3);
            else if (key == "scale" && (ok = json::Read(v, v3 = glm::vec3(1.0f))))
                tr.SetLocalScale(v3);
            if (!ok) Warn(obj, "bad transform member " + key);
        }
    }

    void ReadComponent(GameObject& obj, const nlohmann::json& c) const {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return Warn(obj, "a component without a type");
        const std::string& type = c["type"].get_ref<const std::string&>();
        std::unique_ptr<Component> made = ComponentRegistry::Create(type);
        if (!made) return Warn(obj, "unknown component type " + type);
        // The object takes ownership here, before the properties are read, so a bad property
        // leaves the component in place with the rest of its values.
        Component* comp = obj.AddComponentPtr(std::move(made));
        for (const auto& [key, v] : c.items()) {
            if (key == "type") continue;
            bool ok = false;
            // A throw counts as one bad property; without the catch it would reach Parse and
            // discard the whole template.
            try {
                ok = comp->ReadProperty(key, v, assets);
            } catch (const std::exception& e) {
                ok = false;
            }
            if (!ok) Warn(obj, "bad property " + type + "." + key);
        }
    }

    // Deeper trees are refused whole: reading, cloning and destroying recurse once per level.
    static constexpr int kMaxDepth = 64;

    // Fills obj from its node, then creates and fills each child the same way. The root is at
    // depth 0, so depth 64 is still read and a child at 65 throws, which Parse turns into null.
    void ReadChildren(GameObject& obj, const nlohmann::json& node, int depth = 0) const {
        if (depth > kMaxDepth) throw std::runtime_error("objects nested deeper than 64 levels");
        if (node.contains("transform")) ReadTransform(obj, node["transform"]);
        if (node.contains("rect")) ReadRect(obj, node["rect"]);
        if (node.contains("components")) {
            if (!node["components"].is_array())
                Warn(obj, "components is not an array");
            else
                for (const auto& c : node["components"]) ReadComponent(obj, c);
        }
        // Comes after the components and before the children, which are therefore created under a
        // parent whose active flag is already set.
        if (node.contains("active")) {
            if (node["active"].is_boolean())
                obj.SetActive(node["active"].get<bool>());
            else
                Warn(obj, "active is not a boolean");
        }
        if (!node.contains("children")) return;
        if (!node["children"].is_array()) return Warn(obj, "children is not an array");
        for (const auto& child : node["children"]) {
            std::string name;
            if (!child.is_object() || !child.contains("name") || !json::Read(child["name"], name)) {
                // The child's whole subtree is skipped with it; its siblings are still read.
                Warn(obj, "a child without a name");
                continue;
            }
            GameObject* made = GameObject::Create(name, &obj, child.contains("rect"));
            ReadChildren(*made, child, depth + 1);
        }
    }
};

// Visits the whole tree but hands each TemplateLinks the same top object, so links are resolved
// against the entire template and not just the subtree they sit in.
void ResolveAllLinks(GameObject& obj, const GameObject& root) {
    for (const auto& c : obj.components())
        if (auto* links = dynamic_cast<TemplateLinks*>(c.get())) links->ResolveLinks(root);
    for (const auto& child : obj.children()) ResolveAllLinks(*child, root);
}

}  // namespace

Template::~Template() = default;

std::shared_ptr<Template> Template::Parse(std::string_view text, AssetResolver& resolver,
                                          std::string_view origin) {
    if (text.size() > kMaxTemplateBytes) {
        Log::Error("Template ", origin, ": ", text.size(), " bytes, larger than any template; it counts as damaged");
        return nullptr;
    }
    // The false turns exceptions off: bad syntax yields a discarded value, tested next, instead of
    // a throw outside the try below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("Template ", origin, ": malformed JSON");
        return nullptr;
    }
    std::string name;
    if (!doc.is_object() || !doc.contains("name") || !json::Read(doc["name"], name)) {
        Log::Error("Template ", origin, ": the root is not an object with a name");
        return nullptr;
    }
    try {
        // Lives only for this block and borrows both arguments, so a component must not keep the
        // resolver that ReadProperty hands it.
        LoggingResolver logging(resolver, origin);
        Reader reader{logging, origin};
        auto tpl = std::make_shared<Template>();
        tpl->name = name;
        tpl->origin = std::string(origin);
        tpl->root_ = GameObject::CreateDetached(name, doc.contains("rect"));
        reader.ReadChildren(*tpl->root_, doc);
        // Needs the finished tree: during reading, an object listed later in the JSON does not
        // exist yet.
        ResolveAllLinks(*tpl->root_, *tpl->root_);
        return tpl;
    } catch (const std::exception& e) {
        Log::Error("Template ", origin, ": ", e.what());
        return nullptr;
    }
}

// Copies the prototype, so one template can serve many instances. A Template that was not filled
// by Parse has no root and gives null.
GameObject* Template::Instantiate(GameObject* parent) const {
    if (!root_) return nullptr;
    return GameObject::Instantiate(*root_, parent);
}

}  // namespace engine
