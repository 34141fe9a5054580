#include "engine/assets/AssetBundleRequest.h"

#include <fstream>
#include <vector>

#include "engine/assets/BundleContents.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Worker.h"

namespace engine {

namespace {
constexpr std::size_t kChunk = 1 << 20;

struct PendingBundleLoads {
    std::vector<std::weak_ptr<AssetBundleRequest>> requests;
};
}  // namespace

AssetBundleRequest::AssetBundleRequest(std::string path, AssetBundle::BytesCheck accept)
    : path_(std::move(path)), accept_(std::move(accept)) {
    worker_ = StartWorker([this] { Work(); });
}

AssetBundleRequest::~AssetBundleRequest() {
    if (worker_.joinable()) worker_.join();
}

void AssetBundleRequest::Work() {
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("Bundle '", path_, "': cannot open the file");
    } else {
        const std::streamoff size = in.tellg();
        in.seekg(0);
        std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
        std::size_t got = 0;
        while (got < bytes.size() && in) {
            const std::size_t n = std::min(kChunk, bytes.size() - got);
            in.read(reinterpret_cast<char*>(bytes.data() + got), static_cast<std::streamsize>(n));
            got += static_cast<std::size_t>(in.gcount());
            readShare_ = static_cast<float>(got) / static_cast<float>(bytes.size());
        }
        if (got != bytes.size()) {
            Log::Error("Bundle '", path_, "': read error");
        } else if (accept_ && !accept_(bytes)) {
            refused_.store(true, std::memory_order_release);
        } else {
            contents_ = AssetBundle::Open(std::move(bytes), path_);
        }
    }
    workDone_.store(true, std::memory_order_release);
}

std::shared_ptr<AssetBundleRequest> AssetBundleRequest::Start(const std::string& path,
                                                              AssetBundle::BytesCheck accept) {
    std::shared_ptr<AssetBundleRequest> request(new AssetBundleRequest(path, std::move(accept)));
    RuntimeState<PendingBundleLoads>().requests.push_back(request);
    return request;
}

bool AssetBundleRequest::Settle() {
    if (finished_) return true;
    if (!workDone_.load(std::memory_order_acquire)) return false;
    if (worker_.joinable()) worker_.join();
    bundle_ = AssetBundle::Register(std::move(contents_));
    finished_ = true;
    return true;
}

void AssetBundleRequest::PollAll() {
    auto& requests = RuntimeState<PendingBundleLoads>().requests;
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
