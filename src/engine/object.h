#pragma once

#include <memory>

namespace eng {

// A weak view of an object's life: expired once the object is destroyed. Copy it on the main thread
// and hand it to a worker; the completion it posts back is dropped if the object has gone.
using WeakLifetime = std::weak_ptr<const void>;

// Common base of scene objects and components: they are owned by the engine and destroyed by it.
class Object {
 public:
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  WeakLifetime Lifetime() const { return alive_; }
  // True from the moment Destroy is called; the object itself goes at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 protected:
  Object() : alive_(std::make_shared<char>(0)) {}

 private:
  friend class Engine;
  friend class GameObject;
  std::shared_ptr<const void> alive_;
  bool destroying_ = false;
};

// A weak handle to an engine object: null once the object is destroyed. Hold one where a raw pointer
// could outlive its target (a worker's completion, a popup callback, a cached lookup).
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : ptr_(object), alive_(object ? object->Lifetime() : WeakLifetime{}) {}  // NOLINT

  T* Get() const { return alive_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

 private:
  T* ptr_ = nullptr;
  WeakLifetime alive_;
};

}  // namespace eng
