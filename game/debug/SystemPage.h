// SystemPage: fills the debug console's system page with the device facts, at once.
//
//   SystemPage page(systemPageObject);   // identifier, device name, "<n> MB"
#pragma once

#include <string>

namespace engine {
class GameObject;
}

class SystemPage {
public:
    explicit SystemPage(engine::GameObject* page);

    // "<megabytes> MB", the whole number of megabytes.
    static std::string MemoryText(int megabytes);
};
