#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "engine/template/Template.h"
#include "engine/ui/Text.h"
#include "resources/ResourcesManager.h"

namespace {

using VoicesTest = BuiltGameFixture;

// What the game will say comes from its own names (the kinds) and its own windows: each of
// these has a clip in the built content, so speaking it plays that clip and warns of nothing.
TEST_F(VoicesTest, EveryKindItsSearchAndEveryInstructionIsSpoken) {
    std::vector<std::string> texts{"找一找", "你真棒！"};
    for (int kind = 0; kind < 12; ++kind) {
        const std::string name = DataManager::Instance().GetAnimalNameByType(kind);
        texts.push_back(name);
        texts.push_back("找一找" + name);
    }
    for (const char* window : {"UISelectShap", "UISelectShapSea", "UIDuck", "UIMatchColor", "UIFarmOrWild"}) {
        const std::string name(window);
        auto layout = ResourcesManager::Instance().LoadResource<engine::Template>("UI/Remote/Prefabs/" +
                                                                                  name + "/" + name);
        ASSERT_NE(layout, nullptr) << window;
        const engine::GameObject* title = layout->Root().Find("Title/Text");
        ASSERT_NE(title, nullptr) << window;
        texts.push_back(title->GetComponent<engine::Text>()->text);
    }
    host_.logs().Clear();
    for (const std::string& text : texts) {
        audio_->Clear();
        AudioManager::Instance().PlayVoice(text);
        host_.Step();
        ASSERT_EQ(audio_->Playing().size(), 1u) << text;
        EXPECT_EQ(audio_->Playing()[0].clipName, text);
        EXPECT_GT(audio_->Playing()[0].length, 0.3f) << text;
    }
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

}  // namespace
