// SceneDump: the state of the running game as JSON, for automation and for looking into a run.
//
//   nlohmann::ordered_json dump = DumpScene(runtime, logs.Messages());
//   WriteSceneDump("/tmp/scene.json", runtime, logs.Messages());   // false and an error log
//
// {"time", "unscaledTime", "frameCount", "screen": {"width", "height"},
//  "objects": [{"path", "name", "activeSelf", "activeInHierarchy", "siblingIndex",
//               "worldPosition": [x, y, z], "screenPosition": [x, y], "localScale": [x, y, z],
//               "localRotation": [x, y, z] (Euler degrees), "screenRect"?: [x, y, w, h],
//               "components": [...], "componentsEnabled": [...], "sprite"?, "text"?}],
//  "sounds": [{"clip", "volume", "loop", "source"}],
//  "log": [{"level", "text"}]}
// Objects come in hierarchy order (each parent before its children); "components" starts with
// the transform ("Transform" or "RectTransform"); "sprite" is the resource path of an Image's
// sprite (else its name or origin; null without a sprite); "screenRect" (UI objects only) is the
// bounds of the object's corners on the screen, in pixels from the bottom left;
// "componentsEnabled" pairs each component with its enabled flag (true for what has none).
// "sounds" lists every sound source that is playing: its clip's name, its volume, whether it
// loops, and the path of its object.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
class Runtime;
}

nlohmann::ordered_json DumpScene(const engine::Runtime& runtime, const std::vector<engine::LogMessage>& log);

// A run's fingerprint: the FNV-1a hash (16 hex digits) of the dump without its log, which holds
// times of the machine. Two runs of one seed for the same frames give the same hash.
std::string SceneHash(const engine::Runtime& runtime);

// Written whole (a temporary file renamed over the target), so a reader never sees half of it.
bool WriteSceneDump(const std::string& path, const engine::Runtime& runtime,
                    const std::vector<engine::LogMessage>& log);
