/*
 * Builds the scene, the scripted account and the sample modes that the progression tests run on.
 * The constructor makes the popups and labels first, and BuildGame later hands those labels to a
 * GameManager, so it relies on what the constructor left behind. Currency changes stop at the
 * headless backend, where a test reads them with PendingAdds and settles them with AnswerCurrency.
 * GAME_MODE is static, so it is cleared both before and after a test.
 */
#include "progression_fixture.h"

#include <fmt/format.h>

namespace exitrow::testing {

std::string LevelText() {
  return R"({"private_ad":[{"blockMain":true,"x":0,"y":3,"width":2,"height":1},)"
         R"({"blockMain":false,"x":4,"y":0,"width":1,"height":2},)"
         R"({"blockMain":false,"x":0,"y":0,"width":0,"height":0}]})";
}

std::string HintText(int steps) {
  std::string items;
  // Doubled braces are fmt's escape for single ones. The comma goes before each entry but the
  // first, so two steps give two entries with one comma between them, and zero steps give an empty
  // array.
  for (int i = 0; i < steps; ++i) items += fmt::format("{}{{\"blockIndex\":0,\"numberMove\":1}}", i ? "," : "");
  return R"({"private_ad":[)" + items + "]}";
}

GameModeInfor Mode(std::string name, int levels, int steps) {
  GameModeInfor mode;
  mode.nameGameMode = std::move(name);
  mode.datas.assign(static_cast<size_t>(levels), LevelText());
  mode.hintsData.assign(static_cast<size_t>(levels), HintText(steps));
  return mode;
}

ProgressionTest::ProgressionTest() {
  account.CurrencyData = {{"LV", 1}, {"DM", 0}};
  GameManager::GAME_MODE.clear();

  Build([&] {
    popups = Add<eng::PopupManager>("Popups");
    auto popup = [&](auto* component, const char* id) {
      component->id = id;
      component->gameObject()->SetActive(false);
      popups->popups.push_back(component);
      return component;
    };
    win = popup(Add<PopupWin>("PopupWin", popups->gameObject()), "win");
    win->moveText = Add<eng::Text>("WinMoves", win->gameObject());
    win->bestMoveText = Add<eng::Text>("WinBest", win->gameObject());
    message = popup(Add<PopupMessage>("PopupMessage", popups->gameObject()), "alert");
    noInternet = popup(Add<InternetConnectionPopup>("InternetPopup", popups->gameObject()), "nointernet");
    eng::GameObject* screen = Create("GameScreen");
    levelText = Add<eng::Text>("LevelText", screen);
    packText = Add<eng::Text>("PackText", screen);
    moveText = Add<eng::Text>("MoveText", screen);
    bestMoveText = Add<eng::Text>("BestMoveText", screen);
  });
}

void ProgressionTest::TearDown() {
  SceneFixture::TearDown();
  MainManager::ResetEvents();
  GameManager::GAME_MODE.clear();
}

GameManager* ProgressionTest::BuildGame(std::vector<GameModeInfor> modes, bool testMode) {
  Build([&] {
    game = Add<GameManager>("GameManager");
    // The fields are filled inside the build scope because the catalogue is made from them when it
    // ends. A mode's id is its position in the list, whatever the caller set.
    game->gameModeInfors = std::move(modes);
    for (size_t i = 0; i < game->gameModeInfors.size(); ++i) game->gameModeInfors[i].idGameMode = static_cast<int>(i);
    game->testMode = testMode;
    game->levelText = levelText;
    game->packText = packText;
    game->moveText = moveText;
    game->bestMoveText = bestMoveText;
  });
  return game;
}

// Entry 0 must be a currency addition. With a balance of 10 and a requested amount of 3, the
// answer carries a change of 3 and a new balance of 13.
void ProgressionTest::AnswerCurrency(int balance) {
  const auto& request = platform.backend.PendingRequest<platform::AddUserVirtualCurrencyRequest>(0);
  platform::ModifyUserVirtualCurrencyResult result;
  result.VirtualCurrency = request.VirtualCurrency;
  result.BalanceChange = request.Amount;
  result.Balance = balance + request.Amount;
  platform.backend.ReleaseNext(result);
}

std::vector<int> ProgressionTest::PendingAdds(const std::string& code) const {
  std::vector<int> amounts;
  for (size_t i = 0; i < platform.backend.Pending(); ++i) {
    // Calls of other kinds are passed over by name before the typed read, which fits only this
    // request.
    if (platform.backend.PendingNames()[i] != "AddUserVirtualCurrency") continue;
    const auto& request = platform.backend.PendingRequest<platform::AddUserVirtualCurrencyRequest>(i);
    if (request.VirtualCurrency == code) amounts.push_back(request.Amount);
  }
  return amounts;
}

}  // namespace exitrow::testing
