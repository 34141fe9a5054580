/*
 * Receives a store address, an icon and a callback as loosely typed window arguments and turns the
 * touched star's name into a score. The icon image has to be found on awake before the arguments
 * are unpacked, because the sprite is written straight into it, while the address and the callback
 * wait in fields. A touch then goes from the name parser through lighting the row and storing the
 * rated flag to the score step, which decides whether the store opens and the callback runs.
 */
#include "shell/UIRateUsController.h"

#include <charconv>
#include <optional>

#include "data/StorageCommonData.h"
#include "data/StorageManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/WeakCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"

namespace {

// The integer after the first "_" of a star's name ("Star_2" gives 2); none for any other name.
std::optional<int> StarIndexOf(const std::string& name) {
    const auto underscore = name.find('_');
    if (underscore == std::string::npos) return std::nullopt;
    const auto end = name.find('_', underscore + 1);
    // Passing npos as the length takes the rest of the name. In "Star_12_x" the underscores are at
    // 4 and 7, so the length is 7 - 4 - 1 = 2 and the field is "12".
    const std::string field =
        name.substr(underscore + 1, end == std::string::npos ? end : end - underscore - 1);
    int index = 0;
    const auto [ptr, error] = std::from_chars(field.data(), field.data() + field.size(), index);
    // The whole field has to be a number: "2a" stops before the end, an empty or too large field
    // sets the error, and "-1" parses but is refused.
    if (error != std::errc() || ptr != field.data() + field.size() || index < 0) return std::nullopt;
    return index;
}

}  // namespace

void UIRateUsController::Open(const std::string& url, std::shared_ptr<engine::Sprite> iconSprite,
                              std::function<void(int)> clickStar) {
    // OnOpenWindow reads these three values back by position and exact type, so their order and
    // types must match the casts there.
    UIManager::Instance().OpenWindowSDK("UIRateUs", UIWindowType::PopupTip, UIWindowLayer::Notice, false,
                                        {url, std::move(iconSprite), std::move(clickStar)});
}

void UIRateUsController::PrivateAwake() {
    StarGroup = FindObj("StarGroup");
    StarGroupEmpty = FindObj("StarGroupEmpty", StarGroup.Get());
    StarGroupFull = FindObj("StarGroupFull", StarGroup.Get());
    _iconImage = FindObj<engine::Image>("Icon");
    BindEvent(
        "BtnClose", nullptr, [this](engine::Ref<engine::GameObject>) { BtnClose_Click(); }, "Button");
    if (!StarGroupEmpty) return;
    for (const auto& star : StarGroupEmpty->children())
        if (auto* button = star->GetComponent<engine::Button>())
            // The listener lives on the star's own button: it never outlives the star.
            button->onClick.AddListener(
                engine::WeakCall(this, &UIRateUsController::BtnStar_Click, star.get()));
}

void UIRateUsController::OnOpenWindow(const UIWindowArgs& objs) {
    if (objs.empty()) return;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an
    // argument of another type leaves its field as it was. The address may also come as a C
    // string, where a null pointer becomes an empty address.
    if (const auto* url = std::any_cast<std::string>(&objs[0]))
        _url = *url;
    else if (const auto* text = std::any_cast<const char*>(&objs[0]))
        _url = *text ? *text : "";
    if (objs.size() > 1 && _iconImage)
        if (const auto* sprite = std::any_cast<std::shared_ptr<engine::Sprite>>(&objs[1]))
            _iconImage->sprite = *sprite;
    if (objs.size() > 2)
        if (const auto* call = std::any_cast<std::function<void(int)>>(&objs[2])) _clickStar = *call;
}

void UIRateUsController::BtnStar_Click(engine::GameObject* star) {
    const std::optional<int> starIndex = star ? StarIndexOf(star->name()) : std::nullopt;
    // A star whose name carries no index would light a row nobody chose.
    if (!starIndex) {
        engine::Log::Error("UIRateUs: the star \"", star ? star->name() : std::string(), "\" has no index");
        return;
    }
    // Each lit star is set on or off, not just switched on, so a later touch on a lower star
    // darkens the ones above it: index 1 keeps children 0 and 1 lit and turns off those from 2 up.
    if (StarGroupFull)
        for (int i = 0; i < StarGroupFull->childCount(); ++i)
            StarGroupFull->GetChild(i)->SetActive(*starIndex >= i);
    // The flag is stored for low scores too, since the threshold is checked later in SetScore.
    // Having no storage gives a warning but does not hold back the score.
    StorageManager* storage = StorageManager::Instance();
    if (auto common = storage ? storage->GetStorage<StorageCommonData>() : nullptr)
        common->SetIsRateUs(true);
    else
        engine::Log::Warning("UIRateUs: no player data to remember the rating in");
    SetScore(*starIndex);
}

void UIRateUsController::SetScore(int starIndex) {
    if (starIndex < kGoodRating) return;
    // An empty address stops just the store page; the callback below still gets the index.
    if (_url.empty())
        engine::Log::Error("UIRateUs: no store address to open");
    else
        engine::Application::OpenURL(_url);
    if (_clickStar) _clickStar(starIndex);
}

void UIRateUsController::BtnClose_Click() {
    CloseWindowWithinUIMgr(true);
}
