// Test and benchmark support: points the game at the real built content (<build>/app), hosts a
// driver with the download module, and lists the initial packet the loading window copies.
//
//   engine::testing::Host host;
//   ASSERT_TRUE(builtcontent::Use(host)) << "build the `content` target first";
//   auto* downloads = builtcontent::AddDriver();
//   downloads->CopyBundleToDownloadFolder(..., builtcontent::InitialPacketNames(), ...);
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "BuiltGame.h"
#include "core/GameDriver.h"
#include "host/GameHost.h"
#include "engine/testing/Host.h"

class DownloadManager;

namespace builtcontent {

// Data folder and built-in resources of the built content; every table, cached asset and bundle
// forgotten, the packaged version file read again. False when the content was not built.
bool Use(engine::testing::Host& host);
// A "GameDriver" object with the download module; the module is returned.
DownloadManager* AddDriver();
// The bundle names of the initial packet, as the loading window copies them (without ".ab").
std::vector<std::string> InitialPacketNames();
std::vector<char> ReadAll(const std::filesystem::path& file);

}  // namespace builtcontent
