#include "backend/main_manager.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "backend/playfab_manager.h"
#include "engine/log.h"
#include "platform/app_facilities.h"
#include "platform/services.h"

namespace exitrow {
namespace {

// The second dot-separated part of a version text as a number; nothing when there is no such part
// or it is not made of digits.
std::optional<int> SecondPart(std::string_view version) {
  const auto firstDot = version.find('.');
  if (firstDot == std::string_view::npos) return std::nullopt;
  std::string_view part = version.substr(firstDot + 1);
  part = part.substr(0, part.find('.'));
  int value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

int MainManager::Diamond() { return PlayFabManager::GetCurrency("DM"); }
int MainManager::Revive() { return PlayFabManager::GetCurrency("RV"); }
int MainManager::Sheild() { return PlayFabManager::GetCurrency("SD"); }

PlayerCountryTier MainManager::CurrentPlayerTier() {
  return instance != nullptr ? instance->playerTier : PlayerCountryTier::None;
}

void MainManager::UpdatePlayerLevel(int level) { PlayFabManager::UpdateUserData("Level", std::to_string(level)); }

bool MainManager::IsUpdateNeeed() const {
  const std::optional<std::string> announced = PlayFabManager::GetTitleDataValue("Version");
  if (!announced) {
    eng::Log::Warning("Update check: the title data has no \"Version\"; no update is assumed.");
    return false;
  }
  platform::AppFacilities* app = platform::Services::Current().app;
  const std::string own = app != nullptr ? app->Version() : std::string();
  const std::optional<int> latest = SecondPart(*announced);
  const std::optional<int> current = SecondPart(own);
  if (!latest || !current) {
    eng::Log::Warning("Update check: cannot compare version \"{}\" with the app's \"{}\"; no update is assumed.",
                      *announced, own);
    return false;
  }
  return *latest > *current;
}

std::optional<std::string> MainManager::CountryFromLogin(const platform::LoginResult& result) {
  if (!result.InfoResultPayload || !result.InfoResultPayload->PlayerProfile) return std::nullopt;
  const auto& locations = result.InfoResultPayload->PlayerProfile->Locations;
  if (locations.empty() || !locations.front().CountryCode) return std::nullopt;
  const std::string& code = *locations.front().CountryCode;
  // The backend also reports "Unknown"; only a real two-letter code names a country.
  const bool usable = code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) &&
                      std::isupper(static_cast<unsigned char>(code[1]));
  if (!usable) return std::nullopt;
  return code;
}

void MainManager::SendTenjinEvents(int level) {
  eng::Log::Info("Attribution events for level {} are not sent: the attribution clients are not wired yet.", level);
}

void MainManager::ResetEvents() {
  OnDataLoaded.RemoveAllListeners();
  OnInternetLoaded.RemoveAllListeners();
}

}  // namespace exitrow
