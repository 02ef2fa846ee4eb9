#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/vec3.h"

namespace eng {

class Engine;
class Scene;

namespace detail {
// True when T (or a base between it and Component) declares the hook. An override that is not
// public is not accessible here, which also counts as declared.
template <typename T>
constexpr bool kOverridesUpdate = !requires {
  requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <typename T>
constexpr bool kOverridesFixedUpdate = !requires {
  requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
}  // namespace detail

// A scene object: a node of a scene tree with a name, a tag, a layer, an own active flag, a placement
// (position relative to its parent, local scale; no rotation) and components. Made by
// Engine::CreateObject or by instantiating a Template; owned by the engine; destroyed by
// Engine::Destroy at the end of the frame.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Engine& GetEngine() const { return *engine_; }
  // The scene of its root object.
  Scene* GetScene() const;

  // --- Activity. SetActive takes effect at once: the flag, OnEnable/OnDisable of the components that
  // change state (parent first), and the stepwise sequences and delay timers of the components that
  // go inactive are stopped.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // --- Hierarchy.
  GameObject* Parent() const { return parent_; }
  GameObject* Root();
  // Moves the object under a new parent (null: a root of its current scene). With worldPositionStays
  // the world position is kept; otherwise the local position is.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<GameObject*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  // Room for that many children, so that parenting up to them later allocates nothing.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  GameObject* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // A descendant by path of names ("boxs/box_1"), active or not; null when absent.
  GameObject* Find(std::string_view path) const;
  bool IsChildOf(const GameObject* ancestor) const;

  // --- Placement, in world units.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 local) { localPosition_ = local; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) { localScale_ = scale; }
  // The product of the local scales up to the root.
  Vec3 LossyScale() const;

  // --- Components. AddComponent constructs T with the arguments; its Awake runs at once (or when the
  // enclosing BuildScope ends), then OnEnable if it is enabled and the object active in the hierarchy.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned), detail::kOverridesUpdate<T>, detail::kOverridesFixedUpdate<T>);
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->IsDestroying()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (c->IsDestroying()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const GameObject* child : children_) {
      if (child->IsDestroying()) continue;
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  // This object first, then its ancestors.
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  explicit GameObject(Engine& engine, std::string objectName);

  void Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsFixedUpdate);
  void RefreshActive(bool parentActive);
  template <typename T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (c->IsDestroying()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    for (const GameObject* child : children_) {
      if (!child->IsDestroying()) child->CollectInChildren(found, includeInactive);
    }
  }

  Engine* engine_;
  Scene* scene_ = nullptr;  // meaningful on roots
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  Vec3 localScale_ = Vec3::One();
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace eng
