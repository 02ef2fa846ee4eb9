/*
 * Turns the block records back into level text using JsonHelper.
 */
#include "core/level_text/level_data.h"

#include "core/level_text/json_helper.h"

namespace exitrow {

std::string LevelData::GetData() const { return JsonHelper::ToJson(blockInfors); }

}  // namespace exitrow
