// WeakCall: a callable bound to a method of an object that does nothing once the object is
// gone, for callbacks that can outlive their owner (tween completions, listeners on other
// objects' buttons, request results).
//
//   engine::Tween::Scale(obj, 1.2f, 0.2f).OnComplete(engine::WeakCall(this, &UIDuck::OnGrown));
//   button->onClick.AddListener(engine::WeakCall(this, &UIList::OnPick, row));  // row bound first
//
// Bound arguments come first, then the caller's; trailing caller arguments that the method does
// not take are dropped (a completion that passes a position to a method that takes none).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

template <typename T, typename Method, typename... Bound>
auto WeakCall(T* target, Method method, Bound... bound) {
    static_assert(std::is_member_function_pointer_v<Method>, "WeakCall binds a member function");
    return [target = Ref<T>(target), method, ... bound = std::move(bound)](auto&&... args) {
        T* self = target.Get();
        if (!self) return;
        if constexpr (std::is_invocable_v<Method, T*, const Bound&..., decltype(args)...>)
            std::invoke(method, self, bound..., std::forward<decltype(args)>(args)...);
        else
            std::invoke(method, self, bound...);
    };
}

}  // namespace engine
