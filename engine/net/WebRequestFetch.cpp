// The HTTP side of WebRequest in the browser: the browser's own fetch (emscripten's fetch API),
// whose callbacks run on the main thread between frames; PollAll finishes what they ended.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/core/WriteFileAtomically.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestDriver.h"

namespace engine {

struct WebRequest::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    bool ended = false;
    bool tooLarge = false;

    ~Transfer() {
        // Closing a fetch in flight aborts it; its callbacks are not called after.
        if (fetch) emscripten_fetch_close(fetch);
    }

    static WebRequest* Owner(emscripten_fetch_t* fetch) { return static_cast<WebRequest*>(fetch->userData); }

    static void OnEnd(emscripten_fetch_t* fetch) {
        if (WebRequest* request = Owner(fetch); request && request->transfer_) request->transfer_->ended = true;
    }

    static void OnProgress(emscripten_fetch_t* fetch) {
        WebRequest* request = Owner(fetch);
        if (!request || !request->transfer_) return;
        request->contentLength_ = fetch->totalBytes;
        request->received_ = fetch->dataOffset + fetch->numBytes;
        // An announced length past the limit ends it at once instead of filling memory.
        if (fetch->totalBytes > request->Limit() || request->received_ > request->Limit()) {
            request->transfer_->tooLarge = true;
            request->transfer_->ended = true;
        }
    }
};

void WebRequest::TransferDelete::operator()(Transfer* transfer) const {
    delete transfer;
}

void WebRequest::StartHttp() {
    transfer_.reset(new Transfer);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = this;
    attr.onsuccess = &Transfer::OnEnd;
    attr.onerror = &Transfer::OnEnd;
    attr.onprogress = &Transfer::OnProgress;
    if (options_.timeoutSeconds > 0.0f)
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0f, options_.timeoutSeconds * 1000.0f));
    transfer_->fetch = emscripten_fetch(&attr, url_.c_str());
    if (!transfer_->fetch) {
        transfer_.reset();
        Fail("Cannot start a request for " + url_);
        return;
    }
    WebRequestDriver::Get().active.push_back(this);
}

// `code` is unused here: what happened is read from the fetch itself.
void WebRequest::Finish(int code) {
    (void)code;
    emscripten_fetch_t* fetch = transfer_->fetch;
    responseCode_ = fetch->status;
    std::string failure;
    Failure kind = Failure::None;
    if (transfer_->tooLarge) {
        kind = Failure::TooLarge;
        failure = "Response too large (over " + std::to_string(Limit()) + " bytes): " + url_;
    } else if (fetch->status == 0) {
        // The browser tells no more than this: refused, unreachable, timed out or not allowed (CORS).
        kind = Failure::Unreachable;
        failure = "Cannot reach " + url_ + " (network error or time-out)";
    } else if (fetch->status >= 400) {
        kind = Failure::HttpStatus;
        failure = "HTTP " + std::to_string(fetch->status) + (fetch->statusText[0] ? " " : "") + fetch->statusText;
    } else {
        const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
        const auto size = static_cast<std::size_t>(fetch->numBytes);
        received_ = contentLength_ = size;
        if (size > Limit()) {
            kind = Failure::TooLarge;
            failure = "Response too large (over " + std::to_string(Limit()) + " bytes): " + url_;
        } else if (file_) {
            if (!file_->Append(std::span(data, size), writeError_) || !file_->Commit(writeError_)) {
                kind = Failure::WriteFailed;
                failure = writeError_;
            }
        } else {
            body_.assign(data, data + size);
        }
    }
    EndTransfer(std::move(failure), kind);
}

void WebRequest::PollHttp(int waitMilliseconds) {
    (void)waitMilliseconds;  // nothing can wait on the browser's main thread
    std::vector<WebRequest*> ended;
    for (WebRequest* request : WebRequestDriver::Get().active)
        if (request->transfer_ && request->transfer_->ended) ended.push_back(request);
    for (WebRequest* request : ended) request->Finish(0);
}

}  // namespace engine
