#include <memory>
#include <string>
#include <string_view>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "core/GameComponents.h"
#include "engine/core/Asset.h"
#include "engine/core/AssetResolver.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/template/Template.h"
#include "engine/testing/Host.h"

namespace fuzz {

namespace {

// Every sprite path names one small picture, so that images draw with a real sprite.
class AnySpriteResolver : public engine::AssetResolver {
public:
    std::shared_ptr<engine::Sprite> ResolveSprite(std::string_view resourcePath) override {
        if (resourcePath.empty()) return nullptr;
        if (!sprite_) {
            auto texture =
                std::make_shared<engine::Texture2D>(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
            sprite_ = engine::Sprite::FromTexture(std::move(texture), "fuzz");
        }
        return sprite_;
    }

private:
    std::shared_ptr<engine::Sprite> sprite_;
};

// One headless runtime for the whole run, knowing the game's behaviours as well (templates name
// "TextHint"); a window is placed under its canvas like UIManager does.
engine::testing::Host& SharedHost() {
    static engine::testing::Host host;
    static const bool registered = (RegisterGameComponents(), true);
    (void)registered;
    return host;
}

}  // namespace

void WindowTemplate(Bytes input) {
    ScratchDir();
    engine::testing::Host& host = SharedHost();
    AnySpriteResolver resolver;
    const auto tpl = engine::Template::Parse(AsText(input.data(), input.size()), resolver, "fuzz/UIFuzz");
    if (tpl) {
        const engine::Ref<engine::GameObject> window = tpl->Instantiate(host.canvas());
        if (!window) Fail("a parsed template does not instantiate");
        // Start, update, animation and layout see the window, then the draw list is built from it.
        host.Step(2);
        engine::BuildDrawList();
        // A behaviour of the window (a hint that times out) may have destroyed it already.
        if (window) engine::GameObject::DestroyImmediate(window.Get());
        host.Step();
    }
    host.logs().Clear();
}

}  // namespace fuzz
