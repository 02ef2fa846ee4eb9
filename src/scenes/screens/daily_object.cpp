/*
 * Fills one day's card and switches its marks; a scene pointer left null just skips its part.
 * EarnBonus may be called again after Initialized, which leaves the card uncollected.
 */
#include "scenes/screens/daily_object.h"

#include "engine/image.h"

namespace exitrow {
namespace {

void SetShown(eng::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

void DailyObject::Initialized(const std::string& day, const std::string& picture, const std::string& reward) {
  if (txtDay != nullptr) txtDay->text = day;
  if (txtReward != nullptr) txtReward->text = reward;
  // An empty picture keeps the sprite already on the icon.
  if (goldIcon != nullptr && !picture.empty()) {
    if (auto* image = goldIcon->GetComponent<eng::Image>()) image->sprite = picture;
  }
  SetShown(check, false);
}

void DailyObject::VisibleHighLight(bool visible) { SetShown(highLight, visible); }

void DailyObject::EarnBonus(bool earn) {
  SetShown(check, earn);
  SetShown(goldIcon, !earn);
}

}  // namespace exitrow
