#pragma once

// The game scene as a player meets it: on the title screen, with a MainManager carried over from the
// start scene, the balances set by the test and every backend answer given by the test.

#include <string>
#include <vector>

#include "backend/main_manager.h"
#include "backend/playfab_manager.h"
#include "engine/popup_manager.h"
#include "engine/screen_manager.h"
#include "progression/game_manager.h"
#include "scene_test_fixture.h"
#include "scenes/canvas_layout.h"
#include "scenes/game_scene.h"
#include "scenes/screens/game_screen.h"
#include "scenes/screens/level_list_item.h"

namespace exitrow::testing {

class ScreensTest : public ScenesTest {
 protected:
  // Modes of the given sizes, named "Mode0", "Mode1", ..., every level the two-move level 1, and the
  // given star requirements (0 where the list is short).
  void ShipModes(const std::vector<int>& levelCounts, const std::vector<int>& starRequests = {}) {
    std::string modes = R"({"modes": [)";
    for (size_t i = 0; i < levelCounts.size(); ++i) {
      const std::string file = "levels/mode" + std::to_string(i) + ".tsv";
      const int request = i < starRequests.size() ? starRequests[i] : 0;
      modes += (i ? "," : "") + std::string(R"({"idGameMode": )") + std::to_string(i) + R"(, "nameGameMode": "Mode)" +
               std::to_string(i) + R"(", "starRequest": )" + std::to_string(request) + R"(, "levels": ")" + file +
               R"("})";
      std::string lines;
      for (int n = 0; n < levelCounts[i]; ++n) lines += Line(kLevel1, kHints1);
      platform.texts.Add(file, lines);
    }
    platform.texts.Add("modes.json", modes + "]}");
  }

  // Opens the game scene with these balances and steps until the title screen shows.
  void Start(int level, int stars = 0, int hints = 3, int skips = 2, int hintsUsed = 0) {
    Account().CurrencyData = {{"DM", stars}, {"LV", level}, {"HT", hints}, {"HU", hintsUsed},
                              {"SL", skips}, {"RV", 0},     {"SD", 0}};
    Main();
    // Consent answered, so the consent popup stays away unless a test asks for it.
    if (!keepConsentOpen) platform.ads.SetConsent(true);
    ASSERT_TRUE(engine.LoadScene(GameScene::kBuildIndex));
    StepFrames(2);
    game = GameManager::instance;
    ASSERT_NE(game, nullptr);
  }

  // The app-wide MainManager, as the start scene leaves it.
  MainManager& Main() {
    if (MainManager::instance == nullptr) engine.CreateObject("MainManager")->AddComponent<MainManager>();
    return *MainManager::instance;
  }
  eng::ScreenManager& Screens() const { return *eng::ScreenManager::Instance(); }
  eng::PopupManager& Popups() const { return *eng::PopupManager::Instance(); }
  std::string Current() const { return Screens().CurrentId(); }
  void Back() {
    engine.GetInput().HostBackKey();
    StepFrame();
  }
  std::string TextOf(const std::string& name) {
    eng::GameObject* object = engine.Find(name);
    auto* text = object != nullptr ? object->GetComponentInChildren<eng::Text>(true) : nullptr;
    return text != nullptr ? text->text : "<none>";
  }
  // The board's world objects, which the game screen turns on and off.
  eng::GameObject* Board() const { return dynamic_cast<GameScreen&>(*Screens().Get("game")).playingObj; }

  // Taps an interface object at its centre, as the player would.
  void TapObject(const eng::GameObject& object) {
    const auto box = CanvasLayout::BoxOf(object);
    ASSERT_TRUE(box.has_value()) << object.name;
    TapScreen(box->Center());
  }
  // The level screen's item that shows level `stage` of the selected mode, or null when it is on no
  // page in view.
  eng::GameObject* LevelItemOf(int stage) const {
    for (LevelListItem* item : engine.FindObjectsOfType<LevelListItem>()) {
      if (item->dataObject != nullptr && item->dataObject->levelStage == stage &&
          item->gameObject()->activeInHierarchy()) {
        return item->gameObject();
      }
    }
    return nullptr;
  }
  // From the title screen: Play, then the level's item on the list, then its board.
  void OpenFromList(int stage) {
    Tap("PlayButton");
    StepFrames(3);
    eng::GameObject* item = LevelItemOf(stage);
    ASSERT_NE(item, nullptr) << "level " << stage << " is not in view";
    TapObject(*item);
    ASSERT_TRUE(FramesUntil(InputOpen)) << "level " << stage << " never opened for input";
  }

  // Opens level `stage` of the selected mode as the level list does, and waits for its board.
  void PlayLevel(int stage) {
    Screens().Show("game");
    game->CurrentLevel = &(*game->CurrentLevelsInGameMode)[static_cast<size_t>(stage - 1)];
    game->CurrentLevel->Load();
    game->PlayGame();
    ASSERT_TRUE(FramesUntil(InputOpen));
  }

  // Answers every pending currency change as the backend would: the table's balance plus or minus
  // the amount.
  void AnswerCurrencies() {
    while (platform.backend.Pending() > 0) {
      const std::string name = platform.backend.PendingNames().front();
      platform::ModifyUserVirtualCurrencyResult result;
      if (name == "AddUserVirtualCurrency") {
        const auto& request = platform.backend.PendingRequest<platform::AddUserVirtualCurrencyRequest>(0);
        result.VirtualCurrency = request.VirtualCurrency;
        result.Balance = Account().CurrencyData[request.VirtualCurrency] + request.Amount;
      } else if (name == "SubtractUserVirtualCurrency") {
        const auto& request = platform.backend.PendingRequest<platform::SubtractUserVirtualCurrencyRequest>(0);
        result.VirtualCurrency = request.VirtualCurrency;
        result.Balance = Account().CurrencyData[request.VirtualCurrency] - request.Amount;
      } else {
        return;
      }
      platform.backend.ReleaseNext(result);
      StepFrame();
    }
  }
  // The amounts of the pending changes of `code`, adds positive and subtractions negative, in order.
  std::vector<int> PendingChanges(const std::string& code) const {
    std::vector<int> changes;
    const std::vector<std::string> names = platform.backend.PendingNames();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "AddUserVirtualCurrency") {
        const auto& request = platform.backend.PendingRequest<platform::AddUserVirtualCurrencyRequest>(i);
        if (request.VirtualCurrency == code) changes.push_back(request.Amount);
      } else if (names[i] == "SubtractUserVirtualCurrency") {
        const auto& request = platform.backend.PendingRequest<platform::SubtractUserVirtualCurrencyRequest>(i);
        if (request.VirtualCurrency == code) changes.push_back(-request.Amount);
      }
    }
    return changes;
  }

  bool keepConsentOpen = false;
  GameManager* game = nullptr;
};

}  // namespace exitrow::testing
