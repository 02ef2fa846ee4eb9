#pragma once

#include <array>
#include <string_view>

namespace exitrow {

// Where the start-up stands. The two loads answer in either order, so the phases between the login
// and the game scene name which of their shares (30 for the title data, 60 for the balances) have
// been counted. The balances' share waits for the catch-ups that their answer sent (the level
// counter, the ledgered balances): the game scene reads those balances when it is built.
enum class StartUpPhase {
  WaitingForConnection,      // nothing runs until a check reports a working connection
  LoggingIn,                 // the device login, with its retries and a new player's second login
  LoadingBoth,               // logged in: the title data and the balances are asked for
  CatchingUp,                // the balances came; the catch-ups they sent are unanswered
  AwaitingTitleData,         // the balances' share is counted
  AwaitingBalances,          // the title data's share is counted
  CatchingUpAfterTitleData,  // the title data's share is counted; the catch-ups are unanswered
  LoadingScene,              // the game scene is loading or loaded: the start-up is over
  Stopped,                   // refused for good: the start-up cannot go on
};

// What the start-up hears. Failures that can pass later (LoginFailed, LoadFailed) are tried again
// by whoever sent the request and leave the phase where it is; refusals stop it.
enum class StartUpEvent {
  ConnectionWorking,
  ConnectionLost,
  LoggedIn,
  LoginFailed,
  LoginRefused,
  TitleDataShare,
  BalancesShare,
  CatchUpsSent,
  CatchUpsAnswered,  // the last unanswered catch-up was answered
  LoadFailed,
  LoadRefused,
  SceneLoadRequested,
};

inline constexpr std::array kStartUpPhases = {StartUpPhase::WaitingForConnection,
                                              StartUpPhase::LoggingIn,
                                              StartUpPhase::LoadingBoth,
                                              StartUpPhase::CatchingUp,
                                              StartUpPhase::AwaitingTitleData,
                                              StartUpPhase::AwaitingBalances,
                                              StartUpPhase::CatchingUpAfterTitleData,
                                              StartUpPhase::LoadingScene,
                                              StartUpPhase::Stopped};
inline constexpr std::array kStartUpEvents = {
    StartUpEvent::ConnectionWorking, StartUpEvent::ConnectionLost, StartUpEvent::LoggedIn,
    StartUpEvent::LoginFailed,       StartUpEvent::LoginRefused,   StartUpEvent::TitleDataShare,
    StartUpEvent::BalancesShare,     StartUpEvent::CatchUpsSent,   StartUpEvent::CatchUpsAnswered,
    StartUpEvent::LoadFailed,        StartUpEvent::LoadRefused,    StartUpEvent::SceneLoadRequested};

// The transition table: the phase after `event` in `phase`. An event the phase has no row for
// leaves it unchanged.
StartUpPhase NextPhase(StartUpPhase phase, StartUpEvent event);

// The sum of the shares a phase has counted (the loading bar shows it out of 100).
int LoadedShares(StartUpPhase phase);
// From the login's success on, while the start-up has not been refused.
bool IsLoggedIn(StartUpPhase phase);
// Between the login and the game scene: the start-up's own loads are in flight.
bool IsLoading(StartUpPhase phase);
// The game scene is loading, or the start-up was refused: the loading screen has nothing more to say.
bool IsOver(StartUpPhase phase);

std::string_view ToString(StartUpPhase phase);
std::string_view ToString(StartUpEvent event);

// What the start-up remembers between events.
struct StartUp {
  StartUpPhase phase = StartUpPhase::WaitingForConnection;
  // The last connectivity result was working.
  bool connected = false;
  // Failed tries of the start-up's loads so far.
  int loadFailures = 0;
  // Catch-up changes sent on a balance answer and not answered yet.
  int catchUpsUnanswered = 0;

  // Moves to the next phase; returns the one before.
  StartUpPhase Apply(StartUpEvent event) {
    const StartUpPhase before = phase;
    phase = NextPhase(phase, event);
    return before;
  }
};

}  // namespace exitrow
