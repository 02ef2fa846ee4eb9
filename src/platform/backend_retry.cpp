/*
 * Sorts a failed call into retry later, log in again or give up, spaces out the tries, and words a
 * refusal for the player. ClassifyFailure and RefusalMessage both match errors through Is, while
 * Delay uses only the retry number and the error's retryAfterSeconds. Nothing is sent or
 * remembered here, so the caller counts the retries.
 */
#include "platform/backend_retry.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

namespace errors = backend_api::errors;

// Name or code is enough. Code 0 means no code, so it never matches by number; otherwise an error
// without a code would match each kind that has none.
bool Is(const BackendError& error, const backend_api::ErrorKind& kind) {
  return error.errorName == kind.name || (kind.code != 0 && error.errorCode == kind.code);
}

}  // namespace

FailureKind ClassifyFailure(const BackendError& error) {
  if (Is(error, errors::NotAuthenticated) || Is(error, errors::InvalidSessionTicket) || error.httpCode == 401) {
    return FailureKind::Reauthenticate;
  }
  if (error.httpCode == 408 || error.httpCode == 429 || error.httpCode >= 500) return FailureKind::Transient;
  // Matched by name or code, so these stay transient even when their status, such as 400, does not
  // say so.
  for (const auto* kind : {&errors::ApiClientRequestRateLimitExceeded, &errors::ApiConcurrentRequestLimitExceeded,
                           &errors::ConcurrentEditError, &errors::DataUpdateRateExceeded, &errors::InternalServerError,
                           &errors::ServiceUnavailable, &errors::DownstreamServiceUnavailable}) {
    if (Is(error, *kind)) return FailureKind::Transient;
  }
  // No envelope came back: no answer at all (0) is worth another try; a plain 4xx page (a wrong
  // address, a proxy's refusal) is not.
  if (error.errorName == errors::ConnectionError.name) {
    return error.httpCode == 0 ? FailureKind::Transient : FailureKind::Permanent;
  }
  return FailureKind::Permanent;
}

double Backoff::Delay(int retry, const BackendError& error) const {
  // With the defaults, retry 3 waits 1 × 2^3 = 8 seconds and retry 5 gives 32, cut to 30. A
  // retryAfterSeconds of 45 then lifts the wait to 45, since it is applied after the cap. A
  // negative retry counts as 0.
  const double grown = firstSeconds * std::pow(factor, std::max(0, retry));
  return std::max(std::min(grown, capSeconds), static_cast<double>(error.retryAfterSeconds));
}

std::string RefusalMessage(const BackendError& error) {
  if (Is(error, errors::InvalidTitleId)) return "The game server does not know this game. Please update the game.";
  if (Is(error, errors::PlayerCreationDisabled)) return "The game server does not take new players at the moment.";
  if (Is(error, errors::RequestViewConstraintParamsNotAllowed)) {
    return "The game server refuses the player profile this game asks for.";
  }
  if (Is(error, errors::ApiNotEnabledForGameClientAccess) || Is(error, errors::LegacyEconomyDisabled) ||
      Is(error, errors::ProductDisabledForTitle)) {
    return "The game server does not keep this game's balances.";
  }
  if (Is(error, errors::AccountBanned) || Is(error, errors::AccountDeleted)) {
    return "This player can no longer use the game server.";
  }
  return "The game server refused the game (" + (error.errorName.empty() ? std::string("no reason") : error.errorName) +
         ").";
}

}  // namespace platform
