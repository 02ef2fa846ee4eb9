#pragma once

#include <string>

#include "support/mono_handler.h"

namespace exitrow {

// Singular events beyond the play flow's milestones; no flow of the game calls these. The component
// survives scene loads.
class SingularManager : public MonoHandler {
 public:
  static SingularManager* Instance() { return instance_; }
  static void SetInstance(SingularManager* manager) { instance_ = manager; }

  ~SingularManager() override;
  void Awake() override;

  // Singular milestones of the fixed level list.
  void LevelCompleted(int level);
  void SpinWheel();
  void CustomEvent(const std::string& eventName);

 private:
  static inline SingularManager* instance_ = nullptr;
};

}  // namespace exitrow
