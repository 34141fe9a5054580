/*
 * Builds the world the resource tests run in: a quiet driver, empty resource caches, and bundle
 * files made on the spot from tiny text, picture and sound assets. WriteBundle packs the assets
 * into the download folder and notes the file name, and SetDependencies enters the bundle in a
 * test group of the local version file. The destructor uses those notes and that group to undo
 * both. The managers are singletons, so leftovers would reach the next test.
 */
#include "BundleFixture.h"

#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "resources/FilePathTools.h"
#include "resources/ResourcesManager.h"
#include "update/VersionManager.h"

namespace {

constexpr const char* kTestGroup = "ResourcesTestGroup";

// Appends the low `bytes` bytes of the value, least significant first: 8000 is 0x1F40 and goes out
// in two bytes as 40 1F. `bytes` may be at most 4, as a larger shift is undefined for 32 bits.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> PngOf2x2() {
    const std::uint8_t pixels[16] = {255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // The PNG writer hands its output to this callback through a plain pointer, so the
            // target vector travels as the context. Appending keeps the result right however many
            // pieces arrive.
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data),
                        static_cast<std::uint8_t*>(data) + size);
        },
        &png, 2, 2, 4, pixels, 8);
    return png;
}

}  // namespace

BundleFixture::BundleFixture() {
    driver_ = engine::GameObject::Create("GameDriver")->AddComponent<QuietDriver>();
    ResourcesManager::Instance().dicCacheObject.clear();
    ResourcesManager::Instance().AssetBundleCache().Clear();
    VersionManager::Instance();
    // The settings and version files of the package may be absent here; the tests bring their own.
    host_.logs().Clear();
}

// Removing a file that a test has already removed is no error, so the notes need no update by
// RemoveBundleFile.
BundleFixture::~BundleFixture() {
    ResourcesManager::Instance().dicCacheObject.clear();
    ResourcesManager::Instance().AssetBundleCache().Clear();
    for (const auto& file : written_) std::filesystem::remove(FilePathTools::GetBundleLoadPath(file));
    VersionManager::Instance().localVersionFile.ResGroups[kTestGroup].AssetBundles.Clear();
}

void BundleFixture::WriteBundle(const std::string& fileName, std::vector<content::BundleAsset> assets,
                                const std::string& carriedName) {
    std::string error;
    auto bytes = content::WriteBundle(carriedName.empty() ? fileName : carriedName, std::move(assets), error);
    // A failed assertion leaves only this helper, not the test that called it; nothing is written
    // or noted then.
    ASSERT_TRUE(bytes) << error;
    const std::filesystem::path path = FilePathTools::GetBundleLoadPath(fileName);
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is closed at the end of this statement and can be
    // read right after.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    written_.push_back(fileName);
}

void BundleFixture::RemoveBundleFile(const std::string& fileName) {
    std::filesystem::remove(FilePathTools::GetBundleLoadPath(fileName));
}

void BundleFixture::SetDependencies(const std::string& fileName, std::vector<std::string> dependencies) {
    AssetBundleInfo info;
    info.AssetBundleName = fileName;
    info.DependenciesBundleNames = std::move(dependencies);
    VersionManager::Instance().localVersionFile.ResGroups[kTestGroup].AssetBundles[fileName] = info;
}

bool BundleFixture::InMemory(const std::string& fileName) const {
    return ResourcesManager::Instance().AssetBundleCache().CheckAssetBundleExists(fileName);
}

int BundleFixture::RefCountOf(const std::string& fileName) const {
    const auto& entries = ResourcesManager::Instance().AssetBundleCache().onMemoryAssetbundleDictionary;
    auto it = entries.find(fileName);
    // -100 stands for a bundle that is not in memory, so a test that expects 0 also proves that
    // the bundle is there.
    return it == entries.end() ? -100 : it->second->RefCount;
}

content::BundleAsset BundleFixture::Text(const std::string& name, const std::string& text) {
    return {name, "text", name + ".txt", std::vector<std::uint8_t>(text.begin(), text.end())};
}

content::BundleAsset BundleFixture::Picture(const std::string& name) {
    return {name, "sprite", name + ".png", PngOf2x2()};
}

// Mono 16-bit PCM at 8 kHz, silent.
content::BundleAsset BundleFixture::Sound(const std::string& name, float seconds) {
    // A clip of 0.5 s gives 4000 samples, hence 8000 bytes of data. The header takes 44 bytes, and
    // the RIFF size leaves out its first 8, which makes 36 + 8000.
    const auto samples = static_cast<std::uint32_t>(seconds * 8000.0f);
    std::vector<std::uint8_t> wav;
    const auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    PutLe(wav, 36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);
    PutLe(wav, 1, 2);
    PutLe(wav, 8000, 4);
    // Bytes per second: 8000 samples of 2 bytes each. It has to follow the rate and the sample
    // size if either changes.
    PutLe(wav, 16000, 4);
    PutLe(wav, 2, 2);
    PutLe(wav, 16, 2);
    tag("data");
    PutLe(wav, samples * 2, 4);
    wav.resize(wav.size() + samples * 2, 0);
    return {name, "audio", name + ".wav", wav};
}
