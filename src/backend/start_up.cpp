/*
 * A state machine without stored state: NextPhase maps a phase and an event to the next phase, and
 * the other functions read facts off a phase. After login, title data and balances load side by
 * side and may finish in either order; the scene follows once both are in. Balances that need
 * catch-up changes pass through a catching-up phase first. An event with no row for the current
 * phase leaves it unchanged.
 */
#include "backend/start_up.h"

namespace exitrow {
namespace {

using P = StartUpPhase;
using E = StartUpEvent;

// The rows of the phases whose loads are in flight, after the events every one of them shares.
P NextWhileLoading(P phase, E event) {
  // Tested before the switch, so a refusal stops every loading phase. LoadFailed has no row, so
  // the phase stays and a new load can still complete it.
  if (event == E::LoadRefused) return P::Stopped;
  switch (phase) {
    case P::LoadingBoth:
      if (event == E::TitleDataShare) return P::AwaitingBalances;
      if (event == E::BalancesShare) return P::AwaitingTitleData;
      if (event == E::CatchUpsSent) return P::CatchingUp;
      break;
    case P::CatchingUp:
      // Title data came while catch-ups are open; the separate phase remembers it, so their answer
      // leads straight to the scene.
      if (event == E::TitleDataShare) return P::CatchingUpAfterTitleData;
      // A balance answer that needed no catch-up settles the balances as well.
      if (event == E::CatchUpsAnswered || event == E::BalancesShare) return P::AwaitingTitleData;
      break;
    case P::AwaitingTitleData:
      if (event == E::TitleDataShare) return P::LoadingScene;
      break;
    case P::AwaitingBalances:
      if (event == E::BalancesShare) return P::LoadingScene;
      if (event == E::CatchUpsSent) return P::CatchingUpAfterTitleData;
      break;
    case P::CatchingUpAfterTitleData:
      if (event == E::CatchUpsAnswered || event == E::BalancesShare) return P::LoadingScene;
      break;
    default:
      break;
  }
  return phase;
}

}  // namespace

StartUpPhase NextPhase(StartUpPhase phase, StartUpEvent event) {
  // Wins over every phase, Stopped included.
  if (event == E::SceneLoadRequested) return P::LoadingScene;
  switch (phase) {
    case P::WaitingForConnection:
      return event == E::ConnectionWorking ? P::LoggingIn : phase;
    case P::LoggingIn:
      if (event == E::LoggedIn) return P::LoadingBoth;
      if (event == E::LoginRefused) return P::Stopped;
      return phase;
    case P::LoadingScene:
    case P::Stopped:
      return phase;
    default:
      return NextWhileLoading(phase, event);
  }
}

// Title data counts 30 and balances 60, which makes 90 with both. CatchingUp gives 0, because
// balances count only once settled.
int LoadedShares(StartUpPhase phase) {
  switch (phase) {
    case P::AwaitingBalances:
    case P::CatchingUpAfterTitleData:
      return 30;
    case P::AwaitingTitleData:
      return 60;
    case P::LoadingScene:
      return 90;
    default:
      return 0;
  }
}

bool IsLoading(StartUpPhase phase) {
  switch (phase) {
    case P::LoadingBoth:
    case P::CatchingUp:
    case P::AwaitingTitleData:
    case P::AwaitingBalances:
    case P::CatchingUpAfterTitleData:
      return true;
    default:
      return false;
  }
}

// Stopped gives false even when it was reached after a login.
bool IsLoggedIn(StartUpPhase phase) { return IsLoading(phase) || phase == P::LoadingScene; }

bool IsOver(StartUpPhase phase) { return phase == P::LoadingScene || phase == P::Stopped; }

std::string_view ToString(StartUpPhase phase) {
  switch (phase) {
    case P::WaitingForConnection:
      return "WaitingForConnection";
    case P::LoggingIn:
      return "LoggingIn";
    case P::LoadingBoth:
      return "LoadingBoth";
    case P::CatchingUp:
      return "CatchingUp";
    case P::AwaitingTitleData:
      return "AwaitingTitleData";
    case P::AwaitingBalances:
      return "AwaitingBalances";
    case P::CatchingUpAfterTitleData:
      return "CatchingUpAfterTitleData";
    case P::LoadingScene:
      return "LoadingScene";
    case P::Stopped:
      return "Stopped";
  }
  // Reached only by a value without a case above; with no default, a compiler can warn about an
  // unnamed phase.
  return "?";
}

std::string_view ToString(StartUpEvent event) {
  switch (event) {
    case E::ConnectionWorking:
      return "ConnectionWorking";
    case E::ConnectionLost:
      return "ConnectionLost";
    case E::LoggedIn:
      return "LoggedIn";
    case E::LoginFailed:
      return "LoginFailed";
    case E::LoginRefused:
      return "LoginRefused";
    case E::TitleDataShare:
      return "TitleDataShare";
    case E::BalancesShare:
      return "BalancesShare";
    case E::CatchUpsSent:
      return "CatchUpsSent";
    case E::CatchUpsAnswered:
      return "CatchUpsAnswered";
    case E::LoadFailed:
      return "LoadFailed";
    case E::LoadRefused:
      return "LoadRefused";
    case E::SceneLoadRequested:
      return "SceneLoadRequested";
  }
  return "?";
}

}  // namespace exitrow
