// CustomLayout: the shared part of the recycling scroll lists (CustomLayoutVertical,
// CustomLayoutHorizontal). The behaviour sits on the content object of a scroll view; entries
// are ids appended in order, and only the entries near the viewport get item objects, taken
// from a pool (first in, first out) or cloned from ItemObj.
//
//   auto* list = content->GetComponent<CustomLayoutVertical>();
//   list->OnShowItem.AddListener([](engine::GameObject* item, int id) { /* fill item for id */ });
//   list->AddItem(42);    // its item appears at the next fixed step if it is in view
//   list->ClearAll();     // entries and item objects go (the objects at the end of the frame)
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

    void AddItem(int id);
    void ClearAll();
    void SetOrderStyle(OrderStyle style) { _orderStyle = style; }
    virtual void SetShowPlace(int id) = 0;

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

protected:
    // The axis-specific rules of the two lists.
    virtual glm::vec3 EntryPosition(int index) const = 0;
    virtual int CountFor(float viewportExtent) const = 0;
    virtual float ViewportExtent() const = 0;
    virtual int FirstInView() const = 0;
    virtual void ResizeContainer() = 0;
    virtual bool NameItemsById() const = 0;
    virtual bool ReadSetting(std::string_view key, const nlohmann::json& value) = 0;

    engine::RectTransform* Container() const;
    engine::RectTransform* Viewport() const;
    int Count() const { return static_cast<int>(_listAllSVItemData.size()); }
    OrderStyle _orderStyle = OrderStyle::AscendingOrder;

private:
    void CheckVisibility();
    engine::GameObject* TakeItemObject(const SVItemPosData& entry);

    std::vector<SVItemPosData> _listAllSVItemData;
    std::vector<int> _listNowShowIndex;
    std::vector<int> _listLastShowIndex;
    std::deque<engine::Ref<engine::GameObject>> _objPool;
    int _countCanShow = 0;
    int _index = 0;
};
