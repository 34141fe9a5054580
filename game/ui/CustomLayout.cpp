/*
 * Keeps a long scroll list on a small set of item objects. Awake works out the row length and how
 * many rows to keep ready, AddItem records entries at fixed positions and lengthens the content,
 * and CheckVisibility compares the rows near the viewport with those of its last run, then shows,
 * hides and pools objects to match. Both directions share this code and differ through the
 * AxisRules table picked in the constructor.
 */
#include "ui/CustomLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/template/JsonRead.h"
#include "util/myHelp.h"

// Everything in which the list down and the list across differ.
struct CustomLayout::AxisRules {
    int coordinate;       // 0: x, 1: y
    float along;          // the sign of the entries' positions on it
    bool stretched;       // the content spans its viewport, so its far offset sets its length
    int rowsBefore;       // rows kept ready before the first one in view
    int rowsAfter;        // and after the last one in view
    bool spaceAfterLast;  // the content's length counts a gap after the last entry too
    bool namesItemsById;  // an item object is named after its entry's id
    bool placesById;      // SetShowPlace takes an id (else an index)
    float placeLead;      // rows SetShowPlace scrolls beyond the entry, in ascending order
    std::string_view sizeKey, startKey, endKey;
};

namespace {

// Designated initializers must follow the order of the fields in AxisRules, so a new field goes in
// at the same place in both tables.
constexpr CustomLayout::AxisRules kDown{.coordinate = 1,
                                        .along = -1.0f,
                                        .stretched = true,
                                        .rowsBefore = 1,
                                        .rowsAfter = 2,
                                        .spaceAfterLast = true,
                                        .namesItemsById = true,
                                        .placesById = false,
                                        .placeLead = 1.5f,
                                        .sizeKey = "ItemHeight",
                                        .startKey = "TopSpace",
                                        .endKey = "BottomSpace"};
constexpr CustomLayout::AxisRules kAcross{.coordinate = 0,
                                          .along = 1.0f,
                                          .stretched = false,
                                          .rowsBefore = 0,
                                          .rowsAfter = 1,
                                          .spaceAfterLast = false,
                                          .namesItemsById = false,
                                          .placesById = true,
                                          .placeLead = 0.0f,
                                          .sizeKey = "ItemWidth",
                                          .startKey = "LeftSpace",
                                          .endKey = "RightSpace"};

}  // namespace

void SVItemPosData::RefreshPos() const {
    if (CloneItemObj) CloneItemObj->transform().SetLocalPosition(_ItemPos);
}

CustomLayout::CustomLayout(LayoutAxis axis) : _rules(axis == LayoutAxis::Vertical ? &kDown : &kAcross) {}

engine::RectTransform* CustomLayout::Container() const {
    return gameObject()->rectTransform();
}

engine::RectTransform* CustomLayout::Viewport() const {
    engine::GameObject* parent = gameObject()->parent();
    return parent ? parent->rectTransform() : nullptr;
}

void CustomLayout::Awake() {
    if (!Container() || !Viewport())
        engine::Log::Error(gameObject()->name(), ": a recycling list needs a UI object under a UI viewport");
    _row = ItemSize + ItemSpace;
    // With a viewport 400 long and rows of 60, ceil(6.67) gives 7, so the list down keeps 1 + 7 +
    // 2 = 10 rows ready. A row length of 0 or less gives 0, which avoids the division and shows
    // nothing.
    _countCanShow = _row <= 0.0f ? 0
                                 : _rules->rowsBefore +
                                       static_cast<int>(std::ceil(std::abs(ViewportExtent()) / _row)) +
                                       _rules->rowsAfter;
    ResizeContainer();
}

// Gives the centre of the entry. Down, with a start space of 5, size 50 and gap 10, index 2 lies
// at -(5 + 25 + 120) = -150.
glm::vec3 CustomLayout::EntryPosition(int index) const {
    glm::vec3 position(0.0f);
    position[_rules->coordinate] =
        _rules->along * (StartSpace + ItemSize * 0.5f + (ItemSize + ItemSpace) * static_cast<float>(index));
    return position;
}

float CustomLayout::ViewportExtent() const {
    engine::RectTransform* viewport = Viewport();
    return viewport ? viewport->rect().size()[_rules->coordinate] : 0.0f;
}

int CustomLayout::FirstInView() const {
    if (_row <= 0.0f) return 0;
    // How far the content has been scrolled on from its start.
    float scrolled = 0.0f;
    if (!_rules->stretched) {
        scrolled = -_rules->along * transform().localPosition()[_rules->coordinate];
    } else if (engine::RectTransform* container = Container()) {
        scrolled = container->offsetMax()[_rules->coordinate];
    }
    // The cast cuts to whole rows: 200 scrolled over rows of 60 gives 3, less the one row before
    // makes 2. Content pulled back beyond its start is held at 0.
    return std::max(0, static_cast<int>(scrolled / _row) - _rules->rowsBefore);
}

void CustomLayout::ResizeContainer() {
    engine::RectTransform* container = Container();
    if (!container) return;
    const float n = static_cast<float>(Count());
    const float gaps = _rules->spaceAfterLast ? n : n - 1.0f;
    const float length = EndSpace + StartSpace + gaps * ItemSpace + n * ItemSize;
    const int axis = _rules->coordinate;
    if (_rules->stretched) {
        glm::vec2 offset = container->offsetMin();
        // The far offset alone carries the length: ten entries of 50 with gaps of 10 and 5 at both
        // ends make 610, so in a viewport of 400 it becomes -210.
        offset[axis] = -(length - ViewportExtent());
        container->SetOffsetMin(offset);
    } else {
        glm::vec2 size = container->sizeDelta();
        size[axis] = length;
        container->SetSizeDelta(size);
    }
}

void CustomLayout::AddItem(int id) {
    SVItemPosData entry;
    entry._id = id;
    // The counter runs in step with the vector and ClearAll resets both, so an entry's index is
    // also its position in the vector.
    entry._index = _index++;
    entry._ItemPos = EntryPosition(entry._index);
    _listAllSVItemData.push_back(entry);
    ResizeContainer();
    // Resizing the content can shift its children, so the items in view are put back on their
    // stored positions.
    for (int index : _listNowShowIndex) _listAllSVItemData[static_cast<std::size_t>(index)].RefreshPos();
}

// Both index lists must go with the entries: leftover indices could point past the end, or make
// the next check take new entries for ones already shown. OnDelItem is not raised for the objects
// removed here.
void CustomLayout::ClearAll() {
    _listAllSVItemData.clear();
    _listNowShowIndex.clear();
    _listLastShowIndex.clear();
    _objPool.clear();
    _index = 0;
    myHelp::ClearChilds(gameObject());
    ResizeContainer();
}

int CustomLayout::GetIndexById(int id) const {
    for (const SVItemPosData& entry : _listAllSVItemData)
        if (entry._id == id) return entry.Index();
    return -1;
}

void CustomLayout::SetShowPlace(int id) {
    const int index = _rules->placesById ? GetIndexById(id) : id;
    float at = 0.0f;
    // Down, index 4 with rows of 60 gives (4 + 1.5) * 60 = 330; across, index 3 with rows of 220
    // gives -660. Descending, index 2 of 10 gives (8 - 2.5) * 60 = 330.
    if (_orderStyle == OrderStyle::AscendingOrder)
        at = 0.0f -
             _rules->along * (static_cast<float>(index) + _rules->placeLead) * _row;  // against the entries
    else if (_orderStyle == OrderStyle::DescendingOrder)
        at = (static_cast<float>(Count() - index) - 2.5f) * _row;
    else
        return;
    engine::Transform& t = transform();
    glm::vec3 p = t.localPosition();
    p[_rules->coordinate] = at;
    t.SetLocalPosition(p);
}

void CustomLayout::CheckVisibility() {
    const int first = FirstInView();
    _listNowShowIndex.clear();
    for (int index = first; index < first + _countCanShow && index < Count(); ++index)
        _listNowShowIndex.push_back(index);

    const auto contains = [](const std::vector<int>& list, int value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    // When the rows kept ready move from 2 to 11 on to 3 to 12, only 12 is added and only 2
    // removed; those between keep their objects.
    std::vector<int> added;
    std::vector<int> removed;
    for (int index : _listNowShowIndex)
        if (!contains(_listLastShowIndex, index)) added.push_back(index);
    for (int index : _listLastShowIndex)
        if (!contains(_listNowShowIndex, index)) removed.push_back(index);
    // While the same rows stay in view, the step ends here without touching objects or raising
    // events.
    if (added.empty() && removed.empty()) return;
    _listLastShowIndex = _listNowShowIndex;

    for (int index : added) {
        SVItemPosData& entry = _listAllSVItemData[static_cast<std::size_t>(index)];
        engine::GameObject* item = TakeItemObject(entry);
        if (!item) return;
        entry.CloneItemObj = item;
        item->SetActive(true);
        if (_rules->namesItemsById) item->SetName(std::to_string(entry._id));
        OnShowItem.Invoke(item, entry._id);
    }
    for (int index : removed) {
        if (index >= Count()) continue;
        SVItemPosData& entry = _listAllSVItemData[static_cast<std::size_t>(index)];
        // Held in a local because the entry gives up its reference before the object reaches the
        // pool.
        engine::Ref<engine::GameObject> item = entry.CloneItemObj;
        entry.CloneItemObj = nullptr;
        if (!item) continue;
        item->SetActive(false);
        OnDelItem.Invoke(item.Get(), entry._id);
        _objPool.push_back(item);
    }
}

engine::GameObject* CustomLayout::TakeItemObject(const SVItemPosData& entry) {
    while (!_objPool.empty()) {
        engine::Ref<engine::GameObject> pooled = _objPool.front();
        _objPool.pop_front();
        if (!pooled) continue;  // destroyed by its owner meanwhile
        // A pooled object still stands where its last entry was, so it has to be moved.
        pooled->transform().SetLocalPosition(entry._ItemPos);
        return pooled.Get();
    }
    if (!ItemObj) {
        engine::Log::Error(gameObject()->name(), ": the recycling list has no item template");
        return nullptr;
    }
    return myHelp::CloneAndSetParent(*ItemObj, *gameObject(), entry._ItemPos,
                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f), true);
}

bool CustomLayout::ReadProperty(std::string_view key, const nlohmann::json& value,
                                engine::AssetResolver& assets) {
    if (key == "ItemObj") return KeepLink(key, value);
    if (key == "ItemSpace") return engine::json::Read(value, ItemSpace);
    // These keys depend on the direction: "ItemWidth" in a list down is not taken here and goes on
    // to the base class.
    if (key == _rules->sizeKey) return engine::json::Read(value, ItemSize);
    if (key == _rules->startKey) return engine::json::Read(value, StartSpace);
    if (key == _rules->endKey) return engine::json::Read(value, EndSpace);
    return Behaviour::ReadProperty(key, value, assets);
}

void CustomLayout::ResolveLinks(const engine::GameObject& root) {
    if (engine::GameObject* target = LinkTarget("ItemObj", *gameObject(), root)) ItemObj = target;
    ClearLinks();
}

void CustomLayout::RemapRefs(const engine::CloneMap& map) {
    // Lets a cloned list refer to the clone of its item template when that was copied along with
    // it.
    ItemObj = map.Remap(ItemObj);
}
