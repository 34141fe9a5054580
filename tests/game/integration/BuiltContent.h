// Test and benchmark support: points the game at the real built content (<build>/app), hosts a
// driver with the download module, and lists the initial packet the loading window copies.
//
//   engine::testing::Host host;
//   ASSERT_TRUE(builtcontent::Use(host)) << "build the `content` target first";
//   auto* downloads = builtcontent::AddDriver();
//   downloads->CopyBundleToDownloadFolder(..., builtcontent::InitialPacketNames(), ...);
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/GameDriver.h"
#include "engine/testing/Host.h"

class DownloadManager;

// A driver without the start-up sequence, so it hosts routines and the modules a test adds.
class QuietDriver : public GameDriver {
public:
    void Start() override {}
};

namespace builtcontent {

std::filesystem::path AppDir();
std::filesystem::path PackagedDir();
std::filesystem::path DownloadDir();

// Data folder and built-in resources of the built content; every table, cached asset and bundle
// forgotten, the packaged version file read again. False when the content was not built.
bool Use(engine::testing::Host& host);
// Forgets cached assets and every bundle in memory.
void ForgetLoadedAssets();
// A "GameDriver" object with the download module; the module is returned.
DownloadManager* AddDriver();
// The bundle names of the initial packet, as the loading window copies them (without ".ab").
std::vector<std::string> InitialPacketNames();
// Steps frames until `done` holds; false after `maxFrames`.
bool RunUntil(engine::testing::Host& host, const std::function<bool()>& done, int maxFrames = 600);
std::vector<char> ReadAll(const std::filesystem::path& file);

}  // namespace builtcontent
