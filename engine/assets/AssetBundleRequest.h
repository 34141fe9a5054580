// AssetBundleRequest: a bundle file being loaded in the background, awaitable in routines.
//
//   auto request = engine::AssetBundle::LoadFromFileAsync(path);
//   while (!request->IsDone()) co_await engine::NextFrame{};   // or: co_await *request;
//   if (auto bundle = request->bundle()) ...                     // null when the file was bad
//
// A job of the WorkerPool reads the file a megabyte a slice and checks it; the bundle joins the
// loaded bundles on the main thread, in the frame's Io phase (PollAll) after the work finished.
// IsDone() only reports. Destroying the request cancels the job (waiting for a slice in hand) and
// drops its result.
#pragma once

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/WorkerPool.h"

namespace engine {

class AssetBundleRequest {
public:
    ~AssetBundleRequest();
    AssetBundleRequest(const AssetBundleRequest&) = delete;
    AssetBundleRequest& operator=(const AssetBundleRequest&) = delete;

    bool IsDone() const { return finished_; }
    bool isDone() const { return IsDone(); }
    // Settles every request of the current runtime whose file has been read (main thread).
    static void PollAll();
    // 0..1: the share of the file read, 1 once done.
    float progress() const;
    // The loaded bundle once done; null before, and when the file was not a bundle.
    std::shared_ptr<AssetBundle> bundle() const;
    const std::string& path() const { return path_; }
    // How the read ended: Succeeded, Failed (error() says why) or Cancelled; Queued or Running before.
    JobStatus status() const { return job_->status(); }
    std::string error() const { return job_->error(); }
    // The bytes were read but refused by the request's check.
    bool refused() const { return refused_.load(std::memory_order_acquire); }

private:
    friend class AssetBundle;
    AssetBundleRequest(std::string path, AssetBundle::BytesCheck accept);
    static std::shared_ptr<AssetBundleRequest> Start(const std::string& path, AssetBundle::BytesCheck accept);
    // One slice of the job: opens the file, reads a chunk, or checks the bytes read.
    Slice Work(std::string& error);
    // Registers the bundle, once the job has finished.
    bool Settle();

    std::string path_;
    AssetBundle::BytesCheck accept_;
    std::atomic<bool> refused_{false};
    std::atomic<float> readShare_{0.0f};
    // The job's own state, touched by its slices only.
    std::ifstream in_;
    std::vector<std::uint8_t> bytes_;
    std::size_t got_ = 0;
    bool opened_ = false;
    std::unique_ptr<BundleContents> contents_;  // written by the job before it finishes
    std::shared_ptr<Job> job_;
    // Main-thread state, settled by PollAll().
    bool finished_ = false;
    std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace engine
