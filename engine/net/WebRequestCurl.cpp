// The HTTP side of WebRequest on the desktop: libcurl's multi interface, polled once per frame.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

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

// Scheme, host and port of an absolute URL, lower case, the port filled in from the scheme; empty
// when it does not parse.
std::string OriginOf(const char* url) {
    // Serves only to compare servers, so path, query and user name are dropped. Scheme HTTPS, host
    // Files and no port end as https, files and 443, equal to a URL that spells the port out.
    CURLU* parsed = curl_url();
    if (!parsed) return {};
    std::string origin;
    if (curl_url_set(parsed, CURLUPART_URL, url, CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            origin = std::string(scheme) + "://" + host;
        if (!origin.empty() && curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin += std::string(":") + port;
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    std::transform(origin.begin(), origin.end(), origin.begin(), [](unsigned char c) { return std::tolower(c); });
    return origin;
}

// `location` (absolute or relative) resolved against `base`; empty when it does not parse.
std::string Resolve(const char* base, const std::string& location) {
    // Setting a second URL on a handle that already holds one resolves it against the first: from
    // a base path /a/b, the location c gives /a/c and /d gives /d.
    CURLU* parsed = curl_url();
    if (!parsed) return {};
    std::string resolved;
    char* text = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, base, 0) == CURLUE_OK &&
        curl_url_set(parsed, CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_URL, &text, 0) == CURLUE_OK)
        resolved = text;
    curl_free(text);
    curl_url_cleanup(parsed);
    return resolved;
}

// "HTTP/1.1 302 Found" and the like: the statuses curl follows.
bool IsRedirectStatus(std::string_view statusLine) {
    const auto space = statusLine.find(' ');
    // Room is needed for the space and three digits. In "HTTP/2 302" the space is at 6 and the
    // size is 10, so it just passes, and the code is read from 7 to 9.
    if (space == std::string_view::npos || statusLine.size() < space + 4) return false;
    const std::string_view code = statusLine.substr(space + 1, 3);
    return code == "301" || code == "302" || code == "303" || code == "307" || code == "308";
}

}  // namespace

// What one request holds at curl. The callbacks receive the WebRequest and reach this through
// transfer_, so transfer_ must be set before curl runs.
struct WebRequest::Transfer {
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;

    ~Transfer() {
        if (!easy) return;
        // The handle must leave the multi before it is cleaned up; this also stops a transfer that
        // is still under way.
        curl_multi_remove_handle(Multi(), easy);
        curl_easy_cleanup(easy);
    }

    // Called once per header line, for each response in a redirect chain. The line is not
    // null-terminated. Returning anything but the full size aborts the transfer with
    // CURLE_WRITE_ERROR.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        std::string_view line(data, size * count);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (StartsWith(line, "HTTP/")) {
            // A new response (after a redirect or a 100 Continue) starts over.
            request->transfer_->statusLine = std::string(line);
            // Otherwise the length of a redirect's page would still stand when the final response
            // announces none, and OnBody would test the wrong number against the limit.
            request->contentLength_ = 0;
        } else if (line.size() > 9 && strncasecmp(line.data(), "location:", 9) == 0 &&
                   IsRedirectStatus(request->transfer_->statusLine)) {
            // A redirect is followed only where the request was sent: a server must not send
            // the game's requests to another one (or to a file).
            std::string_view value = line.substr(9);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            char* current = nullptr;
            // A relative location counts from the hop that sent it, but the origin is compared
            // with url_, where the request started, so a chain cannot drift away step by step.
            curl_easy_getinfo(request->transfer_->easy, CURLINFO_EFFECTIVE_URL, &current);
            const std::string target = Resolve(current ? current : request->url_.c_str(), std::string(value));
            const std::string origin = OriginOf(request->url_.c_str());
            // Scheme and port count too: with default ports, a step from http to https on the same
            // host is 80 against 443 and is refused.
            if (target.empty() || origin.empty() || OriginOf(target.c_str()) != origin) {
                request->refusedRedirect_ = target.empty() ? std::string(value) : target;
                return 0;
            }
        } else if (line.size() > 15 && strncasecmp(line.data(), "content-length:", 15) == 0) {
            const std::string value(line.substr(15));
            request->contentLength_ = std::strtoull(value.c_str(), nullptr, 10);
        }
        return size * count;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        const std::size_t n = size * count;
        // Checked before storing, so nothing past the limit is kept: with a limit of 1000 and 900
        // received, a chunk of 200 is refused whole.
        const std::uint64_t limit = request->Limit();
        // curl then fails with a write error; an announced length past the limit fails at once.
        if (request->contentLength_ > limit || request->received_ + n > limit) return 0;
        if (request->file_) {
            if (!request->file_->Append(std::span(reinterpret_cast<const std::uint8_t*>(data), n),
                                        request->writeError_))
                return 0;
        } else {
            // Reserved on the first chunk only; the check above has already held the announced
            // length to the limit, which bounds this allocation.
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

// Prepares the easy handle and attaches it to the multi; the transfer itself advances in PollHttp.
// On failure the Transfer is dropped before Fail, and the request is not listed as active.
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
    // PollHttp gets the request back from this pointer, and the callbacks below use the same one,
    // so the request must stay at its address while the transfer lives.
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
        // At least 1, because curl reads 0 as "use the default", which for the whole transfer is
        // no limit: 0.0004 seconds becomes 0.4 and truncates to 0.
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


// Turns curl's result into a Failure and its text. The order matters: transport errors first, then
// the HTTP status, and only a response that passes both commits the file.
void WebRequest::Finish(int code) {
    const auto result = static_cast<CURLcode>(code);
    curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &responseCode_);
    std::string failure;
    Failure kind = Failure::None;
    if (result != CURLE_OK) {
        failure = transfer_->errorBuffer[0] ? transfer_->errorBuffer : curl_easy_strerror(result);
        switch (result) {
            case CURLE_COULDNT_CONNECT:
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                kind = Failure::Unreachable;
                break;
            case CURLE_OPERATION_TIMEDOUT:
                // A response code above 0 means a server did answer and the time ran out later; 0
                // means no response arrived.
                kind = responseCode_ > 0 ? Failure::TimedOut : Failure::Unreachable;
                break;
            case CURLE_TOO_MANY_REDIRECTS:
                kind = Failure::RedirectLoop;
                break;
            case CURLE_PARTIAL_FILE:
            case CURLE_RECV_ERROR:
            case CURLE_GOT_NOTHING:
                kind = Failure::CutShort;
                break;
            case CURLE_UNSUPPORTED_PROTOCOL:
                kind = Failure::RedirectRefused;
                break;
            case CURLE_WRITE_ERROR:
                // OnHeader and OnBody both abort with a write error, and the fields they filled
                // tell which case it was. With both empty, the size limit stopped it.
                if (!refusedRedirect_.empty()) {
                    kind = Failure::RedirectRefused;
                    failure = "Redirect refused (it leads to another server): " + url_ + " -> " + refusedRedirect_;
                } else if (!writeError_.empty()) {
                    kind = Failure::WriteFailed;
                    failure = writeError_;
                } else {
                    kind = Failure::TooLarge;
                    failure = "Response too large (over " + std::to_string(Limit()) + " bytes): " + url_;
                }
                break;
            default:
                kind = Failure::Other;
                break;
        }
    } else if (responseCode_ >= 400) {
        // curl counts an error status as a successful transfer unless told otherwise. The error
        // page may already have been appended to file_, but it is not committed.
        kind = Failure::HttpStatus;
        failure =
            transfer_->statusLine.empty() ? "HTTP " + std::to_string(responseCode_) : transfer_->statusLine;
    } else if (file_ && !file_->Commit(writeError_)) {
        kind = Failure::WriteFailed;
        failure = writeError_;
    }
    EndTransfer(std::move(failure), kind);
}

void WebRequest::PollHttp(int waitMilliseconds) {
    if (waitMilliseconds > 0) curl_multi_poll(Multi(), nullptr, 0, waitMilliseconds, nullptr);
    int running = 0;
    // The callbacks run inside this call. Finished transfers are collected after it, so Finish
    // does not run while curl is still calling into a Transfer.
    curl_multi_perform(Multi(), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // The result is copied out as the argument before Finish runs. The message does not
        // survive the removal of its handle from the multi, so nothing may read it afterwards.
        if (request) request->Finish(message->data.result);
    }
}

}  // namespace engine
