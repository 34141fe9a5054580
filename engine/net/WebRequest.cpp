/*
 * Carries a request from Get to done, with the HTTP transfer itself left to StartHttp and
 * PollHttp. Start sorts by URL: http(s) goes to StartHttp at once, and everything else waits in
 * the driver's pendingFiles until PollAll reads it. The driver is shared by all requests and holds
 * plain pointers to them, so a request must leave its lists before it dies. A request ends through
 * ReadFile, Fail or EndTransfer, which set done_ along with the result the caller reads.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"
#include "engine/net/WebRequestDriver.h"

namespace engine {

namespace {

// Far above any file the game fetches; a body past it is refused instead of eating memory.
constexpr std::uint64_t kMaxBody = 1ull << 30;
// What PollAll reads of files at the most before it leaves the rest to the next poll.
constexpr std::uint64_t kFileBytesPerPoll = 2ull << 20;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool IsHttp(std::string_view url) {
    std::string scheme(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return StartsWith(scheme, "http://") || StartsWith(scheme, "https://");
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits are checked before std::stoi, which throws on text that is no number. "%20"
        // becomes a space, while an incomplete or malformed escape such as "100%" or "%zz" is kept
        // as it stands.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// "file:///a/b", "file://localhost/a/b" -> "/a/b"; anything else that is not http(s) is a path.
std::string FilePathOf(std::string_view url) {
    // A plain path is not decoded, so a file really named "a%20b" can be opened by its path.
    if (!StartsWith(url, "file://")) return std::string(url);
    std::string_view rest = url.substr(7);
    // Removes the 9 letters of "localhost" and keeps the slash that begins the path.
    if (StartsWith(rest, "localhost/")) rest.remove_prefix(9);
    return PercentDecode(rest);
}

}  // namespace

WebRequestDriver& WebRequestDriver::Get() {
    // Never destroyed: requests held by statics may still unregister at exit.
    static WebRequestDriver* driver = new WebRequestDriver;
    return *driver;
}

// The order of the others is kept, which pendingFiles needs as a queue. A request that is not in
// the list changes nothing.
void WebRequestDriver::Remove(std::vector<WebRequest*>& list, WebRequest* request) {
    list.erase(std::remove(list.begin(), list.end(), request), list.end());
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, float timeoutSeconds) {
    Options options;
    options.timeoutSeconds = timeoutSeconds;
    return Get(std::move(url), std::move(options));
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<WebRequest> request(new WebRequest(std::move(url), std::move(options)));
    request->Start();
    return request;
}

WebRequest::WebRequest(std::string url, Options options)
    : url_(std::move(url)), options_(std::move(options)) {}

std::uint64_t WebRequest::Limit() const {
    // Options can lower the engine's limit but not raise it: a maxBytes of 5 GiB still gives 1
    // GiB.
    return options_.maxBytes > 0 ? std::min(options_.maxBytes, kMaxBody) : kMaxBody;
}

// Leaves both lists, since PollAll would otherwise follow a pointer to a destroyed request. The
// members go after this body, so a streaming file_ then removes its temporary.
WebRequest::~WebRequest() {
    auto& driver = WebRequestDriver::Get();
    WebRequestDriver::Remove(driver.pendingFiles, this);
    WebRequestDriver::Remove(driver.active, this);
}

void WebRequest::Start() {
    auto& driver = WebRequestDriver::Get();
    if (!IsHttp(url_)) {
        driver.pendingFiles.push_back(this);
        return;
    }
    if (!options_.saveTo.empty()) {
        // Opened before the transfer starts, so a file that cannot be created fails the request
        // without any network traffic. Get then returns a request that is already done.
        file_ = std::make_unique<AtomicFileWriter>(options_.saveTo);
        if (!file_->Open(writeError_)) {
            // Fail receives a copy, so writeError_ stays set and saveFailed() can tell this case
            // from the others.
            Fail(writeError_, Failure::WriteFailed);
            return;
        }
    }
    StartHttp();
}

// Works only on its arguments and the file, with no use of the driver, which is what lets other
// threads call it. On failure bytes is left empty.
bool WebRequest::ReadLocalFile(const std::string& url, std::vector<std::uint8_t>& bytes, std::string& error,
                               std::uint64_t maxBytes) {
    const std::uint64_t limit = maxBytes > 0 ? std::min(maxBytes, kMaxBody) : kMaxBody;
    const std::string path = FilePathOf(url);
    bytes.clear();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opened at its end, the stream's position is the file's size. A failed open or tellg gives
    // -1, and both end in the same error.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        error = "Cannot read file " + path;
        return false;
    }
    // Checked before the resize, so a file over the limit costs no memory.
    if (static_cast<std::uint64_t>(size) > limit) {
        error = "Response too large (over " + std::to_string(limit) + " bytes): " + url;
        return false;
    }
    in.seekg(0);
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A file that shrank after its size was taken gives fewer bytes; it is refused rather than
    // returned in part.
    if (in.gcount() != size) {
        bytes.clear();
        error = "Cannot read file " + path + " (read error)";
        return false;
    }
    return true;
}

void WebRequest::ReadFile() {
    std::string error;
    if (!ReadLocalFile(url_, body_, error, Limit())) {
        // The kind of failure is read from the start of the text, so this must change together
        // with the message in ReadLocalFile.
        const bool tooLarge = StartsWith(error, "Response too large");
        Fail(std::move(error), tooLarge ? Failure::TooLarge : Failure::FileUnreadable);
        return;
    }
    received_ = contentLength_ = body_.size();
    if (!options_.saveTo.empty()) {
        const bool saved = WriteFileAtomically(options_.saveTo, body_, writeError_);
        // The body is emptied whether or not the save worked, so bytes() holds nothing once saveTo
        // is set.
        body_ = {};
        if (!saved) {
            Fail(writeError_, Failure::WriteFailed);
            return;
        }
    }
    responseCode_ = 200;
    done_ = true;
}

// Dropping file_ removes an unfinished temporary through the writer's destructor. A writer that
// was already committed has none left, so the same path serves a success passed in with an empty
// error.
void WebRequest::Fail(std::string error, Failure failure) {
    file_.reset();
    done_ = true;
    error_ = std::move(error);
    failure_ = failure;
}

void WebRequest::EndTransfer(std::string error, Failure failure) {
    transfer_.reset();
    WebRequestDriver::Remove(WebRequestDriver::Get().active, this);
    Fail(std::move(error), failure);
}

void WebRequest::Abort() {
    // A finished request keeps its result and its error. One still running may be in either list,
    // so it is taken off pendingFiles here and off active in EndTransfer.
    if (done_) return;
    WebRequestDriver::Remove(WebRequestDriver::Get().pendingFiles, this);
    EndTransfer("Request aborted", Failure::Aborted);
}

float WebRequest::progress() const {
    if (done_) return 1.0f;
    if (contentLength_ == 0) return 0.0f;
    // 50 of 200 bytes give 0.25. The cap keeps 1 for requests that are done, even when all the
    // announced bytes, or more, have arrived.
    return std::min(0.999f,
                    static_cast<float>(static_cast<double>(received_) / static_cast<double>(contentLength_)));
}

int WebRequest::InFlight() {
    const auto& driver = WebRequestDriver::Get();
    return static_cast<int>(driver.pendingFiles.size() + driver.active.size());
}

void WebRequest::PollAll(int waitMilliseconds) {
    auto& driver = WebRequestDriver::Get();
    // Files are read in the order asked, a few megabytes a poll at the most (always one), so that
    // many files asked at once, like the first run's copy, spread over frames instead of one long one.
    std::uint64_t read = 0;
    // The total is checked before a file is read, never during it. With three files of 1.5 MiB
    // waiting, two are read (3 MiB) and the third stays for the next poll; a single file of 50 MiB
    // is read whole in one poll.
    while (!driver.pendingFiles.empty() && read < kFileBytesPerPoll) {
        WebRequest* request = driver.pendingFiles.front();
        // Taken off the queue before it is read, so InFlight no longer counts it once it is done.
        driver.pendingFiles.erase(driver.pendingFiles.begin());
        request->ReadFile();
        // An empty or unreadable file has received_ at 0 and counts as one byte, so it still uses
        // up a little of the poll's share.
        read += std::max<std::uint64_t>(request->received_, 1);
    }
    // The wait applies to HTTP only; with no transfer active, PollAll returns as soon as the files
    // are read.
    if (!driver.active.empty()) PollHttp(waitMilliseconds);
}

}  // namespace engine
