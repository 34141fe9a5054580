// CustomLayout: the recycling scroll list, down (CustomLayoutVertical: the log of the debug
// console) or across (CustomLayoutHorizontal). The behaviour sits on the content object of a
// scroll view; entries are ids appended in order, and only the entries near the viewport get item
// objects, taken from a pool (first in, first out) or cloned from ItemObj.
//
//   auto* list = content->GetComponent<CustomLayoutVertical>();
//   list->OnShowItem.AddListener([](engine::GameObject* item, int id) { /* fill item for id */ });
//   list->AddItem(42);    // its item appears at the next fixed step if it is in view
//   list->ClearAll();     // entries and item objects go (the objects at the end of the frame)
//
// Down, the content is stretched over its viewport with its pivot on the top edge, scrolling down
// raises its top offset, items are named after their entry id and SetShowPlace takes an entry
// index:
//   {"type": "CustomLayoutVertical", "ItemHeight": 50, "ItemSpace": 10, "TopSpace": 5,
//    "BottomSpace": 5, "ItemObj": "/ConsolePage/LogItem"}
// Across, the content has its pivot on the left edge, scrolling right moves its local x below 0,
// items keep their template's name and SetShowPlace takes an entry id:
//   {"type": "CustomLayoutHorizontal", "ItemWidth": 200, "ItemSpace": 20, "LeftSpace": 10,
//    "RightSpace": 10, "ItemObj": "../Card"}
//
// The visibility check runs on the fixed step, so OnShowItem never comes within the AddItem call.
// Objects freed in one check are reused from the next check on.
#pragma once

#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/template/TemplateLinks.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class RectTransform;
}

enum class OrderStyle { AscendingOrder = 0, DescendingOrder = 1 };
enum class LayoutAxis { Vertical, Horizontal };

// One entry of a list: a plain record; only entries in view hold an item object.
struct SVItemPosData {
    int _id = 0;
    int _index = 0;
    glm::vec3 _ItemPos{0.0f};
    engine::Ref<engine::GameObject> CloneItemObj;

    int Index() const { return _index; }
    void RefreshPos() const;
};

class CustomLayout : public engine::Behaviour, public engine::TemplateLinks {
public:
    engine::UiEvent<engine::GameObject*, int> OnShowItem;
    engine::UiEvent<engine::GameObject*, int> OnDelItem;
    engine::Ref<engine::GameObject> ItemObj;  // the item template (template member "ItemObj")
    // Along the axis: an entry's length ("ItemHeight" / "ItemWidth"), the gap between entries,
    // the space before the first ("TopSpace" / "LeftSpace") and after the last ("BottomSpace" /
    // "RightSpace"). Read at wake-up.
    float ItemSize = 100.0f;
    float ItemSpace = 0.0f;
    float StartSpace = 0.0f;
    float EndSpace = 0.0f;

    void AddItem(int id);
    void ClearAll();
    void SetOrderStyle(OrderStyle style) { _orderStyle = style; }
    // Scrolls to an entry (an id across, an index down; see above).
    void SetShowPlace(int id);
    // The index of the first entry with that id, or -1.
    int GetIndexById(int id) const;

    void Awake() override;
    void FixedUpdate() override { CheckVisibility(); }

    int CountCanShow() const { return _countCanShow; }
    const std::vector<SVItemPosData>& Items() const { return _listAllSVItemData; }
    const std::vector<int>& ShowIndices() const { return _listNowShowIndex; }
    std::size_t PoolSize() const { return _objPool.size(); }

    bool ReadProperty(std::string_view key, const nlohmann::json& value,
                      engine::AssetResolver& assets) override;
    void ResolveLinks(const engine::GameObject& templateRoot) override;
    void RemapRefs(const engine::CloneMap& map) override;

    struct AxisRules;

protected:
    explicit CustomLayout(LayoutAxis axis);

private:
    glm::vec3 EntryPosition(int index) const;
    float ViewportExtent() const;
    int FirstInView() const;
    void ResizeContainer();
    void CheckVisibility();
    engine::GameObject* TakeItemObject(const SVItemPosData& entry);
    engine::RectTransform* Container() const;
    engine::RectTransform* Viewport() const;
    int Count() const { return static_cast<int>(_listAllSVItemData.size()); }

    const AxisRules* _rules;
    OrderStyle _orderStyle = OrderStyle::AscendingOrder;
    float _row = 0.0f;  // an entry and its gap, fixed at wake-up
    std::vector<SVItemPosData> _listAllSVItemData;
    std::vector<int> _listNowShowIndex;
    std::vector<int> _listLastShowIndex;
    std::deque<engine::Ref<engine::GameObject>> _objPool;
    int _countCanShow = 0;
    int _index = 0;
};

class CustomLayoutVertical : public engine::ClonableComponent<CustomLayoutVertical, CustomLayout> {
public:
    CustomLayoutVertical() : ClonableComponent(LayoutAxis::Vertical) {}
};

class CustomLayoutHorizontal : public engine::ClonableComponent<CustomLayoutHorizontal, CustomLayout> {
public:
    CustomLayoutHorizontal() : ClonableComponent(LayoutAxis::Horizontal) {}
};
