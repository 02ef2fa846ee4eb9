#pragma once

#include "base/log.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/type_name.h"
#include "support/singleton_census.h"

namespace exitrow {

// Base of a scene-wide single instance of the component type T that is looked up on demand. Not kept
// across scene loads. A derived Awake must call SingletonComponent<T>::Awake() first. The instance is
// cleared when its component is destroyed.
template <typename T>
class SingletonComponent : public eng::Component {
 public:
  static inline T* instance = nullptr;
  // For the deriving type's own use; the base neither reads nor writes it.
  bool isInitialized = false;

  static bool Exists() { return instance != nullptr; }

  // The registered instance; when there is none, the first active T of the loaded scenes.
  static T* Instance() {
    if (instance == nullptr) {
      if (eng::Engine* engine = eng::Engine::Current()) {
        if (T* found = engine->FindObjectOfType<T>()) Register(found);
      }
      if (instance == nullptr) {
        eng::Log::Warning("[SingletonComponent] Returning null instance for component of type {0}.",
                          eng::TypeName<T>());
      }
    }
    return instance;
  }

  bool SetInstance() {
    T* mine = gameObject()->template GetComponent<T>();
    if (instance != nullptr && instance != mine) {
      eng::Log::Warning("[SingletonComponent] Instance already set for type " + eng::TypeName<T>());
      return false;
    }
    Register(mine);
    return true;
  }

  void Awake() override { SetInstance(); }

  ~SingletonComponent() override {
    if (registered_ == this) {
      instance = nullptr;
      registered_ = nullptr;
      CountSingleton(eng::TypeName<T>(), -1);
    }
  }

 private:
  static void Register(T* component) {
    if (registered_ == nullptr) CountSingleton(eng::TypeName<T>(), +1);
    instance = component;
    registered_ = component;
  }
  static inline SingletonComponent* registered_ = nullptr;
};

}  // namespace exitrow
