// InstalledBundles: the bundles in the download folder held against their entries in the saved
// version file ("Version.txt"), and repaired when they do not match. A power cut during a copy,
// a full disk or a bad flash cell leaves a bundle empty, short or garbled; without this every
// later start would show a blank screen where that bundle's pictures belong.
//
//   InstalledBundles::CheckAtStart();                          // the loading window, after the copy
//   auto bytes = InstalledBundles::ReadChecked("ui/pic/uistudy.ab");   // a synchronous load
//   co_await InstalledBundles::LoadAsync(key, [&](auto bundle) { loaded = std::move(bundle); });
//
// The check has two steps so that a second start stays cheap: at start-up only what the file
// system says (each listed bundle that is there is a non-empty regular file, no read), and when
// a bundle is loaded the CRC32 of the bytes that are read anyway, on the loader's thread. A
// bundle that fails is copied again from the packaged folder when the packaged file matches its
// entry; otherwise its entry loses its hash, so that the update flow fetches it again, and the
// parent is told (GameHost::TellParent: a message box in the game; once a run per bundle). A bundle the saved file does not
// list, or a download folder without a saved file, is not checked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Routine.h"
#include "resources/AssetBundleInfo.h"

class InstalledBundles {
public:
    static constexpr const char* kDamagedText = "部分学习资源已损坏\n请连接网络后重新打开游戏";

    // The saved version file's entry of `key`, or nullopt when it lists none (or there is none).
    static std::optional<AssetBundleInfo> SavedEntry(const std::string& key);
    // Whether `bytes` are the bundle `entry` describes.
    static bool Matches(const AssetBundleInfo& entry, std::span<const std::uint8_t> bytes);
    // The check of `key` for an asynchronous load (empty when nothing is known of it); it holds
    // a copy of the entry, so it may run on any thread.
    static engine::AssetBundle::BytesCheck CheckFor(const std::string& key);
    // Puts a good copy of `key` in place (from the packaged folder); false when there is none,
    // after marking it for the update flow and telling the parent. `why` goes into the log.
    static bool Repair(const std::string& key, std::string_view why);
    // The start-up pass over every bundle the saved file lists.
    static void CheckAtStart();
    // The bytes of the installed `key` once they pass the check (repaired when they did not);
    // nullopt when the file is missing or no good copy could be put in place.
    static std::optional<std::vector<std::uint8_t>> ReadChecked(const std::string& key);
    // Loads the installed `key` in the background, checked; a file that fails (or is missing
    // while listed) is repaired and read once more. `done` gets the bundle, or null.
    static engine::Routine LoadAsync(std::string key,
                                     std::function<void(std::shared_ptr<engine::AssetBundle>)> done);
};
