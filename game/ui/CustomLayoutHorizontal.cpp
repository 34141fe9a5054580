/*
 * Supplies the x-axis arithmetic of the recycling list: where an entry's centre lies, how many
 * columns to fill, which index comes first and how wide the content is. Counting and scrolling
 * rest on one column step, item width plus space, which Awake stores before the base Awake asks
 * for the count. The widths therefore have to be set before Awake.
 */
#include "ui/CustomLayoutHorizontal.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/RectTransform.h"
#include "engine/template/JsonRead.h"

void CustomLayoutHorizontal::Awake() {
    _rowWidth = ItemWidth + ItemSpace;
    _columnW = _rowWidth;
    CustomLayout::Awake();
}

glm::vec3 CustomLayoutHorizontal::EntryPosition(int index) const {
    // With LeftSpace 10, ItemWidth 200 and ItemSpace 20, the centre of index 2 is at 10 + 100 +
    // 220 * 2 = 550.
    return {LeftSpace + ItemWidth * 0.5f + (ItemWidth + ItemSpace) * static_cast<float>(index), 0.0f, 0.0f};
}

int CustomLayoutHorizontal::CountFor(float viewportExtent) const {
    if (_columnW <= 0.0f) return 0;
    // The added 1 leaves room for a column cut by the viewport's edge: a width of 800 with step
    // 220 gives 3.64 + 1, rounded up to 5.
    return static_cast<int>(std::ceil(std::abs(viewportExtent) / _columnW + 1.0f));
}

float CustomLayoutHorizontal::ViewportExtent() const {
    engine::RectTransform* viewport = Viewport();
    return viewport ? viewport->rect().width : 0.0f;
}

int CustomLayoutHorizontal::FirstInView() const {
    if (_columnW <= 0.0f) return 0;
    // The cast cuts towards zero: x = -500 with step 220 gives -2.27, so -2, and index 2 comes
    // first. Content pulled right past its start gives 0.
    const int t = static_cast<int>(transform().localPosition().x / _columnW);
    return t > 0 ? 0 : std::abs(t);
}

void CustomLayoutHorizontal::ResizeContainer() {
    engine::RectTransform* container = Container();
    if (!container) return;
    const float n = static_cast<float>(Count());
    // The entries have one gap fewer than their number: three entries of width 200 with space 20
    // and 10 at either end need 20 + 40 + 600 = 660.
    const float width = RightSpace + LeftSpace + ItemSpace * (n - 1.0f) + ItemWidth * n;
    container->SetSizeDelta({width, container->sizeDelta().y});
}

int CustomLayoutHorizontal::GetIndexById(int id) const {
    for (const SVItemPosData& entry : Items())
        if (entry._id == id) return entry.Index();
    return -1;
}

void CustomLayoutHorizontal::SetShowPlace(int id) {
    const int index = GetIndexById(id);
    float x = 0.0f;
    // In ascending order the content moves left by whole columns: index 3 with step 220 gives x =
    // -660, from which FirstInView gets 3 again.
    if (_orderStyle == OrderStyle::AscendingOrder)
        x = _rowWidth * static_cast<float>(-index);
    else if (_orderStyle == OrderStyle::DescendingOrder)
        x = _rowWidth * (static_cast<float>(Count() - index) - 2.5f);
    else
        return;
    engine::Transform& t = transform();
    const glm::vec3 p = t.localPosition();
    t.SetLocalPosition({x, p.y, p.z});
}

bool CustomLayoutHorizontal::ReadSetting(std::string_view key, const nlohmann::json& value) {
    if (key == "ItemSpace") return engine::json::Read(value, ItemSpace);
    if (key == "LeftSpace") return engine::json::Read(value, LeftSpace);
    if (key == "RightSpace") return engine::json::Read(value, RightSpace);
    if (key == "ItemWidth") return engine::json::Read(value, ItemWidth);
    return false;
}
