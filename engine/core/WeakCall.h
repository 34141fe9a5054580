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
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// Whether the method takes the bound arguments followed by the caller's.
template <typename Method, typename T, typename BoundTuple, typename... Args>
struct TakesCallerArgs;
template <typename Method, typename T, typename... Bound, typename... Args>
struct TakesCallerArgs<Method, T, std::tuple<Bound...>, Args...>
    : std::is_invocable<Method, T*, const Bound&..., Args...> {};
}  // namespace detail

template <typename T, typename Method, typename... Bound>
auto WeakCall(T* target, Method method, Bound... bound) {
    static_assert(std::is_member_function_pointer_v<Method>, "WeakCall binds a member function");
    // The bound arguments are kept in a tuple: clang mishandles packs of init-captures here.
    return [target = Ref<T>(target), method,
            bound = std::tuple<Bound...>(std::move(bound)...)](auto&&... args) -> void {
        T* self = target.Get();
        if (!self) return;
        if constexpr (detail::TakesCallerArgs<Method, T, std::tuple<Bound...>, decltype(args)...>::value)
            std::apply(
                [&](const auto&... b) {
                    std::invoke(method, self, b..., std::forward<decltype(args)>(args)...);
                },
                bound);
        else
            std::apply([&](const auto&... b) { std::invoke(method, self, b...); }, bound);
    };
}

}  // namespace engine
