#include "progression/data_in_game.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <tuple>

#include "base/json_text.h"
#include "base/log.h"
#include "platform/key_value_store.h"
#include "platform/services.h"

namespace exitrow {
namespace {

constexpr const char* kKey = "DataInGame";

// The fields in their saved order; the member names are the field names.
constexpr auto kMembers =
    std::make_tuple(std::pair{"starInGame", &DataInGame::starInGame}, std::pair{"goldInGame", &DataInGame::goldInGame},
                    std::pair{"sound", &DataInGame::sound}, std::pair{"music", &DataInGame::music},
                    std::pair{"currentBeginnerLevel", &DataInGame::currentBeginnerLevel},
                    std::pair{"currentMediumLevel", &DataInGame::currentMediumLevel},
                    std::pair{"currentAdvanceLevel", &DataInGame::currentAdvanceLevel},
                    std::pair{"currentExpertLevel", &DataInGame::currentExpertLevel},
                    std::pair{"currentMasterLevel", &DataInGame::currentMasterLevel});

}  // namespace

DataInGame DataInGame::SetValueDefault() {
  DataInGame data;
  data.goldInGame = 100;
  data.sound = 1;
  data.music = 1;
  return data;
}

DataInGame DataInGame::Load() {
  const std::string text = platform::Store().GetString(kKey, "");
  if (text.empty()) return SetValueDefault();
  nlohmann::json root;
  try {
    root = eng::ParseJsonText(text);
  } catch (const eng::JsonTextError&) {  // reported below with every other unusable record
  }
  if (!root.is_object()) {
    // Left as it is: the defaults stand in until the record is saved again.
    eng::Log::Error("The saved \"DataInGame\" record is not a JSON object; using the defaults.");
    return SetValueDefault();
  }
  // A member that is missing, or not an integer that fits, reads as 0.
  DataInGame data;
  std::apply(
      [&](const auto&... member) {
        ((data.*member.second =
              [&] {
                const auto found = root.find(member.first);
                if (found == root.end() || !found->is_number_integer()) return 0;
                const auto value = found->template get<long long>();
                return value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()
                           ? 0
                           : static_cast<int>(value);
              }()),
         ...);
      },
      kMembers);
  return data;
}

std::string DataInGame::ToJson() const {
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  std::apply([&](const auto&... member) { ((root[member.first] = this->*member.second), ...); }, kMembers);
  return root.dump();
}

void DataInGame::SaveData(const DataInGame& data) { platform::Store().SetString(kKey, data.ToJson()); }

}  // namespace exitrow
