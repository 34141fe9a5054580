/*
 * Loads a bundle file in slices on a worker thread and hands the result over on the main thread.
 * Start() submits the job and lists the request weakly in per-runtime state, Work() opens, reads
 * and checks the file, and PollAll() settles the finished requests, which registers their bundles.
 * What Work() leaves in contents_ may be read only once the job reports finished, and bundle()
 * stays null until the request is settled.
 */
#include "engine/assets/AssetBundleRequest.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/assets/BundleContents.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {

namespace {
constexpr std::size_t kChunk = 1 << 20;

struct PendingBundleLoads {
    std::vector<std::weak_ptr<AssetBundleRequest>> requests;
};
}  // namespace

AssetBundleRequest::AssetBundleRequest(std::string path, AssetBundle::BytesCheck accept)
    : path_(std::move(path)), accept_(std::move(accept)) {
    // Submitted from the body, when every member is initialised, since a worker may enter Work()
    // before the constructor returns.
    job_ = WorkerPool::Current().Submit([this](std::string& error) { return Work(error); });
}

AssetBundleRequest::~AssetBundleRequest() {
    // The job holds a raw `this`, so its last slice must be over before the members go.
    job_->Cancel();
    job_->Wait();
}

Slice AssetBundleRequest::Work(std::string& error) {
    if (!opened_) {
        opened_ = true;
        // A pipe would block the worker for good and a link lead elsewhere: only a regular file is read.
        std::error_code status;
        const bool regular = std::filesystem::is_regular_file(std::filesystem::symlink_status(path_, status));
        // file_size() returns the largest uintmax_t on failure, so a size that cannot be read is
        // refused here too.
        if (!regular || std::filesystem::file_size(path_, status) > AssetBundle::kMaxFileBytes) {
            error = regular ? "larger than any bundle" : "not a regular file";
            Log::Error("Bundle '", path_, "': ", error);
            return Slice::Failed;
        }
        in_.open(path_, std::ios::binary | std::ios::ate);
        if (!in_) {
            error = "cannot open the file";
            Log::Error("Bundle '", path_, "': ", error);
            return Slice::Failed;
        }
        const std::streamoff size = in_.tellg();
        in_.seekg(0);
        bytes_.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        return Slice::Again;
    }
    // A 2.5 MiB file takes four slices: one opens it, two read 1 MiB each, and the fourth reads
    // the last 512 KiB and goes on to the checks. An empty file skips this block and its division
    // by the size.
    if (got_ < bytes_.size() && in_) {
        const std::size_t n = std::min(kChunk, bytes_.size() - got_);
        in_.read(reinterpret_cast<char*>(bytes_.data() + got_), static_cast<std::streamsize>(n));
        got_ += static_cast<std::size_t>(in_.gcount());
        readShare_ = static_cast<float>(got_) / static_cast<float>(bytes_.size());
        if (got_ < bytes_.size() && in_) return Slice::Again;
    }
    in_.close();
    if (got_ != bytes_.size()) {
        error = "read error";
        Log::Error("Bundle '", path_, "': ", error);
        return Slice::Failed;
    }
    // The check has to come before Open(), which takes the bytes away.
    if (accept_ && !accept_(bytes_)) {
        refused_.store(true, std::memory_order_release);
        error = "refused by its check";
        return Slice::Failed;
    }
    contents_ = AssetBundle::Open(std::move(bytes_), path_);
    bytes_ = {};
    if (!contents_) {
        error = "not a bundle";
        return Slice::Failed;
    }
    return Slice::Done;
}

std::shared_ptr<AssetBundleRequest> AssetBundleRequest::Start(const std::string& path,
                                                              AssetBundle::BytesCheck accept) {
    std::shared_ptr<AssetBundleRequest> request(new AssetBundleRequest(path, std::move(accept)));
    RuntimeState<PendingBundleLoads>().requests.push_back(request);
    return request;
}

bool AssetBundleRequest::Settle() {
    if (finished_) return true;
    if (!job_->finished()) return false;
    // Register() gives null when a bundle of that name is already loaded, so bundle() can be null
    // although the job succeeded.
    if (contents_) bundle_ = AssetBundle::Register(std::move(contents_));
    finished_ = true;
    return true;
}

void AssetBundleRequest::PollAll() {
    auto& requests = RuntimeState<PendingBundleLoads>().requests;
    // Strong references keep each request alive while it settles, and the list is rebuilt in the
    // order of starting, without the expired entries.
    std::vector<std::shared_ptr<AssetBundleRequest>> live;
    for (const auto& weak : requests)
        if (auto request = weak.lock()) live.push_back(std::move(request));
    requests.clear();
    for (const auto& request : live)
        if (!request->Settle()) requests.push_back(request);
}

float AssetBundleRequest::progress() const {
    if (finished_) return 1.0f;
    // The last tenth is the archive check after the read.
    return 0.9f * readShare_.load();
}

std::shared_ptr<AssetBundle> AssetBundleRequest::bundle() const {
    return finished_ ? bundle_ : nullptr;
}

}  // namespace engine
