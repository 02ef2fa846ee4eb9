#pragma once

#include <string>

#include "engine/signal.h"
#include "engine/text.h"

namespace exitrow {

// A label that shows one currency balance and follows every change of the balance table while it
// is enabled; shown again, it catches up with the changes it missed.
class StatsUpdate : public eng::Component {
 public:
  // Scene setting: the code shown ("DM", "HT", ...).
  std::string currencyCode;
  // The label on the same object, found when it is first shown.
  eng::Text* textContainer = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnCurrencyUpdate();

 private:
  // Shows the balance when the table has the code; otherwise the label keeps what it says.
  void ShowBalance();
  eng::Signal<>::ListenerId listener_ = 0;
};

}  // namespace exitrow
