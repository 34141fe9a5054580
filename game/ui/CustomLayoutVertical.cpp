/*
 * Supplies the y-axis arithmetic of the recycling list, with entries running downwards from the
 * top of the content. Awake stores the row step, item height plus space, before the base Awake
 * uses it for the row count. Scrolling is read from the content's top offset, and the run of
 * filled rows starts a row early as a margin.
 */
#include "ui/CustomLayoutVertical.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/template/JsonRead.h"

void CustomLayoutVertical::Awake() {
    _rowHeight = ItemHeight + ItemSpace;
    _rowH = _rowHeight;
    CustomLayout::Awake();
}

glm::vec3 CustomLayoutVertical::EntryPosition(int index) const {
    // With TopSpace 10, ItemHeight 100 and ItemSpace 20, the centre of index 2 is at -(10 + 50 +
    // 120 * 2) = -300.
    return {0.0f, -(TopSpace + ItemHeight * 0.5f + (ItemHeight + ItemSpace) * static_cast<float>(index)),
            0.0f};
}

int CustomLayoutVertical::CountFor(float viewportExtent) const {
    if (_rowH <= 0.0f) return 0;
    // Three rows are added to those that fill the viewport, since FirstInView uses one of them
    // above the view: a height of 600 with step 120 gives 5 + 3 = 8.
    return static_cast<int>(std::ceil(std::abs(viewportExtent) / _rowH)) + 3;
}

float CustomLayoutVertical::ViewportExtent() const {
    engine::RectTransform* viewport = Viewport();
    return viewport ? viewport->rect().height : 0.0f;
}

int CustomLayoutVertical::FirstInView() const {
    engine::RectTransform* container = Container();
    if (!container || _rowH <= 0.0f) return 0;
    // An offset of 400 with step 120 gives 3.33, cut to 3, less 1 for the margin, so row 2. At the
    // top this gives -1, which the next line raises to 0 because the result is used as an entry
    // index.
    const int first = static_cast<int>(container->offsetMax().y / _rowH) - 1;
    return first < 0 ? 0 : first;
}

void CustomLayoutVertical::ResizeContainer() {
    engine::RectTransform* container = Container();
    if (!container) return;
    const float n = static_cast<float>(Count());
    // The lower edge drops by the amount the content exceeds the viewport: ten rows of step 120
    // without end spaces in a height of 600 give -(1200 - 600) = -600.
    const float bottom = -(BottomSpace + TopSpace + n * ItemSpace + n * ItemHeight - ViewportExtent());
    container->SetOffsetMin({container->offsetMin().x, bottom});
}

void CustomLayoutVertical::SetShowPlace(int id) {
    float y = 0.0f;
    // The id is used directly as a row number, without the lookup the horizontal list does, so
    // callers need ids that match the entry order 0, 1, 2.
    if (_orderStyle == OrderStyle::AscendingOrder)
        y = (static_cast<float>(id) + 1.5f) * _rowHeight;
    else if (_orderStyle == OrderStyle::DescendingOrder)
        y = (static_cast<float>(Count() - id) - 2.5f) * _rowHeight;
    else
        return;
    engine::Transform& t = transform();
    const glm::vec3 p = t.localPosition();
    t.SetLocalPosition({p.x, y, p.z});
}

bool CustomLayoutVertical::ReadSetting(std::string_view key, const nlohmann::json& value) {
    if (key == "ItemSpace") return engine::json::Read(value, ItemSpace);
    if (key == "TopSpace") return engine::json::Read(value, TopSpace);
    if (key == "BottomSpace") return engine::json::Read(value, BottomSpace);
    if (key == "ItemHeight") return engine::json::Read(value, ItemHeight);
    return false;
}
