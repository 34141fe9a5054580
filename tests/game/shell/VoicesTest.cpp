/*
 * Collects the phrases the game can speak and checks that each loads as a clip of more than a
 * quarter of a second from Audio/Voice. The keys are taken from window templates, animal names and
 * table rows, so a reworded label or a new row fails here until a clip with that exact name
 * exists.
 */
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/GameTables.h"
#include "data/TableAnimalShap.h"
#include "data/TableDuck.h"
#include "data/TableFarmOrWild.h"
#include "data/TableManager.h"
#include "data/TableMathColor.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "engine/core/Asset.h"
#include "engine/template/Template.h"
#include "engine/ui/Text.h"
#include "resources/ResourcesManager.h"

namespace {

using VoicesTest = BuiltGameFixture;

// Reads the label from the template without opening the window. A missing template, child or Text
// component falls through to one recorded failure and an empty string, so the caller carries on.
std::string TemplateText(const std::string& window, const std::string& path) {
    auto layout =
        ResourcesManager::Instance().LoadResource<engine::Template>("UI/Remote/Prefabs/" + window + "/" + window);
    const engine::GameObject* child = layout ? layout->Root().Find(path) : nullptr;
    const auto* text = child ? child->GetComponent<engine::Text>() : nullptr;
    EXPECT_NE(text, nullptr) << window << "/" << path;
    return text ? text->text : std::string();
}

// The member pointer picks which column to collect. An empty table fails too, since it would
// otherwise add no keys and go unnoticed.
template <typename Row>
void AddNames(std::vector<std::string>& keys, std::string Row::*name) {
    auto rows = TableManager::Instance().GetTable<Row>();
    ASSERT_TRUE(rows && !rows->empty());
    for (const auto& row : *rows) keys.push_back((*row).*name);
}

// What the game will say comes from its own names (the kinds, the pictures of the table rows) and
// its own windows: each has a clip in the built content.
TEST_F(VoicesTest, EveryInstructionKindAndPieceNameHasItsClip) {
    GameTables::LoadAll();
    std::vector<std::string> keys{"找一找", "你真棒！", TemplateText("UIExit", "TxtTips"),
                                  TemplateText("UIFarmOrWild", "Farm/Label/Text"),
                                  TemplateText("UIFarmOrWild", "Wild/Label/Text")};
    // Each of the 12 kinds gives three keys, the bare name and the name after each of two
    // lead-ins, so 36 in all.
    for (int kind = 0; kind < 12; ++kind) {
        const std::string name = DataManager::Instance().GetAnimalNameByType(kind);
        for (const char* before : {"", "找一找", "对了，是"}) keys.push_back(before + name);
    }
    for (const char* window : {"UISelectShap", "UISelectShapSea", "UIDuck", "UIAnimalShap", "UIMatchColor",
                               "UIFarmOrWild"})
        keys.push_back(TemplateText(window, "Title/Text"));
    AddNames(keys, &TableShap::Element);
    AddNames(keys, &TableShapSea::Element);
    AddNames(keys, &TableAnimalShap::Element);
    AddNames(keys, &TableDuck::Element);
    AddNames(keys, &TableMathColor::Boy);
    AddNames(keys, &TableFarmOrWild::Res2D);
    // Cleared here so that the error count at the end covers only the loading of the clips.
    host_.logs().Clear();
    // A repeated name is merely loaded again. The first missing clip ends the test, while a clip
    // that is too short is reported and the loop goes on.
    for (const std::string& key : keys) {
        auto clip = ResourcesManager::Instance().LoadResource<engine::AudioClip>("Audio/Voice/" + key);
        ASSERT_NE(clip, nullptr) << key;
        EXPECT_GT(clip->length(), 0.25f) << key;
    }
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
}

}  // namespace
