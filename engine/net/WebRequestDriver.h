// The requests in flight, shared by WebRequest and its HTTP side (curl on the desktop, the
// browser's fetch on the web): files waiting for the next poll, transfers under way.
#pragma once

#include <vector>

namespace engine {

class WebRequest;

struct WebRequestDriver {
    std::vector<WebRequest*> pendingFiles;
    std::vector<WebRequest*> active;

    static WebRequestDriver& Get();
    static void Remove(std::vector<WebRequest*>& list, WebRequest* request);
};

}  // namespace engine
