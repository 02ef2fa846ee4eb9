#pragma once

// A component that writes every hook it receives into a shared journal as "label.Hook", and runs an
// optional action from each hook, so tests can pin the order of hooks across objects and frames.

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

using Journal = std::vector<std::string>;

class Spy : public eng::Component {
 public:
  Spy(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  std::function<void()> onAwake, onEnable, onDisable, onStart, onUpdate, onFixedUpdate, onDestroy;
  int updates = 0;
  int fixedUpdates = 0;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void Start() override { Note("Start", onStart); }
  void Update() override {
    ++updates;
    Note("Update", onUpdate);
  }
  void FixedUpdate() override {
    ++fixedUpdates;
    Note("FixedUpdate", onFixedUpdate);
  }
  void OnApplicationPause(bool paused) override { journal_.push_back(label_ + (paused ? ".Pause" : ".Resume")); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

  void Note(const std::string& what) { journal_.push_back(label_ + "." + what); }

 private:
  void Note(const char* hook, const std::function<void()>& action) {
    journal_.push_back(label_ + "." + hook);
    // A copy, so an action may replace itself.
    if (auto run = action) run();
  }
  Journal& journal_;
  std::string label_;
};

// A component without per-frame hooks.
class Quiet : public eng::Component {};
