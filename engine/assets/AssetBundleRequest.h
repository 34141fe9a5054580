// AssetBundleRequest: a bundle file being loaded in the background, awaitable in routines.
//
//   auto request = engine::AssetBundle::LoadFromFileAsync(path);
//   while (!request->IsDone()) co_await engine::NextFrame{};   // or: co_await *request;
//   if (auto bundle = request->bundle()) ...                     // null when the file was bad
//
// A worker thread reads and checks the file; the bundle joins the loaded bundles on the main
// thread, in the frame's Io phase (PollAll) after the work finished. IsDone() only reports.
// Destroying the request waits for the worker and drops its result.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/AssetBundle.h"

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
    // The bytes were read but refused by the request's check.
    bool refused() const { return refused_.load(std::memory_order_acquire); }

private:
    friend class AssetBundle;
    AssetBundleRequest(std::string path, AssetBundle::BytesCheck accept);
    static std::shared_ptr<AssetBundleRequest> Start(const std::string& path, AssetBundle::BytesCheck accept);
    void Work();
    // Joins the worker and registers the bundle, once the work is done.
    bool Settle();

    std::string path_;
    AssetBundle::BytesCheck accept_;
    std::atomic<bool> refused_{false};
    std::atomic<float> readShare_{0.0f};
    std::atomic<bool> workDone_{false};
    std::unique_ptr<BundleContents> contents_;  // written by the worker before workDone_
    std::thread worker_;
    // Main-thread state, settled by PollAll().
    bool finished_ = false;
    std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace engine
