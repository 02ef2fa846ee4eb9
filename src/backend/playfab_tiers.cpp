/*
 * Reads the three country sets of the "Tiers" text, each looked up on its own, so a missing one
 * stays unset while the others are filled.
 */
#include "backend/playfab_tiers.h"

#include "backend/title_data_json.h"

namespace exitrow {
namespace {

std::optional<std::map<std::string, std::string>> Countries(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* member = TitleDataJson::Find(object, name);
  // Unset differs from empty: a missing or null member gives nothing, while {} gives an empty set.
  if (member == nullptr) return std::nullopt;
  if (!member->is_object()) throw TitleDataFormatError("\"" + std::string(name) + "\" is not an object");
  std::map<std::string, std::string> countries;
  for (const auto& [code, value] : member->items()) {
    // get<std::string>() would throw on a non-string, so {"DE": 1} is kept as "1".
    countries[code] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return countries;
}

}  // namespace

PlayfabTiers PlayfabTiers::FromJson(std::string_view text) {
  const nlohmann::json object = TitleDataJson::ParseObject(text);
  PlayfabTiers tiers;
  tiers.Tier1 = Countries(object, "Tier1");
  tiers.Tier2 = Countries(object, "Tier2");
  tiers.Tier3 = Countries(object, "Tier3");
  return tiers;
}

}  // namespace exitrow
