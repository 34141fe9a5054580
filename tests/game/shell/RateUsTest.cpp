/*
 * Opens the rating prompt, taps its stars and checks the effects of each tap: the row that lights,
 * the stored answer, the address opened and the callback. The fixture collects the callback's
 * values in rated_, and the tests compare them with openedUrls_. Star indices run from 0 to 4, and
 * the cases put the border between a quiet answer and a trip to the store between 2 and 3.
 */
#include <ostream>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "data/StorageCommonData.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/ui/Image.h"
#include "shell/UIRateUsController.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kStore = "market://details?id=kidsgame";

class RateUsTest : public WindowsFixture {
protected:
    void Open(bool withCallback = true) {
        // Stays empty without a callback. Invoking an empty std::function throws, so the prompt
        // has to test it before the call.
        std::function<void(int)> call;
        if (withCallback) call = [this](int star) { rated_.push_back(star); };
        UIRateUsController::Open(kStore, engine::BuiltinResources::Load<engine::Sprite>("AppIcon"), call);
    }
    void TouchStar(int index) { Tap("UIRateUs/StarGroup/StarGroupEmpty/Star_" + std::to_string(index)); }
    // Entry i tells whether the i-th full star is active, in sibling order.
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (const auto& star : Window("UIRateUs/StarGroup/StarGroupFull")->children())
            lit.push_back(star->activeSelf());
        return lit;
    }

    std::vector<int> rated_;
};

struct StarCase {
    // Zero-based, as in the object's name: 3 is the fourth star.
    int star;
    std::vector<bool> lit;
    bool opensStore;
};
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.star << " stars"; }

class RateUsStarTest : public RateUsTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(RateUsStarTest, StarLightsTheRowStoresTheAnswerAndSendsOnlyGoodRatingsToTheStore) {
    Open();
    // Checked before the tap, so that the true value further down must come from the tap.
    EXPECT_FALSE(storage_->GetStorage<StorageCommonData>()->IsRateUs());
    TouchStar(GetParam().star);
    host_.Step();
    EXPECT_EQ(Lit(), GetParam().lit);
    EXPECT_TRUE(storage_->GetStorage<StorageCommonData>()->IsRateUs());
    // The getter alone would pass if just the object in memory had changed, so the saved text is
    // searched too.
    EXPECT_NE(Stored().find(R"("_isRateUs":true)"), std::string::npos);
    EXPECT_EQ(openedUrls_,
              GetParam().opensStore ? std::vector<std::string>{kStore} : std::vector<std::string>{});
    // The callback gets the zero-based index and follows the same border as the store: star 2
    // leaves both lists empty, star 3 puts one entry in each.
    EXPECT_EQ(rated_, GetParam().opensStore ? std::vector<int>{GetParam().star} : std::vector<int>{});
    EXPECT_TRUE(Window("UIRateUs")) << "only the close button closes the prompt";
}

INSTANTIATE_TEST_SUITE_P(Stars, RateUsStarTest,
                         ::testing::Values(StarCase{0, {true, false, false, false, false}, false},
                                           StarCase{2, {true, true, true, false, false}, false},
                                           StarCase{3, {true, true, true, true, false}, true},
                                           StarCase{4, {true, true, true, true, true}, true}),
                         [](const auto& info) { return "Star" + std::to_string(info.param.star); });

TEST_F(RateUsTest, SecondStarRelightsTheRowAndRepeatsTheRating) {
    Open();
    TouchStar(4);
    TouchStar(1);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false, false, false}));
    TouchStar(3);
    // The tap on star 1 adds nothing, so taps 4, 1, 3 give two store visits and the ratings 4 and
    // 3.
    EXPECT_EQ(openedUrls_, (std::vector<std::string>{kStore, kStore}));
    EXPECT_EQ(rated_, (std::vector<int>{4, 3}));
}

TEST_F(RateUsTest, WithoutCallbackAGoodRatingStillOpensTheStore) {
    Open(false);
    TouchStar(4);
    EXPECT_EQ(openedUrls_, std::vector<std::string>{kStore});
}

TEST_F(RateUsTest, ShowsTheIconAndCloseRemovesThePrompt) {
    Open();
    EXPECT_EQ(Window("UIRateUs/Icon")->GetComponent<engine::Image>()->sprite,
              engine::BuiltinResources::Load<engine::Sprite>("AppIcon"));
    // Drops the clips heard so far, so that the list below holds the close button's sound alone.
    audio_->Clear();
    Tap("UIRateUs/BtnClose");
    host_.Step();
    EXPECT_EQ(Window("UIRateUs"), nullptr);
    EXPECT_TRUE(UIManager::Instance().WindowNames().empty());
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"button"});
}

TEST_F(RateUsTest, StarWithoutAnIndexInItsNameChangesNothing) {
    Open();
    auto* window = UIManager::Instance().GetOpenedWindow<UIRateUsController>();
    engine::GameObject* star = Window("UIRateUs/StarGroup/StarGroupEmpty/Star_2");
    // The click handler reads the index from the object's name. It is called directly here because
    // the renamed star can no longer be found by its old path.
    star->SetName("Star_x");
    window->BtnStar_Click(star);
    EXPECT_EQ(Lit(), std::vector<bool>(5, false));
    EXPECT_FALSE(storage_->GetStorage<StorageCommonData>()->IsRateUs());
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "the star \"Star_x\" has no index"), 1);
}

}  // namespace
