#pragma once

#include <string>

namespace exitrow {

// The general record saved on the device under "DataInGame", as a JSON object of its fields.
class DataInGame {
 public:
  int starInGame = 0;
  int goldInGame = 0;
  int sound = 0;
  int music = 0;
  int currentBeginnerLevel = 0;
  int currentMediumLevel = 0;
  int currentAdvanceLevel = 0;
  int currentExpertLevel = 0;
  int currentMasterLevel = 0;

  // The stored record; the defaults when the key is missing or empty. A stored text that is not a
  // JSON object logs one error line and gives the defaults, leaving the stored text untouched.
  static DataInGame Load();
  static void SaveData(const DataInGame& data);
  static DataInGame SetValueDefault();

  std::string ToJson() const;
  bool operator==(const DataInGame&) const = default;
};

}  // namespace exitrow
