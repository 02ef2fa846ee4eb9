#pragma once

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/type_name.h"
#include "support/singleton_census.h"

namespace exitrow {

// Base of an app-wide single instance of the component type T (class MainManager : public
// Singleton<MainManager>). The first copy created registers itself and survives scene loads; a later
// copy destroys its own scene object. A derived Awake must call Singleton<T>::Awake() first.
//
// The instance is never cleared while the app runs; it is cleared when its object is actually
// destroyed (engine teardown destroys survivors too), so every test starts without one.
template <typename T>
class Singleton : public eng::Component {
 public:
  static inline T* instance = nullptr;
  static T* Instance() { return instance; }

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (instance == nullptr) {
      instance = self;
      registered_ = this;
      CountSingleton(eng::TypeName<T>(), +1);
      GetEngine().DontDestroyOnLoad(gameObject());
    } else if (instance != self) {
      GetEngine().Destroy(gameObject());
    } else {
      GetEngine().DontDestroyOnLoad(gameObject());
    }
  }

  void DestroyObject() { GetEngine().Destroy(gameObject()); }

  ~Singleton() override {
    if (registered_ == this) {
      instance = nullptr;
      registered_ = nullptr;
      CountSingleton(eng::TypeName<T>(), -1);
    }
  }

 private:
  // The registered copy as this base, so the destructor can tell without touching the derived part.
  static inline Singleton* registered_ = nullptr;
};

}  // namespace exitrow
