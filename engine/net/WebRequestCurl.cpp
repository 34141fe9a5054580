// The HTTP side of WebRequest on the desktop: libcurl's multi interface, polled once per frame.
#include <algorithm>
#include <cstring>

#include <strings.h>

#include <curl/curl.h>

#include "engine/core/WriteFileAtomically.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestDriver.h"

namespace engine {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Never destroyed: requests held by statics may still unregister at exit.
CURLM* Multi() {
    static CURLM* multi = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return curl_multi_init();
    }();
    return multi;
}

}  // namespace

struct WebRequest::Transfer {
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;

    ~Transfer() {
        if (!easy) return;
        curl_multi_remove_handle(Multi(), easy);
        curl_easy_cleanup(easy);
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        std::string_view line(data, size * count);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (StartsWith(line, "HTTP/")) {
            // A new response (after a redirect or a 100 Continue) starts over.
            request->transfer_->statusLine = std::string(line);
            request->contentLength_ = 0;
        } else if (line.size() > 15 && strncasecmp(line.data(), "content-length:", 15) == 0) {
            const std::string value(line.substr(15));
            request->contentLength_ = std::strtoull(value.c_str(), nullptr, 10);
        }
        return size * count;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        const std::size_t n = size * count;
        const std::uint64_t limit = request->Limit();
        // curl then fails with a write error; an announced length past the limit fails at once.
        if (request->contentLength_ > limit || request->received_ + n > limit) return 0;
        if (request->file_) {
            if (!request->file_->Append(std::span(reinterpret_cast<const std::uint8_t*>(data), n),
                                        request->writeError_))
                return 0;
        } else {
            if (request->body_.empty() && request->contentLength_ > 0)
                request->body_.reserve(static_cast<std::size_t>(request->contentLength_));
            request->body_.insert(request->body_.end(), data, data + n);
        }
        request->received_ += n;
        return n;
    }
};

void WebRequest::TransferDelete::operator()(Transfer* transfer) const {
    delete transfer;
}

void WebRequest::StartHttp() {
    auto& driver = WebRequestDriver::Get();
    transfer_.reset(new Transfer);
    CURL* easy = curl_easy_init();
    if (!easy) {
        transfer_.reset();
        Fail("Cannot start a request for " + url_);
        return;
    }
    transfer_->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer_->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // A body that trickles is given up long before the whole time-out.
    if (options_.lowSpeedBytesPerSecond > 0 && options_.lowSpeedSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options_.lowSpeedBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options_.lowSpeedSeconds);
    }
    if (options_.timeoutSeconds > 0.0f) {
        const long ms = std::max(1L, static_cast<long>(options_.timeoutSeconds * 1000.0f));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
    }
    if (curl_multi_add_handle(Multi(), easy) != CURLM_OK) {
        transfer_.reset();
        Fail("Cannot start a request for " + url_);
        return;
    }
    driver.active.push_back(this);
}


void WebRequest::Finish(int code) {
    const auto result = static_cast<CURLcode>(code);
    curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &responseCode_);
    std::string failure;
    if (result != CURLE_OK) {
        failure = transfer_->errorBuffer[0] ? transfer_->errorBuffer : curl_easy_strerror(result);
        if (result == CURLE_WRITE_ERROR && !writeError_.empty())
            failure = writeError_;
        else if (result == CURLE_WRITE_ERROR)
            failure = "Response too large (over " + std::to_string(Limit()) + " bytes): " + url_;
    } else if (responseCode_ >= 400) {
        failure =
            transfer_->statusLine.empty() ? "HTTP " + std::to_string(responseCode_) : transfer_->statusLine;
    } else if (file_ && !file_->Commit(writeError_)) {
        failure = writeError_;
    }
    file_.reset();
    transfer_.reset();
    WebRequestDriver::Remove(WebRequestDriver::Get().active, this);
    done_ = true;
    error_ = std::move(failure);
}

void WebRequest::PollHttp(int waitMilliseconds) {
    if (waitMilliseconds > 0) curl_multi_poll(Multi(), nullptr, 0, waitMilliseconds, nullptr);
    int running = 0;
    curl_multi_perform(Multi(), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        if (request) request->Finish(message->data.result);
    }
}

}  // namespace engine
