// Every JSON text reader of the game and its server over any text, the client's reading of the
// backend's answers included. The first byte picks the reader,
// the rest is the text. A reader may refuse a text only with its own error (or a log line and its
// defaults); any other exception escaping, a crash or a sanitizer report is a finding. A text the
// strict reader accepts is accepted again once written out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backend/playfab_tier_achievements.h"
#include "backend/playfab_tier_blockers.h"
#include "backend/playfab_tiers.h"
#include "backend/root.h"
#include "backend/title_data_format_error.h"
#include "base/json_text.h"
#include "base/log.h"
#include "core/level.h"
#include "core/level_text/json_helper.h"
#include "core/level_text/level_text.h"
#include "fuzz_support.h"
#include "platform/headless/memory_key_value_store.h"
#include "platform/headless/memory_text_resources.h"
#include "platform/real/curl_backend_client.h"
#include "platform/services.h"
#include "progression/data_in_game.h"
#include "progression/game_mode_content.h"
#include "server/title_config.h"

namespace {

using namespace exitrow;

void StrictReader(std::string_view text) {
  nlohmann::json value;
  try {
    value = eng::ParseJsonText(text);
  } catch (const eng::JsonTextError&) {
    FUZZ_CHECK(!eng::IsJsonText(text));
    return;
  }
  FUZZ_CHECK(eng::IsJsonText(text));
  FUZZ_CHECK(eng::IsJsonText(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

template <typename Record>
void TitleDataRecord(std::string_view text) {
  try {
    Record::FromJson(text);
  } catch (const TitleDataFormatError&) {
  }
}

void LevelRecords(std::string_view text) {
  LevelText::Parse(text);
  LevelText::ParseHints(text);
  // The game's own level records, read lazily from the same texts.
  Level level;
  level.data = std::string(text);
  level.hintData = std::string(text);
  level.Load();
}

void PlayerRecord(std::string_view text) {
  platform::headless::MemoryKeyValueStore store;
  store.SetString("DataInGame", text);
  platform::Services services;
  services.keyValueStore = &store;
  platform::ScopedServices installed(services);
  DataInGame::Load();
}

void ModeList(std::string_view text) {
  platform::headless::MemoryTextResources texts;
  texts.Add("modes.json", std::string(text));
  // Whatever levels file the list names may hold the same text.
  texts.Add("levels/mode-0.txt", std::string(text));
  GameModeContent::Load(texts);
}

// The next byte picks the call the answer is to.
void BackendAnswer(std::string_view text) {
  if (text.empty()) return;
  const platform::CallInfo& call =
      platform::backend_api::kCalls[static_cast<unsigned char>(text[0]) % platform::backend_api::kCalls.size()];
  platform::ReadBackendAnswer(call, 200, std::string(text.substr(1)));
}

void TitleConfiguration(std::string_view text) {
  try {
    server::ParseTitleConfig(eng::ParseJsonText(text));
  } catch (const eng::JsonTextError&) {
  } catch (const server::TitleConfigError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SilenceLogs();
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 9) {
    case 0:
      StrictReader(text);
      break;
    case 1:
      LevelRecords(text);
      break;
    case 2:
      TitleDataRecord<Root>(text);
      break;
    case 3:
      TitleDataRecord<PlayfabTiers>(text);
      break;
    case 4:
      TitleDataRecord<PlayfabTierAchievements>(text);
      break;
    case 5:
      TitleDataRecord<PlayfabTierBlockers>(text);
      break;
    case 6:
      PlayerRecord(text);
      break;
    case 7:
      ModeList(text);
      TitleConfiguration(text);
      break;
    case 8:
      BackendAnswer(text);
      break;
  }
  return 0;
}
