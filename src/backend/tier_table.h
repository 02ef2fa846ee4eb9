#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "backend/player_country_tier.h"
#include "backend/title_data_json.h"

namespace exitrow {

// The shape of a title-data record that holds one array per country tier, each under a member
// name of its own ("tier1Blocker", ...). `Record` names its three members and reads one element:
//   static constexpr auto Members();  // {{"tier1...", &Record::tier1...}, ...} in tier order
//   static Entry ReadEntry(const nlohmann::json& element);
template <typename Record, typename Entry>
struct TierTable {
  using Array = std::optional<std::vector<Entry>>;

  // The array of `tier`, picked by ByTier; unset when the JSON lacked it.
  const Array& ForTier(PlayerCountryTier tier) const {
    const auto& self = static_cast<const Record&>(*this);
    const auto members = Record::Members();
    return ByTier(tier, self.*members[0].second, self.*members[1].second, self.*members[2].second);
  }

  // Throws TitleDataFormatError.
  static Record FromJson(std::string_view text) {
    const nlohmann::json object = TitleDataJson::ParseObject(text);
    Record record;
    for (const auto& [name, member] : Record::Members()) {
      record.*member = TitleDataJson::Array<Entry>(object, name, &Record::ReadEntry);
    }
    return record;
  }
};

}  // namespace exitrow
