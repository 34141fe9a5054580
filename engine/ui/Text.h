// Text: a string drawn inside the object's rectangle.
//
//   auto* label = obj->GetComponent<engine::Text>();
//   label->text = "哈哈，请点击这里";
//   label->alignment = engine::TextAnchor::MiddleCenter;
//
// With bestFit the backend shrinks the size (down to resizeTextMinSize) until the text fits.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where content sits inside a rectangle (texts, layout groups).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// (0,0) for UpperLeft ... (1,1) for LowerRight: x from the left, y from the top.
glm::vec2 AnchorFraction(TextAnchor anchor);
bool ReadTextAnchor(const nlohmann::json& value, TextAnchor& out);

class Text : public ClonableComponent<Text, Graphic> {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
};

}  // namespace engine
