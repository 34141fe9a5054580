// BundleState: one bundle of a bundle group in the settings asset "AssetConfigController": its
// resource folder ("UI/Pic/UIDuck", any letter case, no ".ab") and whether the package ships it.
#pragma once

#include <string>

struct BundleState {
    std::string Path;
    bool InInitialPacket = false;
};
