/*
 * Keeps a text label in step with one entry of the account's currency table. While enabled it
 * listens to the account's update signal; each signal redraws the label and then has the booster
 * manager, if there is one, renew its hint text.
 */
#include "scenes/screens/stats_update.h"

#include "backend/playfab_manager.h"
#include "progression/booster_manager.h"

namespace exitrow {

void StatsUpdate::OnEnable() {
  listener_ = Account().OnCurrencyUpdate.AddListener(*this, [this] { OnCurrencyUpdate(); });
  // The balance may have changed while the label was hidden with its screen.
  ShowBalance();
}

void StatsUpdate::OnDisable() {
  Account().OnCurrencyUpdate.RemoveListener(listener_);
  listener_ = 0;
}

void StatsUpdate::Start() { ShowBalance(); }

void StatsUpdate::OnCurrencyUpdate() {
  ShowBalance();
  if (BoosterManager::instance != nullptr) BoosterManager::instance->UpdateHintText();
}

void StatsUpdate::ShowBalance() {
  // Looked up here rather than in Start, since OnEnable draws the balance too; a label that is
  // already set is kept.
  if (textContainer == nullptr) textContainer = gameObject()->GetComponent<eng::Text>();
  if (textContainer == nullptr) return;
  const auto& balances = Account().CurrencyData;
  const auto found = balances.find(currencyCode);
  if (found != balances.end()) textContainer->text = std::to_string(found->second);
}

}  // namespace exitrow
