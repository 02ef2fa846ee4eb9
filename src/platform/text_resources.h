#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The texts shipped with the app: the level and hint texts of every game mode, grouped in folders
// (one folder per game mode and kind, e.g. "levels/0" and "hints/0"; the scene content decides).
// Names are relative, '/'-separated, and never leave the shipped content.
class TextResources {
 public:
  virtual ~TextResources() = default;

  // Names of the texts directly in `folder` ("levels/0/12.json" for "levels/0"), in play order:
  // name order where runs of digits compare as numbers, so "9.json" comes before "10.json".
  // An unknown folder lists nothing.
  virtual std::vector<std::string> List(std::string_view folder) const = 0;

  // The whole text, or nothing when there is no such text (or it cannot be read; the resources log
  // why).
  virtual std::optional<std::string> Read(std::string_view name) const = 0;
};

// The order of List(): digit runs compare by value, everything else byte by byte; "07" and "7" tie
// on value and then fall back to plain text order so the order stays total.
bool NaturalNameLess(std::string_view a, std::string_view b);

}  // namespace platform
