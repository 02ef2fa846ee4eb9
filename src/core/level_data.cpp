/*
 * Writes the block list back as JSON text through JsonHelper.
 */
#include "core/level_data.h"

#include "core/json_helper.h"

namespace exitrow {

std::string LevelData::GetData() const { return JsonHelper::ToJson(blockInfors); }

}  // namespace exitrow
