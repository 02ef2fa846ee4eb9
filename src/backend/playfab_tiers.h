#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace exitrow {

// The parsed "Tiers" value: three sets of two-letter country codes. Only the keys count; a value
// that is not a string is kept as its JSON text.
struct PlayfabTiers {
  std::optional<std::map<std::string, std::string>> Tier1;
  std::optional<std::map<std::string, std::string>> Tier2;
  std::optional<std::map<std::string, std::string>> Tier3;

  // Throws TitleDataFormatError.
  static PlayfabTiers FromJson(std::string_view text);
};

}  // namespace exitrow
