#pragma once

#include <string>

#include "platform/backend_client.h"

namespace platform {

// What a failed backend call can hope for from sending it again.
enum class FailureKind {
  // No connection, a time-out, a 5xx, a throttled or busy answer: the same call may pass later.
  Transient,
  // The session is missing or expired (401, NotAuthenticated, InvalidSessionTicket): log in again,
  // then send the call again.
  Reauthenticate,
  // The backend refused the call as such (wrong title, creation switched off, a field or feature not
  // allowed, ...): the same call will be refused again.
  Permanent,
};

FailureKind ClassifyFailure(const BackendError& error);

// Growing waits between tries: first, first × factor, ... up to cap; a throttled answer's
// retryAfterSeconds is honoured even where it is longer.
struct Backoff {
  double firstSeconds = 1;
  double factor = 2;
  double capSeconds = 30;

  // The wait before try number `retry` + 2 (0: the wait after the first failure).
  double Delay(int retry, const BackendError& error) const;
};

// A plain sentence for the player about a permanent refusal; the error's name goes to the log.
std::string RefusalMessage(const BackendError& error);

}  // namespace platform
