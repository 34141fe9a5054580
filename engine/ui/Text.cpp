/*
 * Maps template properties onto a text's fields, reading enum values by name, and converts an
 * anchor into fractions of a rectangle. Keys it does not know go on to Graphic.
 */
#include "engine/ui/Text.h"

#include "engine/template/JsonRead.h"

namespace engine {

namespace {
// Same order as the enumerators of TextAnchor; a change to one needs the same change in the other.
const char* const kAnchorNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
const char* const kStyleNames[] = {"Normal", "Bold", "Italic", "BoldAndItalic"};
}  // namespace

glm::vec2 AnchorFraction(TextAnchor anchor) {
    int i = static_cast<int>(anchor);
    // Relies on the enum running row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives
    // x = 1 and 5 / 3 = 1 gives y = 0.5.
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

bool ReadTextAnchor(const nlohmann::json& value, TextAnchor& out) {
    return json::ReadEnum(value, kAnchorNames, out);
}

bool Text::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "text") return json::Read(value, text);
    if (key == "fontSize") return json::Read(value, fontSize);
    if (key == "fontStyle") return json::ReadEnum(value, kStyleNames, fontStyle);
    if (key == "alignment") return ReadTextAnchor(value, alignment);
    if (key == "lineSpacing") return json::Read(value, lineSpacing);
    if (key == "bestFit") return json::Read(value, bestFit);
    if (key == "resizeTextMinSize") return json::Read(value, resizeTextMinSize);
    if (key == "resizeTextMaxSize") return json::Read(value, resizeTextMaxSize);
    return Graphic::ReadProperty(key, value, assets);
}

}  // namespace engine
