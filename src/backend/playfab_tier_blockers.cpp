/*
 * Returns a copy of the level blockers for MainManager's tier at the call.
 */
#include "backend/playfab_tier_blockers.h"

#include "backend/main_manager.h"

namespace exitrow {

PlayfabTierBlockers::Array PlayfabTierBlockers::GetBlockersByTier() const {
  return ForTier(MainManager::CurrentPlayerTier());
}

}  // namespace exitrow
