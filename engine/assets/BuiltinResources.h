// BuiltinResources: the assets shipped in the folder Resources/ beside the executable, loaded by
// path without extension and cached (two loads give the same object).
//
//   auto bg    = engine::BuiltinResources::Load<engine::Sprite>("ui_bg_black");
//   auto hint  = engine::BuiltinResources::Load<engine::Template>("Prefabs/TextHint");
//   auto ver   = engine::BuiltinResources::Load<engine::TextAsset>("versionfile/Version");
//   engine::BuiltinResources::SetRoot(dir);   // tests; "" is back to Application::dataPath()/Resources
//
// The file is the one in the path's folder whose name without extension matches (exactly, else
// ignoring case; the first by name if several) and whose extension fits the type asked for:
//   Sprite, Texture2D  .png .jpg .jpeg        AudioClip  .wav .ogg
//   TextAsset          .txt .xml .json .csv .bytes, or no extension
//   Template           .json                  Font       .ttf .ttc .otf
// Paths ignore case. Load(path) without a type takes the first kind found of sprite, audio, font,
// text; a .json is a Template when it lies under
// "Prefabs/", or, outside "Settings/" and "versionfile/", when it holds an object with a "name"
// string and one of "components", "children", "rect", "transform"; else it is a TextAsset.
// Built-in templates resolve their sprites against the built-in resources. Main thread only.
//
//   engine::BuiltinResources::DecodeAhead({"UI/Loading/loading_bg"});   // before the window opens
//   for (auto& picture : engine::BuiltinResources::DecodedAhead()) platform.Prepare(picture);
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundle.h"

namespace engine {

class BuiltinResources {
public:
    static void SetRoot(std::string folder);  // also empties the cache; "" for the default
    static const std::string& Root();

    // Null and a warning when nothing fits.
    static std::shared_ptr<Asset> LoadAsset(std::string_view path, AssetType type);
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAsset(path, AssetTypeOf<T>::value));
    }
    // The type chosen by the rule above.
    static std::shared_ptr<Asset> Load(std::string_view path);
    static void ClearCache();

    // Starts decoding these pictures as jobs of the WorkerPool, so that the first Load of one of them
    // waits only for what is left of its decode. Paths already loaded or naming no picture are
    // skipped; a failed decode is logged as Load would log it.
    static void DecodeAhead(const std::vector<std::string>& paths);
    // The pictures of DecodeAhead whose decode has finished by now, moved into the cache (Load
    // gives them at once); those still decoding stay where they are. Never waits.
    static std::vector<std::shared_ptr<Texture2D>> DecodedAhead();

    // Resolves sprite paths against the built-in resources.
    static AssetResolver& Resolver();
};

}  // namespace engine
