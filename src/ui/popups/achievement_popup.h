#pragma once

#include "engine/popup_base.h"
#include "engine/text.h"
#include "engine/toggle.h"

namespace exitrow {

struct PlayfabAchievementsData;

// The achievement popup ("achievement"): the three ranks of the player's tier with the levels each
// needs, and a mark on every rank the level counter has reached.
class AchievementPopup : public eng::PopupBase {
 public:
  static inline AchievementPopup* instance = nullptr;

  // Scene settings.
  eng::Toggle* noob = nullptr;
  eng::Toggle* master = nullptr;
  eng::Toggle* pro = nullptr;
  eng::Text* noobText = nullptr;
  eng::Text* masterText = nullptr;
  eng::Text* proText = nullptr;

  void Awake() override { instance = this; }
  void Start() override;
  void OnEnable() override;
  ~AchievementPopup() override {
    if (instance == this) instance = nullptr;
  }

 private:
  // The current tier's thresholds, Noob, Master and Pro; null (with one warning) while the title data
  // brought fewer than three.
  const PlayfabAchievementsData* Ranks();
  bool warned_ = false;
};

}  // namespace exitrow
