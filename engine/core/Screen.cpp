/*
 * Reads the size from the current runtime's snapshot, or from a default-constructed one when no
 * runtime exists.
 */
#include "engine/core/Screen.h"

#include "engine/core/Runtime.h"

namespace engine {

int Screen::width() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->snapshot().screenWidth : InputSnapshot{}.screenWidth;
}

int Screen::height() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->snapshot().screenHeight : InputSnapshot{}.screenHeight;
}

}  // namespace engine
