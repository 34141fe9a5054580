// The activity rotation: seven activities per cycle without repetition, one activity per
// hand-over, the back key, the random animals and the arc flight.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "BuiltGameFixture.h"
#include "data/DataManager.h"
#include "data/E_Animal.h"
#include "core/GameManager.h"
#include "data/TableAnimal.h"
#include "data/TableManager.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "ui/UIManager.h"
#include "host/GameHost.h"

namespace {

// The constructor injects the activity windows before it adds GameManager, lets one frame pass and
// only then clears the logs. Tests that count log lines rely on that order: their counts cover
// nothing but their own calls.
class RotationTest : public BuiltGameFixture {
protected:
    RotationTest() {
        builtgame::InjectActivityStandIns();
        games_ = GameHost::Instance().AddModule(std::make_shared<GameManager>());
        host_.Step();
        host_.logs().Clear();
    }

    // The activity windows the manager lists, in list order.
    std::vector<std::string> OpenActivities() const {
        // Names outside Activities() are dropped, so an exit prompt does not count as an activity
        // here.
        std::vector<std::string> open;
        for (const std::string& name : UIManager::Instance().WindowNames())
            if (std::count(Activities().begin(), Activities().end(), name)) open.push_back(name);
        return open;
    }
    // One call per frame; the name of the activity each call left open.
    std::vector<std::string> OpenNext(int calls) {
        // Each call gets a frame of its own, because calls that share a frame open one activity
        // between them. LiveWindows() must equal the filtered list, so the previous activity has
        // to be gone by then.
        std::vector<std::string> opened;
        for (int i = 0; i < calls; ++i) {
            games_->OpenNextStudyModel();
            host_.Step();
            const auto open = OpenActivities();
            EXPECT_EQ(open.size(), 1u);
            EXPECT_EQ(LiveWindows(), open);
            // A failed EXPECT does not leave the function, so an empty list is skipped rather than
            // read; the result is then shorter than `calls`.
            if (!open.empty()) opened.push_back(open.front());
        }
        return opened;
    }
    static const std::vector<std::string>& Activities() { return GameManager::ActivityWindows(); }
    // As a set it ignores order and repeats: seven names equal it only if each activity came
    // exactly once.
    static std::set<std::string> AllSeven() { return {Activities().begin(), Activities().end()}; }

    std::shared_ptr<GameManager> games_;
};

TEST_F(RotationTest, SevenCallsOpenEveryActivityOnceThenANewCycleBegins) {
    // Each seed makes 14 calls, two whole cycles, so the next seed starts at the beginning of a
    // cycle although the manager stays the same.
    for (std::uint32_t seed : {1u, 7u, 2024u}) {
        engine::Random::Seed(seed);
        const auto firstCycle = OpenNext(7);
        EXPECT_EQ(std::set<std::string>(firstCycle.begin(), firstCycle.end()), AllSeven()) << "seed " << seed;
        const auto secondCycle = OpenNext(7);
        EXPECT_EQ(std::set<std::string>(secondCycle.begin(), secondCycle.end()), AllSeven())
            << "seed " << seed;
    }
    // One such line is expected per call: 3 seeds times 14 calls is 42.
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "!!!!!!!!  "), 42);
}

TEST_F(RotationTest, TwoCallsInOneFrameOpenOneActivity) {
    games_->OpenNextStudyModel();
    games_->OpenNextStudyModel();
    // The first frame after both calls, so they fall into the same one.
    host_.Step();
    EXPECT_EQ(OpenActivities().size(), 1u);
    EXPECT_EQ(LiveWindows().size(), 1u);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "!!!!!!!!  "), 1);

    // The ignored call used up nothing: six more complete the cycle.
    std::vector<std::string> cycle = OpenActivities();
    // The open activity and six more make seven names. Had the second call used one up, a name
    // would be missing from the set.
    for (const auto& name : OpenNext(6)) cycle.push_back(name);
    EXPECT_EQ(std::set<std::string>(cycle.begin(), cycle.end()), AllSeven());
}

TEST_F(RotationTest, BackKeyOpensOneExitPromptOverTheActivity) {
    const auto activity = OpenNext(1);
    ASSERT_EQ(activity.size(), 1u);
    // The second and third press find the prompt open and must not add another.
    for (int i = 0; i < 3; ++i) host_.PressBack();
    EXPECT_EQ(UIManager::Instance().WindowNames(), (std::vector<std::string>{activity[0], "UIExit"}));
    EXPECT_EQ(LiveWindows(), (std::vector<std::string>{activity[0], "UIExit"}));
}

TEST_F(RotationTest, AddingTheModuleKeepsEveryFingerTracked) {
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
}

TEST_F(RotationTest, SixRandomAnimalsAreSixKindsWithTheKeyAmongThemAndNoDuckWhenTheBirdIsAsked) {
    TableAnimal::SetTable();
    ASSERT_TRUE(TableManager::Instance().GetTable<TableAnimal>());
    int birdOrDuckAsked = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Seed(seed);
        std::shared_ptr<const TableAnimal> key;
        const auto six = DataManager::Instance().GetSixAnimalRandom(key);
        ASSERT_EQ(six.size(), 6u) << "seed " << seed;
        std::set<int> kinds;
        for (const auto& row : six) kinds.insert(row->AnimalType);
        EXPECT_EQ(kinds.size(), 6u) << "seed " << seed;
        // The comparison is by pointer: the key must be one of the six row objects, not an equal
        // copy.
        EXPECT_NE(std::find(six.begin(), six.end(), key), six.end()) << "seed " << seed;
        // Asked for the bird or the duck, the child never sees the other of the two.
        const int bird = static_cast<int>(E_Animal::Bird);
        const int duck = static_cast<int>(E_Animal::Duck);
        if (key->AnimalType == bird || key->AnimalType == duck) {
            ++birdOrDuckAsked;
            EXPECT_EQ(kinds.count(key->AnimalType == bird ? duck : bird), 0u) << "seed " << seed;
        }
    }
    // Without this count the bird and duck check could pass by never running; more than 10 of the
    // 200 seeds must ask for one of them.
    EXPECT_GT(birdOrDuckAsked, 10);
}

TEST_F(RotationTest, AKindWithoutRowsIsLeftOutOfTheSix) {
    auto dog = std::make_shared<TableAnimal>();
    dog->AnimalType = static_cast<int>(E_Animal::Dog);
    // The table holds a single dog row, so a cat has nothing to draw from and comes back as null.
    TableManager::Instance().AddTable<TableAnimal>({dog});
    EXPECT_EQ(DataManager::Instance().GetRandomAniamlByType(static_cast<int>(E_Animal::Cat)), nullptr);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        std::shared_ptr<const TableAnimal> key;
        const auto rows = DataManager::Instance().GetSixAnimalRandom(key);
        // At most the dog can be found. When it is not, the list is empty and the key must be
        // null.
        EXPECT_LE(rows.size(), 1u);
        EXPECT_EQ(key, rows.empty() ? nullptr : rows.front());
    }
}

TEST_F(RotationTest, AnimalNamesByKind) {
    // Kinds run from 0 to 11; 12 and -1 lie just outside and must give the fallback name.
    const std::vector<std::pair<int, std::string>> names = {
        {0, "狗"},     {1, "猫"},   {2, "鸟"},   {3, "驴"},    {4, "鸭子"},  {5, "大象"},  {6, "鱼"},
        {7, "长颈鹿"}, {8, "狮子"}, {9, "猴子"}, {10, "熊猫"}, {11, "兔子"}, {12, "未知"}, {-1, "未知"}};
    for (const auto& [kind, name] : names)
        EXPECT_EQ(DataManager::Instance().GetAnimalNameByType(kind), name) << kind;
}

TEST_F(RotationTest, FlyObj2DArcsThroughItsTopAndLandsScaled) {
    engine::GameObject* piece = engine::GameObject::Create("Piece");
    int landings = 0;
    glm::vec3 landedAt{0.0f};
    games_->FlyObj2D(
        piece, {4.0f, -2.0f, 0.0f},
        [&](glm::vec3 at) {
            ++landings;
            landedAt = at;
        },
        8.0f, 0.5f);

    // Starts far above any real distance, so the first frame's value replaces it.
    float nearestToTop = 1e9f;
    // Ends at the landing or after 600 frames, so a flight that never lands fails the check below
    // instead of looping for ever.
    for (int frame = 0; frame < 600 && landings == 0; ++frame) {
        host_.Step();
        nearestToTop =
            std::min(nearestToTop, glm::distance(piece->transform().position(), glm::vec3(2.0f, 4.0f, 0.0f)));
    }
    EXPECT_LT(nearestToTop, 0.05f);
    ASSERT_EQ(landings, 1);
    EXPECT_NEAR(glm::distance(landedAt, glm::vec3(4.0f, -2.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(piece->transform().localScale().x, 0.5f, 1e-4f);
    // Another second passes to show that the callback runs once and is not repeated.
    host_.StepSeconds(1.0f);
    EXPECT_EQ(landings, 1);
}

TEST_F(RotationTest, APieceGoneMidFlightNeverLands) {
    engine::GameObject* piece = engine::GameObject::Create("Piece");
    int landings = 0;
    games_->FlyObj2D(
        piece, {4.0f, -2.0f, 0.0f}, [&](glm::vec3) { ++landings; }, 1.0f, 0.5f);
    // The piece must still be in the air here: a landing before the destruction would already
    // raise the count and fail the test.
    host_.StepSeconds(0.5f);
    engine::GameObject::Destroy(piece);
    host_.StepSeconds(1.0f);
    EXPECT_EQ(landings, 0);
    // The flight's tween must have ended with its piece, not merely kept silent.
    EXPECT_EQ(engine::Tween::PlayingCount(), 0);
}

}  // namespace
