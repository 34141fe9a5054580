#include "app/automation/SceneDump.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/WriteFileAtomically.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenPosition.h"
#include "engine/ui/Text.h"

namespace {

using Json = nlohmann::ordered_json;

std::string ComponentName(const engine::Component& component) {
    const std::string_view registered = component.TypeName();
    return registered.empty() ? std::string("(unregistered)") : std::string(registered);
}

Json SpriteName(const engine::Image& image) {
    if (!image.sprite) return nullptr;
    const engine::Sprite& sprite = *image.sprite;
    if (!sprite.resourcePath.empty()) return sprite.resourcePath;
    if (!sprite.name.empty()) return sprite.name;
    return sprite.origin;
}

void DumpObject(const engine::GameObject& obj, const std::string& parentPath, Json& out) {
    const std::string path = parentPath.empty() ? obj.name() : parentPath + "/" + obj.name();
    Json entry;
    entry["path"] = path;
    entry["name"] = obj.name();
    entry["activeSelf"] = obj.activeSelf();
    entry["activeInHierarchy"] = obj.activeInHierarchy();
    entry["siblingIndex"] = obj.GetSiblingIndex();
    const glm::vec3 world = obj.transform().position();
    entry["worldPosition"] = {world.x, world.y, world.z};
    const glm::vec2 screen = engine::ScreenPosition(obj);
    entry["screenPosition"] = {screen.x, screen.y};
    Json components = Json::array();
    components.push_back(obj.rectTransform() ? "RectTransform" : "Transform");
    for (const auto& component : obj.components()) components.push_back(ComponentName(*component));
    entry["components"] = std::move(components);
    if (const auto* image = obj.GetComponent<engine::Image>()) entry["sprite"] = SpriteName(*image);
    if (const auto* text = obj.GetComponent<engine::Text>()) entry["text"] = text->text;
    out.push_back(std::move(entry));
    for (const auto& child : obj.children()) DumpObject(*child, path, out);
}

}  // namespace

nlohmann::ordered_json DumpScene(const engine::Runtime& runtime, const std::vector<engine::LogMessage>& log) {
    Json dump;
    dump["time"] = runtime.time().time;
    dump["unscaledTime"] = runtime.time().unscaledTime;
    dump["frameCount"] = runtime.time().frameCount;
    dump["screen"] = {{"width", runtime.snapshot().screenWidth}, {"height", runtime.snapshot().screenHeight}};
    Json objects = Json::array();
    for (const auto& root : runtime.scene().roots()) DumpObject(*root, {}, objects);
    dump["objects"] = std::move(objects);
    Json lines = Json::array();
    for (const engine::LogMessage& message : log)
        lines.push_back({{"level", engine::LogLevelName(message.level)}, {"text", message.text}});
    dump["log"] = std::move(lines);
    return dump;
}

bool WriteSceneDump(const std::string& path, const engine::Runtime& runtime,
                    const std::vector<engine::LogMessage>& log) {
    // Replaces bytes that are not UTF-8 (a log line may carry any bytes) instead of throwing.
    const std::string text = DumpScene(runtime, log).dump(1, ' ', false, Json::error_handler_t::replace);
    std::string error;
    if (engine::WriteFileAtomically(path, text + "\n", error)) return true;
    engine::Log::Error("dump: cannot write the scene: ", error);
    return false;
}
