// DevHooks: registration points for developer facilities that live elsewhere in the build, so
// that the GM commands can reach them without depending on them.
//
//   DevHooks::SetResourceUpdate([](const std::string& serverUrl) { /* update from that server */ });
//   DevHooks::SetGallery([] { /* open the effects gallery */ });
//   DevHooks::RunResourceUpdate("http://127.0.0.1:8000/");   // logs when nothing is registered
#pragma once

#include <functional>
#include <string>

class DevHooks {
public:
    using ResourceUpdate = std::function<void(const std::string& serverUrl)>;
    using Gallery = std::function<void()>;

    static void SetResourceUpdate(ResourceUpdate hook);
    static void SetGallery(Gallery hook);
    // Each logs "... not available in this build" when nothing is registered; false then.
    static bool RunResourceUpdate(const std::string& serverUrl);
    static bool OpenGallery();
};
