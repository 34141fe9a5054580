/*
 * Keeps a record for each entry but gives item objects just to a run of consecutive indices,
 * recycling the objects through a queue. AddItem and ClearAll change the records, while
 * CheckVisibility compares the current run with the previous one, fills the entries that came into
 * it and frees those that left. Subclasses supply the axis arithmetic through virtual functions.
 * Their Awake must set the row or column step before calling the Awake here, which works out the
 * length of the run from it.
 */
#include "ui/CustomLayout.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "util/myHelp.h"

// Does nothing for an entry out of view, whose item reference is null.
void SVItemPosData::RefreshPos() const {
    if (CloneItemObj) CloneItemObj->transform().SetLocalPosition(_ItemPos);
}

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
    _countCanShow = CountFor(ViewportExtent());
    ResizeContainer();
}

void CustomLayout::AddItem(int id) {
    SVItemPosData entry;
    entry._id = id;
    // The index equals the entry's position in the vector, because both start at 0, grow together
    // here and are reset together in ClearAll. CheckVisibility relies on this when it addresses
    // entries by index.
    entry._index = _index++;
    entry._ItemPos = EntryPosition(entry._index);
    _listAllSVItemData.push_back(entry);
    ResizeContainer();
    // The container has just been resized, so the items in view are put back at their stored local
    // positions.
    for (int index : _listNowShowIndex) _listAllSVItemData[static_cast<std::size_t>(index)].RefreshPos();
}

// The index lists must be emptied along with the entries, since AddItem uses the shown indices to
// address the vector without a range check. The pool is emptied because its objects are children
// of this one and go with them.
void CustomLayout::ClearAll() {
    _listAllSVItemData.clear();
    _listNowShowIndex.clear();
    _listLastShowIndex.clear();
    _objPool.clear();
    _index = 0;
    myHelp::ClearChilds(gameObject());
    ResizeContainer();
}

void CustomLayout::CheckVisibility() {
    const int first = FirstInView();
    _listNowShowIndex.clear();
    // With first 4, room for 6 and 8 entries in all, the run is 4, 5, 6, 7: the entry count cuts
    // it short.
    for (int index = first; index < first + _countCanShow && index < Count(); ++index)
        _listNowShowIndex.push_back(index);

    const auto contains = [](const std::vector<int>& list, int value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    std::vector<int> added;
    std::vector<int> removed;
    for (int index : _listNowShowIndex)
        if (!contains(_listLastShowIndex, index)) added.push_back(index);
    for (int index : _listLastShowIndex)
        if (!contains(_listNowShowIndex, index)) removed.push_back(index);
    // An unchanged run ends the check here, so the handlers are not called again for items already
    // on show.
    if (added.empty() && removed.empty()) return;
    _listLastShowIndex = _listNowShowIndex;

    for (int index : added) {
        SVItemPosData& entry = _listAllSVItemData[static_cast<std::size_t>(index)];
        engine::GameObject* item = TakeItemObject(entry);
        if (!item) return;
        entry.CloneItemObj = item;
        item->SetActive(true);
        if (NameItemsById()) item->SetName(std::to_string(entry._id));
        OnShowItem.Invoke(item, entry._id);
    }
    // Freeing comes after filling. When the run moves from 0-5 to 1-6, entry 6 takes a pooled
    // object or a new clone before entry 0 gives its own back.
    for (int index : removed) {
        if (index >= Count()) continue;
        SVItemPosData& entry = _listAllSVItemData[static_cast<std::size_t>(index)];
        // The entry gives up its reference before the handler runs; the local copy carries the
        // object on into the pool.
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
    // The item template is kept as a link here and looked up in ResolveLinks. Other keys are
    // offered to the subclass first and then to the base class.
    if (key == "ItemObj") return KeepLink(key, value);
    if (ReadSetting(key, value)) return true;
    return Behaviour::ReadProperty(key, value, assets);
}

void CustomLayout::ResolveLinks(const engine::GameObject& root) {
    if (engine::GameObject* target = LinkTarget("ItemObj", *gameObject(), root)) ItemObj = target;
    ClearLinks();
}

void CustomLayout::RemapRefs(const engine::CloneMap& map) {
    ItemObj = map.Remap(ItemObj);
}
