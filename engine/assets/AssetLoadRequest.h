// AssetLoadRequest: one asset of a loaded bundle being made ready in the background, so that a
// large picture is decoded while frames go on. The file is read from the bundle at once (a
// copy: pictures are stored in bundles without compression); a picture is decoded by a job of the
// WorkerPool; any other asset is loaded when the request is made.
//
//   auto request = bundle->LoadAssetAsync("bg_main", engine::AssetType::Sprite);
//   while (!request->IsDone()) co_await engine::NextFrame{};
//   auto sprite = bundle->Load<engine::Sprite>("bg_main");   // from the bundle's cache now
//
// IsDone() and Wait() (main thread) hand the decoded picture to the bundle's cache the first time
// they see the work finished (unless the bundle has it by then); a bundle unloaded meanwhile gets
// nothing. Destroying the request cancels the job, waiting for a decode in hand.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/WorkerPool.h"

namespace engine {

class AssetLoadRequest {
public:
    ~AssetLoadRequest();
    AssetLoadRequest(const AssetLoadRequest&) = delete;
    AssetLoadRequest& operator=(const AssetLoadRequest&) = delete;

    bool IsDone();
    // Blocks until the work is over, then as IsDone().
    void Wait();
    // The asset once done; null before, and when it could not be loaded.
    std::shared_ptr<Asset> asset() const { return asset_; }

private:
    friend class AssetBundle;
    AssetLoadRequest() = default;

    std::weak_ptr<AssetBundle> bundle_;
    std::string name_;
    AssetType type_ = AssetType::Texture;
    std::vector<std::uint8_t> bytes_;
    std::shared_ptr<Texture2D> decoded_;
    std::shared_ptr<Asset> asset_;
    std::shared_ptr<Job> job_;  // null when loaded at once
    bool finished_ = false;
};

}  // namespace engine
