#pragma once

#include "server/player_store.h"
#include "server/timestamp.h"
#include "server/title_config.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace exitrow::server {

// The Client calls the title server answers, independent of HTTP: each takes the request body
// (already parsed, a JSON object) and the X-Authorization header, and returns the result that goes
// into the envelope's "data". Errors are thrown as ApiException.
class ClientApi {
 public:
  ClientApi(const TitleConfig& title, PlayerStore& store, Clock clock);

  static bool IsCall(std::string_view call);

  nlohmann::json Call(std::string_view call, std::string_view authorization, const nlohmann::json& body);

 private:
  // The player whose session the ticket is; NotAuthenticated when it is missing, unknown or expired.
  std::string Authenticate(std::string_view ticket);
  int64_t Now() const;

  // One handler per call of the shared call list, each named as its call; `player` is empty for the
  // calls that need no ticket.
  nlohmann::json LoginWithAndroidDeviceID(const std::string& player, const nlohmann::json& body);
  nlohmann::json GetTitleData(const std::string& player, const nlohmann::json& body);
  nlohmann::json GetUserInventory(const std::string& player, const nlohmann::json& body);
  nlohmann::json AddUserVirtualCurrency(const std::string& player, const nlohmann::json& body);
  nlohmann::json SubtractUserVirtualCurrency(const std::string& player, const nlohmann::json& body);
  nlohmann::json GetUserData(const std::string& player, const nlohmann::json& body);
  nlohmann::json UpdateUserData(const std::string& player, const nlohmann::json& body);
  nlohmann::json GetAccountInfo(const std::string& player, const nlohmann::json& body);
  nlohmann::json UpdateUserTitleDisplayName(const std::string& player, const nlohmann::json& body);

  nlohmann::json ModifyCurrency(const std::string& player, const nlohmann::json& body, bool add);
  nlohmann::json TitleDataFor(const std::vector<std::string>& keys) const;
  nlohmann::json CurrencyJson(const std::string& player, nlohmann::json& rechargeTimes);
  nlohmann::json AccountInfoJson(const PlayerAccount& account) const;
  static nlohmann::json UserDataJson(const UserDataSnapshot& snapshot);

  // Counts the call against its caller's window; throws the 429 once the window is full.
  void Throttle(const std::string& caller);
  static std::string LoginCaller(const nlohmann::json& body);

  const TitleConfig& title_;
  PlayerStore& store_;
  Clock clock_;
  std::mutex throttleMutex_;                                // calls come on the server's threads
  std::map<std::string, std::pair<int64_t, int>> windows_;  // caller -> (window start ms, calls)
  static constexpr size_t kPruneAtLeast = 1024;
  size_t pruneAt_ = kPruneAtLeast;  // windows_ is cleared of passed windows once it is this large
};

}  // namespace exitrow::server
