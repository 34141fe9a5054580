// Template parts of EventSystem.h.
#pragma once

#include <vector>

namespace engine {

namespace detail {
inline bool HandlerLive(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}
}  // namespace detail

template <typename H>
GameObject* FindEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && detail::HandlerLive(c.get())) return o;
    return nullptr;
}

template <typename H, typename Fn>
bool ExecuteEvent(GameObject* obj, Fn&& fn) {
    if (!obj) return false;
    // Handlers may add or destroy components: call through weak handles taken up front.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : obj->components())
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    bool any = false;
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !detail::HandlerLive(c)) continue;
        fn(*dynamic_cast<H*>(c));
        any = true;
    }
    return any;
}

}  // namespace engine
