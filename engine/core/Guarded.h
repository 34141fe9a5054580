// Guarded: runs a callback of game code so that an exception it throws is logged and the frame
// goes on.
#pragma once

#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

template <typename Fn>
bool Guarded(std::string_view what, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(what, ": ", e.what());
    } catch (...) {
        Log::Exception(what, ": unknown exception");
    }
    return false;
}

}  // namespace engine
