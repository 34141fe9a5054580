/*
 * Builds a JSON picture of the running scene and either writes it to a file or condenses it to a
 * hash. DumpScene walks the object tree twice from the scene's roots, once with DumpObject for the
 * objects and once with DumpSounds for the playing sources, then adds the log it was given.
 * WriteSceneDump and SceneHash both start from that result. The JSON type keeps keys in the order
 * they are set, so reordering the assignments changes the output and the hash.
 */
#include "app/automation/SceneDump.h"

#include <cstdio>
#include <memory>

#include <glm/common.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/WriteFileAtomically.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenPosition.h"
#include "engine/ui/Text.h"

namespace {

using Json = nlohmann::ordered_json;

// A component whose TypeName is empty still gets an entry, so the list of components has no gaps.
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

// The rectangle the object covers on the screen, [x, y, width, height] in pixels from the bottom
// left: the bounds of its four corners as the main camera shows them.
Json ScreenRect(const engine::RectTransform& rect) {
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera there is no screen to project onto, and the value becomes null.
    if (!camera) return nullptr;
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    glm::vec2 low(0.0f), high(0.0f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p(camera->WorldToScreenPoint(corners[i]));
        // The first corner sets both bounds. Starting from zero would stretch each rectangle to
        // the screen's origin. Corners from (100, 50) to (300, 150) give [100, 50, 200, 100], and
        // a rotated object gets the upright box around it.
        low = i == 0 ? p : glm::min(low, p);
        high = i == 0 ? p : glm::max(high, p);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void DumpSounds(const engine::GameObject& obj, const std::string& parentPath, Json& out) {
    // A root has no parent path and so no leading slash: "Canvas", then "Canvas/UIClone".
    const std::string path = parentPath.empty() ? obj.name() : parentPath + "/" + obj.name();
    // A muted source that is playing is still listed, with volume 0.
    if (const auto* source = obj.GetComponent<engine::AudioSource>(); source && source->isPlaying()) {
        out.push_back({{"clip", source->clip ? Json(source->clip->name) : Json(nullptr)},
                       {"volume", source->mute ? 0.0f : source->volume},
                       {"loop", source->loop},
                       {"source", path}});
    }
    // Outside the condition above, so children are searched even when this object plays nothing.
    for (const auto& child : obj.children()) DumpSounds(*child, path, out);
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
    const glm::vec3 scale = obj.transform().localScale();
    entry["localScale"] = {scale.x, scale.y, scale.z};
    const glm::vec3 rotation = obj.transform().localEulerAngles();
    entry["localRotation"] = {rotation.x, rotation.y, rotation.z};
    if (const engine::RectTransform* rect = obj.rectTransform()) entry["screenRect"] = ScreenRect(*rect);
    Json components = Json::array();
    Json enabled = Json::array();
    // The transform is put in by hand as the first entry of both arrays; each later step pushes
    // once to each, which keeps their indexes paired.
    components.push_back(obj.rectTransform() ? "RectTransform" : "Transform");
    enabled.push_back(true);
    for (const auto& component : obj.components()) {
        components.push_back(ComponentName(*component));
        // Gives null for a component that is not a Behaviour; such a component has no flag to read
        // and is reported as enabled.
        const auto* behaviour = dynamic_cast<const engine::Behaviour*>(component.get());
        enabled.push_back(!behaviour || behaviour->enabled());
    }
    entry["components"] = std::move(components);
    entry["componentsEnabled"] = std::move(enabled);
    if (const auto* image = obj.GetComponent<engine::Image>()) entry["sprite"] = SpriteName(*image);
    if (const auto* text = obj.GetComponent<engine::Text>()) entry["text"] = text->text;
    // Pushed before the recursion, which is what puts a parent ahead of its children.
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
    // Made an array explicitly, so that a scene without roots gives [] and not null.
    Json objects = Json::array();
    for (const auto& root : runtime.scene().roots()) DumpObject(*root, {}, objects);
    dump["objects"] = std::move(objects);
    Json sounds = Json::array();
    for (const auto& root : runtime.scene().roots()) DumpSounds(*root, {}, sounds);
    dump["sounds"] = std::move(sounds);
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
    // Done before the new write starts, so it cannot touch that write's own temporary file.
    engine::RemoveAtomicWriteLeftoversOf(path);  // what a run killed while dumping here left
    if (engine::WriteFileAtomically(path, text + "\n", error, engine::Target::Output)) return true;
    engine::Log::Error("dump: cannot write the scene: ", error);
    return false;
}

std::string SceneHash(const engine::Runtime& runtime) {
    nlohmann::ordered_json dump = DumpScene(runtime, {});
    // An empty log would still leave its key in the text, so the key itself is removed.
    dump.erase("log");
    std::uint64_t hash = 14695981039346656037ull;
    // Hashes the compact form, not the indented text that WriteSceneDump writes, so hashing a dump
    // file gives another value.
    for (const char c : dump.dump()) {
        // Where char is signed, a byte above 127 would be sign-extended and flip the upper bits
        // too, giving a hash that differs between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Sixteen digits and the terminator. The format pads with zeros, so 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
