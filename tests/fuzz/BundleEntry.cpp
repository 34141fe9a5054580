#include <string>
#include <string_view>

#include "BundleMembersText.h"
#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "engine/assets/AssetBundle.h"
#include "tools/content_lib/ZipWriter.h"

namespace fuzz {

namespace {

constexpr engine::AssetType kAllTypes[] = {engine::AssetType::Sprite, engine::AssetType::Texture,
                                           engine::AssetType::Audio,  engine::AssetType::Text,
                                           engine::AssetType::Template, engine::AssetType::Font};

// What the resource manager does with a downloaded bundle: load it, then take assets out by
// name; each asset is asked for as every type, as a mistaken caller could.
void LoadEveryAsset(std::vector<std::uint8_t> bytes) {
    if (auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), "fuzz/bundle.ab")) {
        if (engine::AssetBundle::GetLoaded(bundle->name()) != bundle) Fail("a loaded bundle is not listed");
        for (const std::string& name : bundle->GetAllAssetNames()) {
            if (!bundle->Contains(name) || bundle->DeclaredType(name).empty())
                Fail("a listed asset is not in its bundle");
            for (const engine::AssetType type : kAllTypes) {
                const auto asset = bundle->LoadAsset(name, type);
                if (asset && bundle->LoadAsset(name, type) != asset)
                    Fail("loading an asset twice gives two objects");
            }
        }
        bundle->Unload(true);
    }
    engine::AssetBundle::UnloadAll();
}

}  // namespace

void BundleBytes(Bytes input) {
    LoadEveryAsset(std::vector<std::uint8_t>(input.begin(), input.end()));
}

void BundleMembers(Bytes input) {
    content::ZipWriter zip;
    for (auto& [name, bytes] : SplitMembers(AsText(input.data(), input.size()))) zip.Add(std::move(name), std::move(bytes));
    std::string error;
    // Names libzip refuses (empty, repeated) make no archive; nothing to load then.
    if (auto archive = zip.Finish(error)) LoadEveryAsset(std::move(*archive));
}

}  // namespace fuzz
