#pragma once

#include <map>
#include <string>

namespace exitrow {

// How many instances of each singleton type (app-wide and scene-wide alike) are registered now, by
// type name. Every registration is cleared when its object is destroyed, so this is empty once an
// engine has been torn down; the tests check that after each one.
inline std::map<std::string, int>& LiveSingletons() {
  static std::map<std::string, int> live;
  return live;
}

inline void CountSingleton(const std::string& type, int change) {
  auto& live = LiveSingletons();
  if ((live[type] += change) == 0) live.erase(type);
}

}  // namespace exitrow
