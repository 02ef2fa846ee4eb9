// Random play that checks progress. The game runs in a child process on the shipped content, played
// at random (presses, drags, swipes, back keys, F12, window resizes) and, now and then, by a level's
// stored solution, with the win popup's stars claimed or not. Sessions follow one another on the
// same data folder; most end in a SIGKILL, at a random frame, a few frames after a win or a claim,
// or in the middle of a claim. After every restart the new session reports the progress it found
// and the parent checks it against what it saw before: no best move count worse or 0, no stars
// fewer, "LV" and "DM" never lower, "DM" at least the stars claimed, every win and claim kept.
// A crash, a sanitizer report or an error line fails the run as well.
//
// CI runs a short form; scripts/monkey takes the sessions (EXITROW_MONKEY_RUNS), the frames per
// session (EXITROW_MONKEY_FRAMES) and a seed (EXITROW_MONKEY_SEED; a new one each run otherwise).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backend/playfab_manager.h"
#include "base/log.h"
#include "core/block_obj.h"
#include "core/playing_manager.h"
#include "core/rules/hint_infor.h"
#include "desktop_host.h"
#include "engine/engine.h"
#include "engine/popup_manager.h"
#include "engine/screen_manager.h"
#include "platform/key_value_store.h"
#include "platform/services.h"
#include "progression/game_manager.h"
#include "reference_image.h"
#include "scenes/canvas_layout.h"
#include "scenes/play_popups/popup_win.h"
#include "scenes/screens/level_list_item.h"
#include "scenes/ui_table.h"
#include "sdl_events.h"
#include "ui/ui_ids.h"

extern char** environ;

namespace exitrow::desktop {
namespace {

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr) return fallback;
  const int n = std::atoi(value);
  return n >= 0 ? n : fallback;
}

// How a session ends.
enum class Plan { Quit, KillAtFrame, KillAfterWin, KillAfterClaim, KillInClaim };
constexpr const char* kPlanNames[] = {"quit", "kill at a frame", "kill after a win", "kill after a claim",
                                      "kill inside a claim"};

// --- The child: one session of the game. -------------------------------------------------------

bool OnScreen(std::string_view id) {
  return eng::ScreenManager::Instance() != nullptr && eng::ScreenManager::Instance()->CurrentId() == id;
}

bool Showing(std::string_view popup) {
  return eng::PopupManager::Instance() != nullptr && eng::PopupManager::Instance()->IsShowing(popup);
}

bool AnyPopup() {
  const auto* popups = eng::PopupManager::Instance();
  if (popups == nullptr) return false;
  for (const PopupRow& row : PopupTable()) {
    if (popups->IsShowing(row.id)) return true;
  }
  return false;
}

bool InputOpen() {
  return PlayingManager::instance != nullptr && PlayingManager::instance->IsMoveBeginGame() &&
         !PlayingManager::instance->IsWinGame() && !PlayingManager::instance->IsPause() &&
         !PlayingManager::instance->blockObjsInGame.empty();
}

class Session {
 public:
  Session(DesktopHost& host, unsigned seed, int pipe) : host_(host), random_(seed), pipe_(pipe) {}

  // One frame of input, then the frame; false once the game has ended.
  bool Frame() {
    if (!Guide()) RandomInput();
    if (Pick(0, 999) < 3) Key(SDLK_F12);
    if (Pick(0, 999) < 3) SDL_SetWindowSize(host_.Window(), Pick(200, 720), Pick(300, 1000));
    const bool running = host_.Frame();
    Watch();
    return running;
  }

  void Say(const std::string& line) {
    const std::string text = line + "\n";
    if (write(pipe_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  }

  // The progress this start found: the balances and every level's bests.
  void ReportProgress() {
    std::ostringstream line;
    line << "S " << Account().GetCurrency("LV") << " " << Account().GetCurrency("DM");
    GameManager* game = GameManager::instance;
    for (auto& [mode, levels] : game->AllLevels) {
      const std::string key = "Mode_" + std::to_string(mode);
      if (platform::Store().HasKey(key)) line << " R" << mode << "=" << platform::Store().GetInt(key, 0);
      for (Level& level : levels) {
        const int stars = level.GetStar();
        const int best = level.LoadBestMove();
        if (stars != 0) line << " S" << mode << "." << level.levelStage << "=" << stars;
        if (best != 0 ||
            platform::Store().HasKey("Move_" + std::to_string(mode) + "_" + std::to_string(level.levelStage))) {
          line << " M" << mode << "." << level.levelStage << "=" << best;
        }
      }
    }
    Say(line.str());
  }

  int winFrame = -1;
  int claimFrame = -1;
  // Read by the log sink, which other threads call too.
  std::atomic<bool> claimPressed{false};

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Directed play where random play would take long to get anywhere; false when it did nothing.
  bool Guide() {
    if (!script_.empty()) {
      RunScript();
      return true;
    }
    if (pressed_) return false;
    const int roll = Pick(0, 999);
    if (Showing(popup_ids::kGdpr) && roll < 100) return Click("AcceptButton");
    if (Showing(popup_ids::kWin) && !claimPressed && roll < 40) {
      // Claim the stars, or go on without them.
      if (Pick(0, 2) != 0) {
        claimPressed = true;
        return Click("ClaimButton");
      }
      return Click("NextButton");
    }
    if (AnyPopup()) return false;
    if (OnScreen("main") && roll < 30) return Click("PlayButton");
    if (OnScreen(screen_ids::kLevels) && roll < 30) {
      for (const LevelListItem* item : host_.Engine().FindObjectsOfType<LevelListItem>()) {
        if (item->current && item->gameObject()->activeInHierarchy()) return Click(*item->gameObject());
      }
    }
    GameManager* game = GameManager::instance;
    if (InputOpen() && game != nullptr && game->move == 0 && game->CurrentLevel != nullptr &&
        solved_ != game->CurrentLevel && roll < 700) {
      solved_ = game->CurrentLevel;
      for (const HintInfor& step : game->CurrentLevel->hintContainer.hints) script_.push_back(step);
      return true;
    }
    return false;
  }

  // Plays the next step of a stored solution: a slow drag of its block.
  void RunScript() {
    if (dragFrame_ < 0) {
      if (!InputOpen()) {
        if (++waited_ > 240) script_.clear();  // the board went away
        return;
      }
      waited_ = 0;
      const HintInfor step = script_.front();
      const auto& blocks = PlayingManager::instance->blockObjsInGame;
      if (step.blockIndex < 0 || static_cast<size_t>(step.blockIndex) >= blocks.size()) {
        script_.clear();
        return;
      }
      const BlockObj* block = blocks[static_cast<size_t>(step.blockIndex)];
      from_ = {static_cast<float>(block->GetIntPositionX()), static_cast<float>(block->GetIntPositionY())};
      const auto n = static_cast<float>(step.numberMove);
      to_ = block->horizontal ? eng::Vec2{from_.x + n, from_.y} : eng::Vec2{from_.x, from_.y + n};
      Mouse(SDL_MOUSEBUTTONDOWN, host_.WorldToWindow(from_.x, from_.y));
      dragFrame_ = 0;
      return;
    }
    constexpr int kDragFrames = 24;  // 0.4 s: slow, so the block drops where it is let go
    if (++dragFrame_ <= kDragFrames) {
      const float t = static_cast<float>(dragFrame_) / kDragFrames;
      Mouse(SDL_MOUSEMOTION, host_.WorldToWindow(from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t));
      return;
    }
    Mouse(SDL_MOUSEBUTTONUP, host_.WorldToWindow(to_.x, to_.y));
    dragFrame_ = -1;
    script_.erase(script_.begin());
  }

  void RandomInput() {
    const int roll = Pick(0, 999);
    if (!pressed_ && roll < 60) {
      Press(RandomPoint());
      holdFrames_ = Pick(0, 3);
    } else if (!pressed_ && roll < 100) {
      Press(RandomPoint());
      // A drag or a swipe: many small moves, or a few long ones.
      dragTarget_ = RandomPoint();
      holdFrames_ = Pick(2, 30);
    } else if (!pressed_ && roll < 104 && (!OnScreen("main") || AnyPopup())) {
      // The back key everywhere but on the bare title screen, where it would end the game.
      Key(SDLK_ESCAPE);
    }
    if (!pressed_) return;
    if (dragTarget_) {
      at_.x += (dragTarget_->x - at_.x) / static_cast<float>(holdFrames_ + 1);
      at_.y += (dragTarget_->y - at_.y) / static_cast<float>(holdFrames_ + 1);
      Mouse(SDL_MOUSEMOTION, at_);
    }
    if (holdFrames_-- <= 0) {
      Mouse(SDL_MOUSEBUTTONUP, at_);
      pressed_ = false;
      dragTarget_.reset();
    }
  }

  // Reports each win once it is saved, and each claim once its stars are recorded. A board outside
  // the packs (the editor's, the daily one) saves no progress and has no stars: nothing to report,
  // and the next start's checks find that nothing changed.
  void Watch() {
    ++frame_;
    GameManager* game = GameManager::instance;
    const PlayingManager* playing = PlayingManager::instance;
    const bool won = playing != nullptr && playing->IsWinGame() && game != nullptr && game->CurrentLevel != nullptr;
    // The win flag stays up until the next board is laid out: a level picked after a free board's
    // win is not won by that.
    if (won && !winSeen_ && !game->PlayingFreeBoard()) {
      const Level& level = *game->CurrentLevel;
      // The level the win opens (the last level's win opens none past it).
      const auto count = static_cast<int>(game->gameModeInfors.at(static_cast<size_t>(level.gameMode)).datas.size());
      const int reached = level.levelStage + 1 > count ? count - 1 : level.levelStage + 1;
      Say("W " + std::to_string(level.gameMode) + " " + std::to_string(level.levelStage) + " " +
          std::to_string(game->bestMove) + " " + std::to_string(reached));
      winFrame = frame_;
    }
    winSeen_ = won;
    const auto* popup = dynamic_cast<const PopupWin*>(
        eng::PopupManager::Instance() != nullptr ? eng::PopupManager::Instance()->Get(popup_ids::kWin) : nullptr);
    const bool claimed = popup != nullptr && popup->claimButtonText != nullptr &&
                         popup->claimButtonText->text == "you collected the stars" && Showing(popup_ids::kWin);
    if (claimed && !claimSeen_ && game != nullptr && game->CurrentLevel != nullptr) {
      Say("C " + std::to_string(game->CurrentLevel->gameMode) + " " + std::to_string(game->CurrentLevel->levelStage) +
          " " + std::to_string(popup->myStars));
      claimFrame = frame_;
    }
    claimSeen_ = claimed;
    if (!Showing(popup_ids::kWin)) claimPressed = false;
  }

  SDL_FPoint RandomPoint() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(host_.Window(), &w, &h);
    return {static_cast<float>(Pick(0, w - 1)), static_cast<float>(Pick(0, h - 1))};
  }
  bool Click(const std::string& name) {
    eng::GameObject* object = host_.Engine().Find(name);
    return object != nullptr && object->activeInHierarchy() && Click(*object);
  }
  bool Click(const eng::GameObject& object) {
    const auto box = CanvasLayout::BoxOf(object);
    if (!box) return false;
    const eng::Vec2 center = box->Center();
    Press(host_.ScreenToWindow(center.x, center.y));
    holdFrames_ = 0;
    return true;
  }
  void Press(SDL_FPoint at) {
    at_ = at;
    pressed_ = true;
    Mouse(SDL_MOUSEBUTTONDOWN, at);
  }
  void Mouse(Uint32 type, SDL_FPoint at) {
    SDL_Event event = MouseEvent(type, at, SDL_GetWindowID(host_.Window()));
    SDL_PushEvent(&event);
  }
  void Key(SDL_Keycode key) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.windowID = SDL_GetWindowID(host_.Window());
      event.key.keysym.sym = key;
      SDL_PushEvent(&event);
    }
  }

  DesktopHost& host_;
  std::mt19937 random_;
  int pipe_;
  int frame_ = 0;
  bool pressed_ = false;
  int holdFrames_ = 0;
  SDL_FPoint at_{};
  std::optional<SDL_FPoint> dragTarget_;
  std::vector<HintInfor> script_;
  const Level* solved_ = nullptr;
  int dragFrame_ = -1;
  int waited_ = 0;
  eng::Vec2 from_{};
  eng::Vec2 to_{};
  bool winSeen_ = false;
  bool claimSeen_ = false;
};

// Run by the test below as a child process, one session each.
TEST(MonkeyTest, DISABLED_Session) {
  const char* data = std::getenv("EXITROW_MONKEY_DATA");
  if (data == nullptr) GTEST_SKIP() << "run by the monkey test only";
  const int pipe = EnvInt("EXITROW_MONKEY_PIPE", -1);
  const char* sessionSeed = std::getenv("EXITROW_MONKEY_SESSION_SEED");
  const auto seed = static_cast<unsigned>(sessionSeed != nullptr ? std::strtoul(sessionSeed, nullptr, 10) : 1);
  const int frames = EnvInt("EXITROW_MONKEY_FRAMES", 1500);
  const auto plan = static_cast<Plan>(EnvInt("EXITROW_MONKEY_PLAN", 0));
  const int after = EnvInt("EXITROW_MONKEY_AFTER", 0);
  const char* driver = std::getenv("EXITROW_TEST_VIDEO_DRIVER");
  setenv("SDL_VIDEODRIVER", driver != nullptr ? driver : "dummy", 1);

  HostOptions options;
  options.contentDir = SourceDir() / "content";
  options.dataDir = data;
  options.width = 270;
  options.height = 480;
  options.softwareRenderer = true;
  options.fixedDeltaTime = 1.0 / 60.0;
  options.audio = false;
  options.openLinks = false;
  DesktopHost host(options);
  Session session(host, seed, pipe);
  // Error lines go to the parent; inside a claim, the plan may end the session at a log line.
  std::mutex sink;
  int linesInClaim = 0;
  eng::Log::SetSink([&](eng::LogLevel level, std::string_view text) {
    std::lock_guard lock(sink);
    if (level == eng::LogLevel::Error) session.Say("E " + std::string(text.substr(0, text.find('\n'))));
    if (plan == Plan::KillInClaim && session.claimPressed && linesInClaim++ == after) kill(getpid(), SIGKILL);
  });
  ASSERT_TRUE(host.Start());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (GameManager::instance == nullptr && std::chrono::steady_clock::now() < deadline) ASSERT_TRUE(host.Frame());
  ASSERT_NE(GameManager::instance, nullptr) << "the game scene never loaded";
  session.ReportProgress();
  for (int frame = 0; frame < frames; ++frame) {
    if ((plan == Plan::KillAtFrame && frame == after) ||
        (plan == Plan::KillAfterWin && session.winFrame >= 0 && frame >= session.winFrame + after) ||
        (plan == Plan::KillAfterClaim && session.claimFrame >= 0 && frame >= session.claimFrame + after)) {
      kill(getpid(), SIGKILL);
    }
    if (!session.Frame()) break;
  }
  eng::Log::SetSink({});
}

// --- The parent: sessions on one data folder, and the checks between them. ----------------------

using LevelKey = std::pair<int, int>;

struct Progress {
  int lv = 0;
  int dm = 0;
  std::map<int, int> reached;
  std::map<LevelKey, int> stars;
  std::map<LevelKey, int> best;
};

Progress ParseProgress(const std::string& line) {
  Progress progress;
  std::istringstream in(line.substr(2));
  in >> progress.lv >> progress.dm;
  std::string item;
  while (in >> item) {
    const char kind = item[0];
    const size_t dot = item.find('.');
    const size_t eq = item.find('=');
    const int value = std::stoi(item.substr(eq + 1));
    if (kind == 'R') {
      progress.reached[std::stoi(item.substr(1, eq - 1))] = value;
      continue;
    }
    const LevelKey key{std::stoi(item.substr(1, dot - 1)), std::stoi(item.substr(dot + 1, eq - dot - 1))};
    (kind == 'S' ? progress.stars : progress.best)[key] = value;
  }
  return progress;
}

struct Seen {
  struct Win {
    LevelKey level;
    int best;
    int reached;
  };
  std::vector<Win> wins;
  std::vector<std::pair<LevelKey, int>> claims;
};

// Every rule between the progress before a session (with what the session was seen to do) and the
// progress the next start found.
void Check(const Progress& before, const Seen& seen, const Progress& now) {
  EXPECT_GE(now.lv, before.lv) << "\"LV\" went down";
  EXPECT_GE(now.dm, before.dm) << "\"DM\" went down";
  for (const auto& [level, best] : before.best) {
    const auto found = now.best.find(level);
    ASSERT_NE(found, now.best.end()) << "the best of level " << level.first << "." << level.second << " is gone";
    EXPECT_GT(found->second, 0) << "level " << level.first << "." << level.second << " has a best of 0";
    EXPECT_LE(found->second, best) << "the best of level " << level.first << "." << level.second << " got worse";
  }
  for (const auto& [level, stars] : before.stars) {
    EXPECT_GE(now.stars.count(level) != 0 ? now.stars.at(level) : 0, stars)
        << "level " << level.first << "." << level.second << " lost stars";
  }
  for (const Seen::Win& win : seen.wins) {
    const auto found = now.best.find(win.level);
    ASSERT_NE(found, now.best.end()) << "the win of level " << win.level.first << "." << win.level.second << " is lost";
    EXPECT_GT(found->second, 0) << "the win of level " << win.level.first << "." << win.level.second
                                << " has a best of 0";
    EXPECT_LE(found->second, win.best) << "the win of level " << win.level.first << "." << win.level.second
                                       << " kept a worse best";
    EXPECT_GE(now.reached.count(win.level.first) != 0 ? now.reached.at(win.level.first) : 0, win.reached)
        << "the level reached in mode " << win.level.first << " went back";
  }
  int highestReached = 0;
  for (const auto& [mode, reached] : now.reached) highestReached = std::max(highestReached, reached);
  EXPECT_GE(now.lv, highestReached) << "\"LV\" is behind the level the device reached";
  int claimed = 0;
  for (const auto& [level, stars] : seen.claims) {
    claimed += stars;
    EXPECT_GE(now.stars.count(level) != 0 ? now.stars.at(level) : 0, stars)
        << "the claim of level " << level.first << "." << level.second << " is lost";
  }
  EXPECT_GE(now.dm, before.dm + claimed) << "claimed stars are missing from \"DM\"";
  int total = 0;
  for (const auto& [level, stars] : now.stars) total += stars;
  EXPECT_GE(now.dm, total) << "\"DM\" is below the stars the levels were credited with";
}

struct Outcome {
  std::optional<Progress> progress;
  Seen seen;
  std::vector<std::string> errors;
  int status = 0;
};

Outcome RunSession(const std::filesystem::path& data, unsigned seed, int frames, Plan plan, int after) {
  int lines[2];
  EXPECT_EQ(pipe(lines), 0);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {self, "--gtest_filter=MonkeyTest.DISABLED_Session",
                                   "--gtest_also_run_disabled_tests", "--gtest_brief=1"};
  std::vector<std::string> env;
  // The session's own settings replace any the test was run with.
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).rfind("EXITROW_MONKEY_", 0) != 0) env.emplace_back(*e);
  }
  env.push_back("EXITROW_MONKEY_DATA=" + data.string());
  env.push_back("EXITROW_MONKEY_PIPE=" + std::to_string(lines[1]));
  env.push_back("EXITROW_MONKEY_SESSION_SEED=" + std::to_string(seed));
  env.push_back("EXITROW_MONKEY_FRAMES=" + std::to_string(frames));
  env.push_back("EXITROW_MONKEY_PLAN=" + std::to_string(static_cast<int>(plan)));
  env.push_back("EXITROW_MONKEY_AFTER=" + std::to_string(after));
  std::vector<char*> argv;
  std::vector<char*> envp;
  for (auto& arg : args) argv.push_back(arg.data());
  for (auto& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  // The session's own test report is noise; its error output (a sanitizer's report) is kept.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  EXPECT_EQ(posix_spawn(&child, self.c_str(), &quiet, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&quiet);
  close(lines[1]);

  Outcome outcome;
  std::string pending;
  char buffer[4096];
  pollfd readable{lines[0], POLLIN, 0};
  // A bound that fails a hung session instead of waiting for ever.
  while (poll(&readable, 1, 300'000) == 1) {
    const ssize_t n = read(lines[0], buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (std::getenv("EXITROW_MONKEY_VERBOSE") != nullptr) std::cout << "monkey: " << line.substr(0, 300) << "\n";
      std::istringstream in(line.substr(std::min<size_t>(2, line.size())));
      if (line.rfind("S ", 0) == 0) {
        outcome.progress = ParseProgress(line);
      } else if (line.rfind("W ", 0) == 0) {
        Seen::Win win;
        in >> win.level.first >> win.level.second >> win.best >> win.reached;
        outcome.seen.wins.push_back(win);
      } else if (line.rfind("C ", 0) == 0) {
        LevelKey level;
        int stars = 0;
        in >> level.first >> level.second >> stars;
        outcome.seen.claims.emplace_back(level, stars);
      } else if (line.rfind("E ", 0) == 0) {
        outcome.errors.push_back(line.substr(2));
      }
    }
  }
  close(lines[0]);
  kill(child, SIGKILL);  // only if still running: a hung session
  waitpid(child, &outcome.status, 0);
  return outcome;
}

TEST(MonkeyTest, RandomPlayKillsAndRestartsAndNoProgressIsLost) {
  const int runs = EnvInt("EXITROW_MONKEY_RUNS", 6);
  const int frames = EnvInt("EXITROW_MONKEY_FRAMES", 900);
  const char* given = std::getenv("EXITROW_MONKEY_SEED");
  const unsigned seed =
      given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  std::cout << "monkey: seed " << seed << " (EXITROW_MONKEY_SEED=" << seed << " plays this run again)\n";
  RecordProperty("seed", std::to_string(seed));
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(dataHome, nullptr);
  const std::filesystem::path data = std::filesystem::path(dataHome) / ("monkey-" + std::to_string(seed));
  std::filesystem::remove_all(data);

  std::mt19937 random(seed);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Progress before;
  Seen seen;
  std::map<Plan, int> ended;
  int wins = 0;
  int claims = 0;
  // The last session only starts, so the one before it is checked too.
  for (int run = 0; run <= runs; ++run) {
    const bool last = run == runs;
    const auto plan = last ? Plan::Quit : static_cast<Plan>(pick(0, 4));
    const int after = plan == Plan::KillAtFrame   ? pick(0, frames)
                      : plan == Plan::KillInClaim ? pick(0, 6)
                                                  : pick(0, 40);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", session " << run << " ("
                                      << kPlanNames[static_cast<int>(plan)] << ", " << after << ")");
    const Outcome outcome = RunSession(data, static_cast<unsigned>(random()), last ? 0 : frames, plan, after);
    for (const std::string& line : outcome.errors) ADD_FAILURE() << "error line: " << line;
    const bool killed = WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0))
        << "the session crashed or failed (status " << outcome.status << ")";
    ASSERT_TRUE(outcome.progress.has_value()) << "the session never reported its start";
    Check(before, seen, *outcome.progress);
    if (::testing::Test::HasFailure()) return;
    before = *outcome.progress;
    seen = outcome.seen;
    wins += static_cast<int>(seen.wins.size());
    claims += static_cast<int>(seen.claims.size());
    ++ended[killed ? plan : Plan::Quit];
  }
  std::cout << "monkey: " << runs << " sessions of up to " << frames << " frames; " << wins << " wins and " << claims
            << " claims seen; ended:";
  for (const auto& [plan, count] : ended) std::cout << " " << kPlanNames[static_cast<int>(plan)] << " " << count;
  std::cout << "; at the end \"LV\" " << before.lv << ", \"DM\" " << before.dm << "\n";
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace exitrow::desktop
