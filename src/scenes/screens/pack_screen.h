#pragma once

#include <memory>

#include "engine/rect_area.h"
#include "engine/recycling_list.h"
#include "engine/scene.h"
#include "engine/screen_base.h"
#include "engine/scroll_view.h"
#include "engine/text.h"
#include "progression/game_mode_infor.h"

namespace exitrow {

// The pack list ("packs"): one card per game mode in a vertical recycling list, and the star total
// over all modes in the header. The list is made at the first show and refreshed at every later one,
// so lock states and progress follow the stars and the level counter.
class PackScreen : public eng::ScreenBase {
 public:
  // --- Scene settings.
  eng::Template packItemTemplate;
  eng::RectArea* packListContainer = nullptr;
  eng::ScrollView* listScrollView = nullptr;
  eng::Text* starAllModeText = nullptr;
  float expandAnimDuration = 0.5f;

  void Show(bool back, bool immediate) override;

  const eng::RecyclingList<GameModeInfor>* List() const { return list_.get(); }

 private:
  std::unique_ptr<eng::RecyclingList<GameModeInfor>> list_;
};

}  // namespace exitrow
