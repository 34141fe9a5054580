// WebRequest: a GET of an http(s):// URL, a file:// URL or a plain file path, advanced once per
// frame on the main thread by WebRequest::PollAll() (the frame loop calls it; tests call it in a
// loop). Awaitable in routines: `co_await *request` resumes once IsDone().
//
//   auto request = engine::WebRequest::Get("http://host/android/version.json", 10.0f);
//   co_await *request;
//   if (request->error().empty()) Parse(request->text());
//   else engine::Log::Warning("download failed: ", request->error());
//
// error() is empty on success, else a text that names what happened: "HTTP/1.1 404 Not Found"
// for an HTTP status of 400 or more, curl's message for time-outs, a body that trickles (below
// the low-speed limit, by default 1 KB/s for 30 s), a redirect loop, a body cut short and refused
// connections, "Response too large ..." past the size limit, "Cannot read file ..." for a missing
// file; failure() sorts it (the server never answered, answered with an error status, redirected
// elsewhere...). Redirects are followed only to the same scheme, host and port as the URL asked
// for; one that leads elsewhere ends the request ("Redirect refused ..."). In the browser HTTP goes through its fetch (no low-speed limit there; a cross-origin
// server must send CORS headers). Files are read without curl, at the next PollAll() (in the order asked, about 2 MB a
// poll, the rest at the polls after). Progress is the share of the announced Content-Length
// received (0 while unknown), 1 once done. In memory the body is reserved from Content-Length;
// with Options::saveTo it streams into that file instead
// (engine::AtomicFileWriter: the file appears whole on success, and nothing of it otherwise) and
// bytes() stays empty. Destroying a request in flight cancels it.
//
//   auto fetch = engine::WebRequest::Get(url, {.timeoutSeconds = 120, .saveTo = path, .maxBytes = size});
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AtomicFileWriter;

class WebRequest {
public:
    enum class Failure {
        None,
        Unreachable,      // no answer: refused, no route, name not found, a time-out before any
        TimedOut,         // the time-out or the low-speed limit after the server answered
        HttpStatus,       // an answer with status 400 or more
        TooLarge,         // a body past Options::maxBytes (or the engine's limit)
        RedirectRefused,  // a redirect to another scheme, host or port
        RedirectLoop,     // too many redirects
        CutShort,         // the answer ended before its announced length
        WriteFailed,      // the file of Options::saveTo could not be written
        FileUnreadable,   // a file:// URL or a path that cannot be read
        Aborted,
        Other,
    };

    struct Options {
        // 0 waits as long as the server keeps the connection (and the low-speed limit allows).
        float timeoutSeconds = 0.0f;
        // Empty: the body is kept in memory.
        std::string saveTo;
        // 0: the engine's own limit (1 GiB).
        std::uint64_t maxBytes = 0;
        long lowSpeedBytesPerSecond = 1024;
        long lowSpeedSeconds = 30;
    };

    static std::unique_ptr<WebRequest> Get(std::string url, float timeoutSeconds = 0.0f);
    static std::unique_ptr<WebRequest> Get(std::string url, Options options);
    // Advances every request. With `waitMilliseconds` > 0 it first waits that long at most for
    // network activity (tools and tests; the frame loop passes 0).
    static void PollAll(int waitMilliseconds = 0);
    // Requests not yet done.
    static int InFlight();
    // Reads a file:// URL or a plain path whole, as a request for it would, at once and on any
    // thread (a worker that copies files); false with the request's error text when it cannot.
    [[nodiscard]] static bool ReadLocalFile(const std::string& url, std::vector<std::uint8_t>& bytes, std::string& error,
                              std::uint64_t maxBytes = 0);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const { return done_; }
    bool isDone() const { return done_; }
    float progress() const;
    // The HTTP status (200, 404...); 200 for a file that was read, 0 when nothing answered.
    long responseCode() const { return responseCode_; }
    const std::string& error() const { return error_; }
    Failure failure() const { return failure_; }
    const std::string& url() const { return url_; }
    const std::vector<std::uint8_t>& bytes() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // Moves the body out (to hand a downloaded bundle to AssetBundle::LoadFromMemory without a copy).
    std::vector<std::uint8_t> TakeBytes() { return std::move(body_); }
    std::uint64_t downloadedBytes() const { return received_; }
    // The failure was the file of Options::saveTo that could not be written (error() says why).
    bool saveFailed() const { return !writeError_.empty(); }

    // Stops the transfer; the request is done with the error "Request aborted".
    void Abort();

private:
    struct Transfer;
    // Defined beside Transfer, so that this file's users need not know it.
    struct TransferDelete {
        void operator()(Transfer* transfer) const;
    };
    friend struct WebRequestDriver;
    WebRequest(std::string url, Options options);
    void Start();
    std::uint64_t Limit() const;
    void ReadFile();
    // The HTTP side: WebRequestCurl.cpp on the desktop, WebRequestFetch.cpp in the browser.
    void StartHttp();
    static void PollHttp(int waitMilliseconds);
    void Finish(int code);
    void Fail(std::string error, Failure failure = Failure::Other);
    // Ends an HTTP transfer: off the driver's list, then done as Fail says (an empty error: success).
    void EndTransfer(std::string error, Failure failure);

    std::string url_;
    Options options_;
    std::unique_ptr<AtomicFileWriter> file_;  // set while a body streams into options_.saveTo
    std::string writeError_;
    bool done_ = false;
    long responseCode_ = 0;
    std::string error_;
    Failure failure_ = Failure::None;
    std::string refusedRedirect_;  // where a refused redirect led
    std::vector<std::uint8_t> body_;
    std::uint64_t received_ = 0;
    std::uint64_t contentLength_ = 0;
    std::unique_ptr<Transfer, TransferDelete> transfer_;  // the HTTP side, while in flight
};

}  // namespace engine
