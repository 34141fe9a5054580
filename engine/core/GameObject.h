// GameObject: a named node of the scene tree with a Transform and components.
// A parent owns its children; the runtime's scene owns the roots. Sibling order is draw order.
//
//   GameObject* root = GameObject::Create("Canvas");            // a scene root
//   GameObject* btn  = GameObject::Create("BtnStart", root, true); // UI object (RectTransform)
//   btn->AddComponent<Image>()->color = {1, 1, 1, 1};
//   GameObject* label = root->Find("BtnStart/Text");            // inactive children too
//   GameObject::Destroy(btn);                                    // at the end of the frame
//   GameObject* copy = GameObject::Instantiate(*btn, root);      // deep clone
//
// Raw GameObject* are borrowed for the current call; keep a Ref<GameObject> across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform;

class GameObject : public Object {
public:
    // Creates an object under `parent` (a scene root when null) in the current runtime's scene.
    // `ui` gives it a RectTransform instead of a plain Transform.
    static GameObject* Create(std::string name, GameObject* parent = nullptr, bool ui = false);
    // An object outside any scene (templates keep their trees this way): nothing on it ticks
    // until a clone of it is placed in the scene.
    static std::unique_ptr<GameObject> CreateDetached(std::string name, bool ui = false);
    // Children may be added under a detached object with Create(name, detachedParent, ui).
    // A deep copy of `original` with all its components and children, placed under `parent`
    // (scene root when null) with the same local values. Refs inside the copy that pointed into
    // `original` point into the copy.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // An object by path from the current scene's roots ("Canvas/UIClone"), inactive ones too.
    static GameObject* FindInScene(std::string_view path);
    // Marks for destruction at the end of the frame (children go with it).
    static void Destroy(GameObject* obj);
    static void Destroy(Component* component);
    // Destroys at once: OnDisable/OnDestroy run, Refs read null on return.
    static void DestroyImmediate(GameObject* obj);
    static void DestroyImmediate(Component* component);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // True once Destroy was called on it or an ancestor (it still exists until the frame ends).
    bool IsDestroying() const { return destroying_; }

    Transform& transform() const { return *transform_; }
    // The RectTransform of a UI object, null for a plain one.
    RectTransform* rectTransform() const;
    // Swaps a plain Transform for a RectTransform keeping the local values (templates use it).
    RectTransform& EnsureRectTransform();

    // --- hierarchy
    GameObject* parent() const { return parent_; }
    // Moves under `newParent` (a scene root when null). With worldPositionStays the world
    // position, rotation and scale are kept; else the local values are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by "a/b/c" path of names, inactive ones included; null if missing.
    GameObject* Find(std::string_view path) const;
    // "Canvas/UIClone/UIMain": names from the scene root down to this object.
    std::string Path() const;
    bool IsChildOf(const GameObject& ancestor) const;

    // --- components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponentPtr(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Through the ComponentRegistry; null and an error log for an unknown class name.
    Component* AddComponent(std::string_view className);
    Component* AddComponentPtr(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Runtime;
    friend class Scene;
    friend class Lifecycle;
    explicit GameObject(std::string name);
    struct CloneState;
    static std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneState& state);
    // Out of its parent's children (or the scene's roots); null for a detached root.
    std::unique_ptr<GameObject> TakeFromOwner();
    void AdoptChild(std::unique_ptr<GameObject> child);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->template CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool detachedRoot_ = false;  // made by CreateDetached: owned outside the scene
    bool tearingDown_ = false;   // inside DestroyImmediate
    GameObject* parent_ = nullptr;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
