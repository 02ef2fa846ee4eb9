#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;
class GameObject;

// A loaded scene: the set of root objects created while it was the active scene (and their
// descendants). The engine owns scenes; unloading one destroys its objects. Objects marked with
// Engine::DontDestroyOnLoad live in the engine's persistent scene instead.
class Scene {
 public:
  const std::string& name() const { return name_; }
  // The registry index it was loaded from, or -1 for a scene made with Engine::CreateScene.
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  // Roots in creation order (objects pending destruction left out).
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class Engine;
  Scene(Engine& engine, std::string name, int buildIndex)
      : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
};

// Builds a scene's content; runs inside a BuildScope with the new scene active.
using SceneBuilder = std::function<void(Engine&, Scene&)>;

// The progress of an asynchronous scene load. Done on a later frame than the request.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // True when the index was not registered; the operation is then done at once and loads nothing.
  bool failed() const { return failed_; }

 private:
  friend class Engine;
  bool done_ = false;
  bool failed_ = false;
};

// A template: a factory that builds a fresh object tree and returns its root. Engine::Instantiate
// runs it inside a BuildScope, so the hooks of the new components run after the whole tree (with its
// settings) exists.
using Template = std::function<GameObject*(Engine&)>;

}  // namespace eng
