/*
 * Rolls reels of five cards through real frames and checks where they stop, when their callbacks
 * come and which configurations are refused. MakeReel builds the cards in the scene and returns a
 * config pointing at them; Init takes it, RollToIndex or SlotMachine::Start begins a roll, and
 * RunUntil steps frames while a ReelOwner calls Update from inside them. RunUntil detaches the
 * owner when it ends, so time stepped afterwards shows what goes on without Update, such as the
 * bounce and the highlight's growth. The last test covers the picture card, Slot, without a reel.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "effects/Slot.h"
#include "effects/SlotMachine.h"
#include "effects/TextSlot.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kCards = 5;
constexpr float kCardHeight = 86.0f;
constexpr float kPitch = kCardHeight + SlotMachineSlot::kCardGap;

std::vector<std::string> Entries(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("entry" + std::to_string(i));
    return out;
}

// Updates the reels from inside the frame, as their owner's Update would.
class ReelOwner : public engine::Behaviour {
public:
    std::function<void()> update;
    void Update() override {
        if (update) update();
    }
};

class SlotMachineTest : public EffectsFixture {
protected:
    // A reel of TextSlot cards laid out with the centre card (d = 1) at y = 0.
    SlotMachineSlotConfig MakeReel(int k, int entries = 10, int cards = kCards) {
        engine::GameObject* window = engine::GameObject::Create("Reel" + std::to_string(k), uiClone_, true);
        window->rectTransform()->SetAnchoredPosition({static_cast<float>(k) * 150.0f - 300.0f, 0});
        engine::GameObject* container = engine::GameObject::Create("Cards", window, true);
        SlotMachineSlotConfig config;
        config.slotTransform = container;
        config.cardsData = Entries(entries);
        for (int i = 0; i < cards; ++i) {
            engine::GameObject* card =
                engine::GameObject::Create("Card" + std::to_string(i), container, true);
            card->rectTransform()->SetSizeDelta({120, kCardHeight});
            // Card 0 lies at -2 pitches, card 2 at 0 and card 4 at +2, so the vector runs from
            // bottom to top.
            card->rectTransform()->SetAnchoredPosition({0, static_cast<float>(i - 2) * kPitch});
            card->AddComponent<engine::Image>();
            engine::GameObject::Create("Text", card, true)->AddComponent<engine::Text>();
            config.cards.emplace_back(card->AddComponent<TextSlot>());
        }
        return config;
    }
    SlotMachineData MakeMachine() {
        SlotMachineData data;
        for (int k = 0; k < SlotMachine::kReelCount; ++k) data.slotDataList.push_back(MakeReel(k));
        return data;
    }
    ReelOwner* owner_ = engine::GameObject::Create("Owner")->AddComponent<ReelOwner>();
    // Frames of `dt`, the owner updating the machine or the reel, until `done`, at most `seconds`.
    bool RunUntil(SlotMachine* machine, SlotMachineSlot* reel, float dt, float seconds,
                  const std::function<bool()>& done) {
        // Neither Update is told dt: the machine gets 0.0f and the reel nothing, so the frame
        // length has to reach them through the runtime's Frame(dt).
        owner_->update = [machine, reel] {
            if (machine) machine->Update(0.0f);
            if (reel) reel->Update();
        };
        bool met = false;
        // The condition is tested after the frame, so at least one frame runs when seconds is
        // above zero. Reaching the limit first gives false.
        for (float t = 0; t < seconds && !met; t += dt) {
            host_.runtime().Frame(dt);
            met = done();
        }
        // The captured pointers lead to locals of the test, which later frames must not touch once
        // they are gone. It also keeps the reel from being updated during a following StepSeconds.
        owner_->update = nullptr;
        return met;
    }
    // Local to the container, so a bounce, which moves the container, does not show in it.
    static float CardY(const SlotMachineSlotConfig& config, int i) {
        return config.cards[static_cast<std::size_t>(i)]->gameObject()->transform().localPosition().y;
    }
};

TEST_F(SlotMachineTest, FirstReelPassesItsCountAndStopsOnTheTarget) {
    SlotMachineSlotConfig config = MakeReel(0);
    SlotMachineSlot reel;
    ASSERT_TRUE(reel.Init(config));
    EXPECT_EQ(reel.GetCenterCardId(), "entry2");
    // Going from entry2 in the centre to entry7 takes 5 cards plus whole rounds of the ten
    // entries; 25 is 5 plus two rounds.
    ASSERT_EQ(SlotMachine::CardsToPass(reel, 0, 7), 25);
    bool finished = false;
    reel.RollToIndex(7, 2, 23, 1, true, [&finished] { finished = true; });
    ASSERT_TRUE(RunUntil(nullptr, &reel, 1.0f / 60.0f, 10.0f, [&] { return finished; }));
    // From header 0, 25 passes wrap the ten entries to header 5, and the centre lies two further
    // on, at entry 7. The ring of five cards has gone round exactly five times, so card 2 is in
    // the centre again: (25 + 2) % 5 = 2.
    EXPECT_EQ(reel.HeaderDataIndex(), 25 % 10);
    EXPECT_EQ(reel.CenterCardIndex(), (25 + 2) % kCards);
    EXPECT_EQ(reel.GetCenterCardId(), "entry7");
}

TEST_F(SlotMachineTest, EveryReelStopsOnItsEntryAtAnyFrameRate) {
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f, 0.1f}) {
        SlotMachine machine;
        const SlotMachineData data = MakeMachine();
        ASSERT_TRUE(machine.Init(data));
        // Spins follow each other, so each starts from where the last one stopped.
        for (int spin = 0; spin < 5; ++spin) {
            std::array<int, SlotMachine::kReelCount> targets{};
            std::array<int, SlotMachine::kReelCount> calls{};
            std::array<std::function<void()>, SlotMachine::kReelCount> finish;
            for (int k = 0; k < SlotMachine::kReelCount; ++k) {
                targets[static_cast<std::size_t>(k)] = (spin * 2 + k * 3) % 10;
                finish[static_cast<std::size_t>(k)] = [&calls, k] { ++calls[static_cast<std::size_t>(k)]; };
            }
            machine.Start(targets, finish, spin % 3);
            ASSERT_TRUE(RunUntil(&machine, nullptr, dt, 20.0f,
                                 [&] { return std::ranges::all_of(calls, [](int n) { return n > 0; }); }))
                << "dt " << dt << " spin " << spin;
            // Leaves room for a callback that comes twice, which the count of 1 below would
            // reveal, and for movement still running after the callback.
            host_.StepSeconds(0.3f);
            for (int k = 0; k < SlotMachine::kReelCount; ++k) {
                SlotMachineSlot& reel = *machine.GetSlot(k);
                EXPECT_EQ(calls[static_cast<std::size_t>(k)], 1) << "reel " << k;
                EXPECT_EQ(reel.state(), SlotMachineSlot::State::Stop);
                EXPECT_EQ(reel.GetCenterCardId(),
                          "entry" + std::to_string(targets[static_cast<std::size_t>(k)]))
                    << "dt " << dt << " spin " << spin << " reel " << k;
                // Back in the rest layout, ring order from the bottom card.
                const auto& config = data.slotDataList[static_cast<std::size_t>(k)];
                // Counts up from the card two below the centre. With centre card 1 and i = 0 the
                // index is (1 - 2 + 0 + 5) % 5 = 4, so card 4 must be at the bottom; adding kCards
                // keeps the left side of % from going negative.
                for (int i = 0; i < kCards; ++i)
                    EXPECT_FLOAT_EQ(CardY(config, (reel.CenterCardIndex() - 2 + i + kCards) % kCards),
                                    static_cast<float>(i - 2) * kPitch);
            }
        }
        for (const auto& config : data.slotDataList)
            engine::GameObject::Destroy(config.slotTransform->parent());
        host_.Step();
    }
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(SlotMachineTest, BounceEndsAtTheStartHeightBeforeTheCallback) {
    SlotMachineSlotConfig config = MakeReel(0);
    SlotMachineSlot reel;
    ASSERT_TRUE(reel.Init(config));
    const float restY = config.slotTransform->transform().localPosition().y;
    bool finished = false;
    reel.RollToIndex(3, 2, 3, 1, true, [&finished] { finished = true; });
    // Waits for the state, not the callback: with bounce on, Stop is reached first and the
    // callback follows later. 0.1 s after the stop the container must hang more than 10 units low;
    // 0.3 s after it, it must be back at restY.
    ASSERT_TRUE(RunUntil(nullptr, &reel, 1.0f / 60.0f, 5.0f,
                         [&] { return reel.state() == SlotMachineSlot::State::Stop; }));
    host_.StepSeconds(0.1f);
    EXPECT_FALSE(finished);
    EXPECT_LT(config.slotTransform->transform().localPosition().y, restY - 10.0f);
    host_.StepSeconds(0.2f);
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(config.slotTransform->transform().localPosition().y, restY);
}

TEST_F(SlotMachineTest, WithoutBounceTheCentreCardIsHighlightedAtOnce) {
    SlotMachineSlotConfig config = MakeReel(0);
    SlotMachineSlot reel;
    ASSERT_TRUE(reel.Init(config));
    bool finished = false;
    reel.RollToIndex(4, 2, 5, 2, false, [&finished] { finished = true; });
    ASSERT_TRUE(RunUntil(nullptr, &reel, 1.0f / 60.0f, 5.0f, [&] { return finished; }));
    EXPECT_EQ(reel.state(), SlotMachineSlot::State::Stop);
    auto* centre = dynamic_cast<TextSlot*>(reel.Card(reel.CenterCardIndex()));
    ASSERT_TRUE(centre);
    // The colour has to be in place by the frame of the callback, while the scale gets 0.4 s more
    // to reach 1.2.
    EXPECT_EQ(centre->gameObject()->GetComponent<engine::Image>()->color, centre->effectColor);
    host_.StepSeconds(0.4f);
    EXPECT_NEAR(centre->gameObject()->transform().localScale().x, 1.2f, 1e-4f);
}

TEST_F(SlotMachineTest, OneFrameMovesTheCardsAtMostOnePitch) {
    SlotMachineSlotConfig config = MakeReel(0);
    SlotMachineSlot reel;
    ASSERT_TRUE(reel.Init(config));
    reel.RollToIndex(5, 2, 20, 1, true, {});
    const float before = CardY(config, 2);
    // The limit equals the frame length and the condition is true at once, so exactly one frame
    // runs. Without the cap card 2 would drop two pitches.
    RunUntil(nullptr, &reel, 0.1f, 0.1f, [] { return true; });
    EXPECT_FLOAT_EQ(CardY(config, 2), before - kPitch);  // 0.1 s at 20 cards a second, capped
}

TEST_F(SlotMachineTest, ConfigurationsThatCannotRollAreRefused) {
    SlotMachineSlot reel;
    EXPECT_FALSE(reel.Init(MakeReel(0, 4)));  // fewer entries than cards
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "4 data entries for 5 cards"), 1);
    reel.RollToIndex(1, 2, 3, 1, false, {});
    EXPECT_EQ(reel.state(), SlotMachineSlot::State::Stop);

    SlotMachineData four;
    for (int k = 0; k < 4; ++k) four.slotDataList.push_back(MakeReel(k));
    SlotMachine machine;
    EXPECT_FALSE(machine.Init(four));
    machine.Start({0, 0, 0, 0, 0}, {}, 1);  // logged, nothing rolls
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "Start before Init"), 1);

    SlotMachineSlot good;
    ASSERT_TRUE(good.Init(MakeReel(5)));
    // 12 lies beyond the ten entries. Such an index is reported but not refused, unlike a bad
    // configuration: the reel leaves Stop for SpeedUp.
    good.RollToIndex(12, 2, 3, 1, false, {});
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error, "index out of cards range"), 1);
    EXPECT_EQ(good.state(), SlotMachineSlot::State::SpeedUp);  // rolled anyway
}

TEST_F(SlotMachineTest, SlotShowsThePictureAtItsPathAndDropsItsBorderOnRefresh) {
    builtgame::InstallPackagedContent();
    engine::GameObject* obj = engine::GameObject::Create("Card", uiClone_, true);
    obj->AddComponent<engine::Image>();
    auto* slot = obj->AddComponent<Slot>();
    slot->OnRefreshCard("UI/Pic/UIFlyBalloon/balloon_red");
    EXPECT_TRUE(obj->GetComponent<engine::Image>()->sprite);
    EXPECT_EQ(slot->GetCardId(), "UI/Pic/UIFlyBalloon/balloon_red");
    slot->AddEffect();
    ASSERT_TRUE(slot->effect());
    EXPECT_EQ(slot->effect()->parent(), obj);
    engine::GameObject* copy = engine::GameObject::Instantiate(*obj, uiClone_);
    EXPECT_EQ(copy->GetComponent<Slot>()->effect()->parent(), copy);  // a copy keeps its own border
    engine::GameObject::DestroyImmediate(copy);
    slot->OnRefreshCard("UI/Pic/UIFlyBalloon/balloon_blue");
    // The slot must let go of its border at once; the children are counted only after a frame has
    // run.
    EXPECT_EQ(slot->effect(), nullptr);
    host_.Step();
    EXPECT_EQ(obj->childCount(), 0);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

}  // namespace
