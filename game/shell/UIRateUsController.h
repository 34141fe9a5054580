// UIRateUsController: the built-in rate-us prompt "UIRateUs": the app's icon over a row of star
// buttons ("StarGroup/StarGroupEmpty/Star_<i>") with their lit copies ("StarGroup/StarGroupFull").
// Touching star i lights i + 1 stars and stores IsRateUs; from the fourth star on (index 3) it
// also opens the store address and reports the index. Only "BtnClose" closes the prompt.
//
//   UIRateUsController::Open("market://details?id=com.example", icon, [](int star) { ... });
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "ui/UIWindow.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class UIRateUsController : public UIWindow {
public:
    static constexpr int kGoodRating = 3;

    static void Open(const std::string& url, std::shared_ptr<engine::Sprite> iconSprite,
                     std::function<void(int)> clickStar);

    void PrivateAwake() override;
    void BtnStar_Click(engine::GameObject* star);
    void BtnClose_Click();

    engine::Ref<engine::GameObject> StarGroup;
    engine::Ref<engine::GameObject> StarGroupEmpty;
    engine::Ref<engine::GameObject> StarGroupFull;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void SetScore(int starIndex);

    engine::Ref<engine::Image> _iconImage;
    std::string _url;
    std::function<void(int)> _clickStar;
};
