/*
 * Moves behaviours through their callbacks by comparing what the object's state calls for with
 * flags kept on each behaviour. Refresh walks a subtree and fires only the callbacks whose flag is
 * out of step; the update passes skip a behaviour until StartIfDue has run for it. Callbacks may
 * destroy or move objects, so the walks hold Refs and test them again after each call.
 */
#include "engine/core/Lifecycle.h"

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

std::string Where(const char* callback, const Behaviour& b) {
    std::string type(b.TypeName());
    return std::string(callback) + " of " + (type.empty() ? "a behaviour" : type) + " on " +
           (b.gameObject() ? b.gameObject()->Path() : std::string("?"));
}

// An exception ends only this callback. Callers set their flags beforehand, so an Awake that
// throws is not run again.
template <typename Fn>
void Call(const char* name, Behaviour& b, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(Where(name, b), ": ", e.what());
    } catch (...) {
        Log::Exception(Where(name, b), ": unknown exception");
    }
}

// A snapshot, because a callback may add or remove components, which would invalidate iterators
// into the live vector.
std::vector<Ref<Behaviour>> BehavioursOf(const GameObject& obj) {
    std::vector<Ref<Behaviour>> out;
    for (const auto& c : obj.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
    return out;
}

std::vector<Ref<GameObject>> ChildrenOf(const GameObject& obj) {
    std::vector<Ref<GameObject>> out;
    out.reserve(obj.children().size());
    for (const auto& c : obj.children()) out.emplace_back(c.get());
    return out;
}

}  // namespace

bool Lifecycle::InScene(const GameObject& obj) {
    const GameObject* o = &obj;
    while (o->parent_) o = o->parent_;
    return !o->detachedRoot_;
}

bool Lifecycle::Live(const GameObject& obj) {
    return obj.activeInHierarchy() && InScene(obj);
}

void Lifecycle::Refresh(GameObject& obj) {
    Ref<GameObject> self(&obj);
    bool live = Live(obj);
    if (!obj.components().empty()) {
        for (const Ref<Behaviour>& b : BehavioursOf(obj)) {
            // An earlier callback in this loop may have destroyed this behaviour.
            if (!b || b->gameObject() != &obj) continue;
            Refresh(*b, live);
            if (!self) return;
        }
    }
    if (obj.children().empty()) return;
    for (const Ref<GameObject>& child : ChildrenOf(obj)) {
        if (!child || child->parent() != &obj) continue;
        Refresh(*child);
        if (!self) return;
    }
}

void Lifecycle::Refresh(Behaviour& b, bool live) {
    Ref<Behaviour> self(&b);
    if (live && !b.awoken_ && !b.gameObject()->tearingDown_) {
        // Set before the call, so that a Refresh triggered from inside Awake does not run Awake
        // twice.
        b.awoken_ = true;
        if (Runtime* rt = Runtime::Current()) rt->behaviours().Add(b);
        Call("Awake", b, [&] { b.Awake(); });
        if (!self) return;
        // Awake may have changed the object's state: if it deactivated its own object, live
        // becomes false here and OnEnable is skipped.
        live = b.gameObject() && Live(*b.gameObject());
    }
    bool wanted = live && b.enabled_ && b.awoken_;
    if (wanted && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        Call("OnEnable", b, [&] { b.OnEnable(); });
    } else if (!wanted && b.enabledCalled_) {
        b.enabledCalled_ = false;
        Call("OnDisable", b, [&] { b.OnDisable(); });
        if (!self) return;
    }
    // As in Unity, a deactivated object ends the routines of its behaviours.
    if (!live && b.hostsRoutines_) {
        // This depends on live, not on wanted: clearing enabled_ alone leads to OnDisable but
        // leaves the routines running.
        b.hostsRoutines_ = false;
        if (Runtime* rt = Runtime::Current()) rt->routines().StopAll(b);
    }
}

// Each flag is cleared before its callback, so a second call repeats nothing, and a behaviour that
// never woke gets neither callback.
void Lifecycle::RunDestroyCallbacks(Behaviour& b) {
    Ref<Behaviour> self(&b);
    if (b.enabledCalled_) {
        b.enabledCalled_ = false;
        Call("OnDisable", b, [&] { b.OnDisable(); });
        if (!self) return;
    }
    if (b.awoken_) {
        b.awoken_ = false;
        Call("OnDestroy", b, [&] { b.OnDestroy(); });
        if (!self) return;
    }
    if (b.hostsRoutines_) {
        b.hostsRoutines_ = false;
        if (Runtime* rt = Runtime::Current()) rt->routines().StopAll(b);
    }
}

// An object's own behaviours are told before those of its children.
void Lifecycle::RunDestroyCallbacks(GameObject& obj) {
    Ref<GameObject> self(&obj);
    for (const Ref<Behaviour>& b : BehavioursOf(obj)) {
        if (b) RunDestroyCallbacks(*b);
        if (!self) return;
    }
    for (const Ref<GameObject>& child : ChildrenOf(obj)) {
        if (child) RunDestroyCallbacks(*child);
        if (!self) return;
    }
}

// With awoken_ left set, a clone would never get its Awake.
void Lifecycle::ResetForClone(Behaviour& b) {
    b.awoken_ = false;
    b.started_ = false;
    b.enabledCalled_ = false;
    b.hostsRoutines_ = false;
}

void Lifecycle::MarkDestroying(GameObject& obj) {
    obj.destroying_ = true;
    for (const auto& child : obj.children()) MarkDestroying(*child);
}

void Lifecycle::StartIfDue(Behaviour& b) {
    // Disabling does not clear started_, so a behaviour enabled again goes straight back to
    // updates without a second Start.
    if (b.started_ || !b.enabledCalled_) return;
    b.started_ = true;
    Call("Start", b, [&] { b.Start(); });
}

void Lifecycle::Update(Behaviour& b) {
    if (b.started_ && b.enabledCalled_) Call("Update", b, [&] { b.Update(); });
}

void Lifecycle::FixedUpdate(Behaviour& b) {
    if (b.started_ && b.enabledCalled_) Call("FixedUpdate", b, [&] { b.FixedUpdate(); });
}

}  // namespace engine
