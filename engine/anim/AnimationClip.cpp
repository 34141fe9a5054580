/*
 * Reads clips from JSON and poses an object tree at a given time. SampleAnimation brings the time
 * into the clip's range, finds each binding's target under the root, evaluates its curve and lets
 * Apply write that one value. Sampling changes nothing in the clip, so several objects can share
 * it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// The order must match the Property enum, because FromJson casts an index in this table to a
// Property.
const char* const kPropertyNames[] = {"position.x", "position.y", "position.z", "scale.x", "scale.y",
                                      "scale.z",    "rotation.z", "alpha",      "active"};

// Vector properties are read, changed in one component and written back, so separate x and y
// curves on one object do not undo each other.
void Apply(GameObject& obj, AnimationClip::Property p, float v) {
    using P = AnimationClip::Property;
    Transform& t = obj.transform();
    auto* rt = obj.rectTransform();
    switch (p) {
        case P::PositionX:
        case P::PositionY:
        case P::PositionZ: {
            // Relies on X, Y and Z being consecutive in the enum: PositionZ minus PositionX is 2,
            // the index of z.
            int axis = static_cast<int>(p) - static_cast<int>(P::PositionX);
            // An object with a RectTransform is moved by its anchored position, so the same curve
            // means a different offset than on a plain transform.
            if (rt) {
                glm::vec3 a = rt->anchoredPosition3D();
                a[axis] = v;
                rt->SetAnchoredPosition3D(a);
            } else {
                glm::vec3 a = t.localPosition();
                a[axis] = v;
                t.SetLocalPosition(a);
            }
            break;
        }
        case P::ScaleX:
        case P::ScaleY:
        case P::ScaleZ: {
            glm::vec3 s = t.localScale();
            s[static_cast<int>(p) - static_cast<int>(P::ScaleX)] = v;
            t.SetLocalScale(s);
            break;
        }
        case P::RotationZ: {
            glm::vec3 e = t.localEulerAngles();
            t.SetLocalEulerAngles({e.x, e.y, v});
            break;
        }
        case P::Alpha:
            if (auto* g = obj.GetComponent<Graphic>()) g->color.a = v;
            break;
        case P::Active:
            // The curve's value becomes a switch at 0.5, and SetActive is called only on a change,
            // not at every sample.
            if (obj.activeSelf() != (v > 0.5f)) obj.SetActive(v > 0.5f);
            break;
    }
}
}  // namespace

float AnimationClip::WrapTime(float time) const {
    // Also keeps fmod below from dividing by zero, which would give NaN.
    if (length <= 0.0f) return 0.0f;
    if (loop) {
        // fmod keeps the sign of the time: with a length of 1, -0.25 stays -0.25 and becomes 0.75
        // below. A time equal to the length wraps to 0.
        float t = std::fmod(time, length);
        return t < 0.0f ? t + length : t;
    }
    // Without looping, times past either end hold the first or last moment: 1.3 in a clip of
    // length 1 samples at 1.
    return std::min(std::max(time, 0.0f), length);
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    float t = WrapTime(time);
    // Paths are looked up at every sample, and a missing target is skipped. If two bindings drive
    // the same property, the later one wins.
    for (const auto& b : bindings) {
        GameObject* target = b.path.empty() ? &root : root.Find(b.path);
        if (target) Apply(*target, b.property, b.curve.Evaluate(t));
    }
}

// Stops at the first problem with a message in error and returns null, so a partly read clip never
// reaches the caller.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& value, std::string name,
                                                       std::string& error) {
    if (!value.is_object()) {
        error = "clip " + name + " is not an object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    // The name is moved from here, so later messages must use clip->name.
    clip->name = std::move(name);
    if (auto it = value.find("loop"); it != value.end()) {
        if (!it->is_boolean()) {
            error = "clip " + clip->name + ": loop is not a boolean";
            return nullptr;
        }
        clip->loop = it->get<bool>();
    }
    auto curves = value.find("curves");
    if (curves == value.end() || !curves->is_array()) {
        error = "clip " + clip->name + " has no curves array";
        return nullptr;
    }
    float lastKey = 0.0f;
    for (const auto& c : *curves) {
        Binding b;
        if (!c.is_object() || !c.contains("property") || !c["property"].is_string()) {
            error = "clip " + clip->name + ": a curve without a property";
            return nullptr;
        }
        const auto& prop = c["property"].get_ref<const std::string&>();
        bool known = false;
        for (std::size_t i = 0; i < std::size(kPropertyNames); ++i)
            if (prop == kPropertyNames[i]) {
                b.property = static_cast<Property>(i);
                known = true;
            }
        if (!known) {
            error = "clip " + clip->name + ": unknown property " + prop;
            return nullptr;
        }
        if (c.contains("path")) {
            if (!c["path"].is_string()) {
                error = "clip " + clip->name + ": path is not a string";
                return nullptr;
            }
            b.path = c["path"].get<std::string>();
        }
        // A curve without keys is refused as well, so each binding that is kept has at least one
        // key.
        if (!c.contains("keys") || !AnimationCurve::FromJson(c["keys"], b.curve) || b.curve.length() == 0) {
            error = "clip " + clip->name + ": bad keys for " + prop;
            return nullptr;
        }
        lastKey = std::max(lastKey, b.curve.Duration());
        clip->bindings.push_back(std::move(b));
    }
    // By default the clip lasts until the latest key of its curves: ends at 0.5 and 1.2 give 1.2.
    clip->length = lastKey;
    if (auto it = value.find("length"); it != value.end()) {
        if (!it->is_number() || it->get<float>() < 0.0f) {
            error = "clip " + clip->name + ": bad length";
            return nullptr;
        }
        // A given length replaces the derived one. A shorter one cuts off later keys, and 0 pins
        // sampling to the start.
        clip->length = it->get<float>();
    }
    return clip;
}

}  // namespace engine
