/*
 * Builds, copies, moves and destroys the tree of game objects. A parent owns its children and the
 * runtime's scene takes the roots, so SetParent and DestroyImmediate first take an object from its
 * owner and then pass it on or free it. Instantiate, SetParent, SetActive and AddComponentPtr
 * finish their change before they call Lifecycle, because the callbacks it runs may look at the
 * tree or change it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

class CloneMapping : public CloneMap {
public:
    Object* Map(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
    // Originals to copies, for objects and components alike, so that a Ref to either kind can be
    // re-pointed.
    std::unordered_map<Object*, Object*> map;
};

void RemapAll(GameObject& obj, const CloneMap& mapping) {
    for (const auto& c : obj.components()) c->RemapRefs(mapping);
    for (const auto& child : obj.children()) RemapAll(*child, mapping);
}

}  // namespace

GameObject::GameObject(std::string name)
    : name_(std::move(name)), transform_(std::make_unique<Transform>(*this)) {}

GameObject::~GameObject() {
    // Refs read null from here on, while components and children are torn down.
    Liveness()->alive = false;
    // Cleared here and not left to member destruction, so that the name, the transform and the
    // other members still exist while the components, and then the children, go.
    components_.clear();
    children_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent, bool ui) {
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    // Replaces the plain Transform that the constructor made.
    if (ui) obj->transform_ = std::make_unique<RectTransform>(*obj);
    GameObject* raw = obj.get();
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(std::move(obj));
        return raw;
    }
    Runtime* rt = Runtime::Current();
    // With neither parent nor runtime nothing could own the object: it is freed on return and the
    // caller gets null.
    if (!rt) {
        Log::Error("GameObject::Create(\"", raw->name_, "\") needs a runtime for a scene root");
        return nullptr;
    }
    return rt->scene().Add(std::move(obj));
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name, bool ui) {
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    if (ui) obj->transform_ = std::make_unique<RectTransform>(*obj);
    // Marks the caller as the owner: SetParent, DestroyImmediate and TakeFromOwner refuse such an
    // object.
    obj->detachedRoot_ = true;
    return obj;
}

GameObject* GameObject::FindInScene(std::string_view path) {
    Runtime* rt = Runtime::Current();
    return rt ? rt->scene().Find(path) : nullptr;
}

struct GameObject::CloneState {
    CloneMapping mapping;
};

// Copies depth first and records each pair in `state`. The copy is not attached to anything yet,
// and detachedRoot_ is not carried over, so a copy of a detached template is an ordinary object.
std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& original, CloneState& state) {
    std::unique_ptr<GameObject> copy(new GameObject(original.name_));
    if (original.rectTransform()) copy->transform_ = std::make_unique<RectTransform>(*copy);
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_->CopyFrom(*original.transform_);
    state.mapping.map[const_cast<GameObject*>(&original)] = copy.get();
    for (const auto& c : original.components_) {
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc) {
            Log::Warning(
                "Instantiate: ", c->TypeName().empty() ? std::string_view("a component") : c->TypeName(),
                " on ", original.Path(), " cannot be copied and is left out");
            continue;
        }
        // ClonableComponent uses the copy constructor, which copies the original's lifecycle flags
        // as well, hence the reset.
        if (auto* b = dynamic_cast<Behaviour*>(cc.get())) Lifecycle::ResetForClone(*b);
        cc->gameObject_ = copy.get();
        state.mapping.map[c.get()] = cc.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : original.children_) copy->AdoptChild(CloneTree(*child, state));
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
    CloneState state;
    std::unique_ptr<GameObject> copy = CloneTree(original, state);
    // Only after the whole tree is copied: a component may refer to a sibling that is cloned later
    // than itself, and the map must know that one too.
    RemapAll(*copy, state.mapping);
    GameObject* raw = copy.get();
    if (parent) {
        parent->AdoptChild(std::move(copy));
    } else {
        Runtime* rt = Runtime::Current();
        if (!rt) {
            Log::Error("Instantiate of ", original.name(), " needs a runtime for a scene root");
            return nullptr;
        }
        rt->scene().Add(std::move(copy));
    }
    // Last, so that callbacks find the copy complete, with its references re-pointed and in its
    // place in the tree.
    if (Lifecycle::InScene(*raw)) Lifecycle::Refresh(*raw);
    return raw;
}

// In a scene the object is only marked and handed to the runtime for later, and the mark makes a
// second call return at once. Outside a scene, or without a runtime, it is destroyed now.
void GameObject::Destroy(GameObject* obj) {
    if (!obj || obj->destroying_) return;
    Runtime* rt = Runtime::Current();
    if (!rt || !Lifecycle::InScene(*obj)) return DestroyImmediate(obj);
    Lifecycle::MarkDestroying(*obj);
    rt->DeferDestroy(*obj);
}

void GameObject::Destroy(Component* component) {
    if (!component) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return DestroyImmediate(component);
    rt->DeferDestroy(*component);
}

void GameObject::DestroyImmediate(GameObject* obj) {
    if (!obj || obj->tearingDown_) return;
    if (obj->detachedRoot_) {
        Log::Error("DestroyImmediate: ", obj->name_, " is a detached root; its owner frees it");
        return;
    }
    // The destroy callbacks may free this very object, for instance by destroying its parent; the
    // Ref then reads null and nothing more is touched.
    Ref<GameObject> ref(obj);
    Lifecycle::MarkDestroying(*obj);
    // Set before the callbacks, so that one of them calling DestroyImmediate on the same object
    // returns at once.
    obj->tearingDown_ = true;
    Lifecycle::RunDestroyCallbacks(*obj);
    if (!ref) return;
    std::unique_ptr<GameObject> owned = obj->TakeFromOwner();
    owned.reset();
}

void GameObject::DestroyImmediate(Component* component) {
    if (!component) return;
    // Read before the callbacks, since afterwards the component may be gone.
    GameObject* owner = component->gameObject();
    Ref<Component> ref(component);
    if (auto* b = dynamic_cast<Behaviour*>(component)) Lifecycle::RunDestroyCallbacks(*b);
    if (!ref) return;
    if (!owner) {
        Log::Error("DestroyImmediate: a component without an object");
        return;
    }
    auto& list = owner->components_;
    // Searched after the callbacks, because they may have added or removed components and shifted
    // the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    // Taken off the list before it is freed, so that its destructor runs while the list is whole.
    list.erase(it);
    owned.reset();
}

// Unlinks the object and passes its ownership to the caller, who must store it or let it be freed.
// Null means that nothing was taken: a detached root, no runtime, or not found under its parent.
std::unique_ptr<GameObject> GameObject::TakeFromOwner() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        if (it == siblings.end()) return nullptr;
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        return owned;
    }
    if (detachedRoot_) return nullptr;
    Runtime* rt = Runtime::Current();
    return rt ? rt->scene().Take(*this) : nullptr;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
}

// Worked out on each call from the chain of parents, so no cached state has to follow a change of
// parent.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (Lifecycle::InScene(*this)) Lifecycle::Refresh(*this);
}

RectTransform* GameObject::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform_.get());
}

RectTransform& GameObject::EnsureRectTransform() {
    if (auto* rt = rectTransform()) return *rt;
    auto rect = std::make_unique<RectTransform>(*this);
    rect->CopyFrom(*transform_);
    RectTransform& out = *rect;
    // The old Transform is destroyed here, so a reference obtained earlier from transform() must
    // not be used any more. `out` stays valid, since only the pointer moves.
    transform_ = std::move(rect);
    return out;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    // A detached root has a null parent as well; it is let through so that it reaches the error
    // below and is not silently ignored.
    if (newParent == parent_ && !(newParent == nullptr && detachedRoot_)) return;
    // IsChildOf also counts the object itself, so this refuses SetParent(self) too.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("SetParent: ", name_, " cannot go under its own descendant ", newParent->name_);
        return;
    }
    if (detachedRoot_) {
        Log::Error("SetParent: ", name_, " is a detached root; Instantiate it instead");
        return;
    }
    Runtime* rt = Runtime::Current();
    // Tested before anything is taken from its owner, so a refusal leaves the tree as it was.
    if (!newParent && !rt) {
        Log::Error("SetParent: a scene root needs a runtime");
        return;
    }
    // Read before the move, while the old parent still determines them.
    glm::vec3 worldPos = transform_->position();
    glm::quat worldRot = transform_->rotation();
    glm::vec3 worldScale = transform_->lossyScale();

    std::unique_ptr<GameObject> owned = TakeFromOwner();
    if (!owned) return;
    if (newParent) {
        newParent->AdoptChild(std::move(owned));
    } else {
        rt->scene().Add(std::move(owned));
    }
    if (worldPositionStays) {
        transform_->SetPosition(worldPos);
        transform_->SetRotation(worldRot);
        // World scale 6 under a parent of scale 2 gives local scale 3. On an axis where the
        // parent's scale is 0 no division is possible, and the world value is used as it is.
        glm::vec3 parentScale = parent_ ? parent_->transform().lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0.0f) worldScale[i] /= parentScale[i];
        transform_->SetLocalScale(worldScale);
    }
    if (Lifecycle::InScene(*this) || parent_) Lifecycle::Refresh(*this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
    if (parent_) {
        const auto& s = parent_->children_;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    if (detachedRoot_) return 0;
    Runtime* rt = Runtime::Current();
    // A negative index from the scene is reported as 0.
    return rt ? std::max(0, rt->scene().IndexOf(*this)) : 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) {
        if (Runtime* rt = Runtime::Current(); rt && !detachedRoot_) rt->scene().Move(*this, index);
        return;
    }
    auto& s = parent_->children_;
    int from = GetSiblingIndex();
    // The target counts positions after the removal: moving A in A, B, C, D to 2 leaves B, C, D
    // and then gives B, C, A, D. An index out of range goes to the nearest end.
    int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to) return;
    std::unique_ptr<GameObject> owned = std::move(s[static_cast<size_t>(from)]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(owned));
}

void GameObject::SetAsLastSibling() {
    // Far above a real child count; the clamp in SetSiblingIndex turns it into the last position.
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Looks below this object only, one name per level, and finds inactive objects too. The first
// child of a matching name is followed without going back: if two children are called "a" and only
// the second has a "b", "a/b" gives null. An empty path gives null as well.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty names, so "a//b/" finds the same object as "a/b".
        if (segment.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : node->children_)
            if (child->name_ == segment) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

// Names from the root down, with no leading slash: "Menu" under the root "Canvas" gives
// "Canvas/Menu".
std::string GameObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component* GameObject::AddComponent(std::string_view className) {
    std::unique_ptr<Component> c = ComponentRegistry::Create(className);
    if (!c) {
        Log::Error("AddComponent: no component class named ", className, " (on ", Path(), ")");
        return nullptr;
    }
    return AddComponentPtr(std::move(c));
}

Component* GameObject::AddComponentPtr(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    // Set before the refresh below, because callbacks may ask for their object.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(raw); b && Lifecycle::InScene(*this)) {
        // Waking the behaviour may run code that destroys it; the caller then gets null and not a
        // dangling pointer.
        Ref<Component> ref(raw);
        Lifecycle::Refresh(*b, Lifecycle::Live(*this));
        if (!ref) return nullptr;
    }
    return raw;
}

}  // namespace engine
