// Test support: writes small bundles into the download folder, gives the local version file the
// dependencies a test needs, and resets the resource manager's cache and registry around a test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "core/GameDriver.h"
#include "host/GameHost.h"
#include "engine/testing/Host.h"
#include "tools/content_lib/BundleWriter.h"

class BundleFixture : public ::testing::Test {
protected:
    BundleFixture();
    ~BundleFixture() override;

    // Writes the bundle file `fileName` (relative to the download folder) carrying `carriedName`
    // (the file name when empty).
    void WriteBundle(const std::string& fileName, std::vector<content::BundleAsset> assets,
                     const std::string& carriedName = {});
    void RemoveBundleFile(const std::string& fileName);
    // The bundle's entry in the local version file, with these dependencies.
    void SetDependencies(const std::string& fileName, std::vector<std::string> dependencies);
    bool InMemory(const std::string& fileName) const;
    int RefCountOf(const std::string& fileName) const;

    static content::BundleAsset Text(const std::string& name, const std::string& text);
    static content::BundleAsset Picture(const std::string& name);
    static content::BundleAsset Sound(const std::string& name, float seconds);

    engine::testing::Host host_;
    GameDriver* driver_ = nullptr;

private:
    std::vector<std::string> written_;
    std::vector<std::string> versioned_;
};
