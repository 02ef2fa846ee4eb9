/*
 * Builds a Root from JSON text: the entry {"level": 5, "diamonds": 20} becomes LevelBlock{5, 20},
 * and a missing "diamonds" becomes 0.
 */
#include "backend/root.h"

#include "backend/title_data_json.h"

namespace exitrow {

Root Root::FromJson(std::string_view text) {
  const nlohmann::json object = TitleDataJson::ParseObject(text);
  Root root;
  root.level_block = TitleDataJson::Array<LevelBlock>(object, "level_block", [](const nlohmann::json& entry) {
    return LevelBlock{TitleDataJson::Int(entry, "level"), TitleDataJson::Int(entry, "diamonds")};
  });
  return root;
}

}  // namespace exitrow
