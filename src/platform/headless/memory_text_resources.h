#pragma once

#include <map>
#include <string>

#include "platform/text_resources.h"

namespace platform::headless {

// Shipped texts held in memory; tests add the level and hint texts they need.
class MemoryTextResources : public TextResources {
 public:
  void Add(std::string name, std::string text) { texts_[std::move(name)] = std::move(text); }

  std::vector<std::string> List(std::string_view folder) const override;
  std::optional<std::string> Read(std::string_view name) const override;

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace platform::headless
