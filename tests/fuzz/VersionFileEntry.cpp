#include <string>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "update/VersionInfo.h"

namespace fuzz {

void VersionFile(Bytes input) {
    const auto parsed = VersionInfo::Parse(AsText(input.data(), input.size()), "fuzz/Version.txt");
    if (!parsed) return;

    // What the updater asks of a downloaded file: every group, every bundle.
    for (const auto& [group, item] : parsed->ResGroups)
        for (const std::string& key : parsed->GetAssetBundlesByKey(group)) {
            // An empty name is documented as "no bundle".
            if (!key.empty() &&
                parsed->GetAssetBundleByKeyAndName(group, key) != item.AssetBundles.Find(key)->AssetBundleName)
                Fail("GetAssetBundleByKeyAndName disagrees with the group's own entry");
            parsed->GetAssetBundleHash(group, key);
        }

    // The updater saves what it read and reads it back on the next start: that must agree.
    const std::string saved = parsed->ToJson();
    const auto reread = VersionInfo::Parse(saved, "fuzz/saved");
    if (!reread) Fail("a version file that parsed does not parse again once saved");
    if (reread->ToJson() != saved) Fail("a saved version file changes when read and saved again");
}

}  // namespace fuzz
