/*
 * Keeps a tree of scene objects in which activity, position and scale are worked out through the
 * parent links. Activity is cached per node: SetActive and SetParent push a change down through
 * RefreshActive, which reports each affected component to the engine. World position and scale are
 * not cached but recomputed up to the root on each call. Only a root stores its scene, so
 * SetParent must hand that pointer over when an object gains or loses a parent.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "base/log.h"
#include "engine/engine.h"

namespace eng {

GameObject::GameObject(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(&engine) {}

GameObject::~GameObject() = default;

Scene* GameObject::GetScene() const {
  const GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o->scene_;
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk here, since the descendants depend only on this value. The
  // flag is stored before the hooks run, so they read the new state.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Parent first; by index, since a hook may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.awoken_ || c.IsDestroying()) continue;
    if (now) {
      // enabledHookRan_ keeps a component from being reported twice, for instance one that an
      // earlier hook in this loop added.
      if (c.enabled_ && !c.enabledHookRan_) engine_->ComponentBecameActive(c);
    } else {
      engine_->ComponentBecameInactive(c);
    }
    // A hook changed activity again; the nested refresh has done the rest.
    if (activeInHierarchy_ != now) return;
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    children_[i]->RefreshActive(activeInHierarchy_);
    if (activeInHierarchy_ != now) return;
  }
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
    if (o == ancestor) return true;
  }
  return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent == this || (parent != nullptr && parent->IsChildOf(this))) {
    Log::Error("SetParent: {0} cannot be placed under its own descendant {1}.", name, parent->name);
    return;
  }
  // World placement and scene are read before relinking, because all three are derived through the
  // old parent.
  const Vec3 world = Position();
  const Vec3 lossy = LossyScale();
  Scene* scene = GetScene();
  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
  }
  parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(this);
    scene_ = nullptr;
  } else {
    scene_ = scene;
  }
  if (worldPositionStays) {
    SetPosition(world);
    if (parent != nullptr) {
      const Vec3 ps = parent->LossyScale();
      // World scale 2 under a parent of scale 4 gives local 0.5. On an axis where the parent's
      // scale is 0, the world value is used undivided.
      localScale_ = {ps.x != 0 ? lossy.x / ps.x : lossy.x, ps.y != 0 ? lossy.y / ps.y : lossy.y,
                     ps.z != 0 ? lossy.z / ps.z : lossy.z};
    } else {
      localScale_ = lossy;
    }
  }
  RefreshActive(parent == nullptr || parent->activeInHierarchy_);
}

// Takes the first matching child at each level and never backtracks to a later sibling of the same
// name. An empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const GameObject* child : at->children_) {
      if (!child->IsDestroying() && child->name == part) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

Vec3 GameObject::Position() const {
  if (parent_ == nullptr) return localPosition_;
  // With the parent at x 10 and scale 2, local x 3 gives 16.
  return parent_->Position() + Scale(localPosition_, parent_->LossyScale());
}

void GameObject::SetPosition(Vec3 world) {
  if (parent_ == nullptr) {
    localPosition_ = world;
    return;
  }
  const Vec3 offset = world - parent_->Position();
  const Vec3 s = parent_->LossyScale();
  localPosition_ = {s.x != 0 ? offset.x / s.x : offset.x, s.y != 0 ? offset.y / s.y : offset.y,
                    s.z != 0 ? offset.z / s.z : offset.z};
}

Vec3 GameObject::LossyScale() const {
  if (parent_ == nullptr) return localScale_;
  return Scale(parent_->LossyScale(), localScale_);
}

void GameObject::Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsFixedUpdate) {
  Component& c = *component;
  c.object_ = this;
  // A component added to an object already being destroyed is marked too, so lookups skip it.
  if (IsDestroying()) c.destroying_ = true;
  components_.push_back(std::move(component));
  engine_->OnAttached(c, wantsUpdate, wantsFixedUpdate);
}

}  // namespace eng
