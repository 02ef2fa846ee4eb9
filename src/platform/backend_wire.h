#pragma once

#include <any>
#include <string>
#include <variant>

#include "platform/backend_client.h"

namespace platform {

// The backend's wire format apart from any transport: a call's request as the JSON body it sends,
// and an answer (status and body) as the call's typed result or the error the game hears. Every
// client that speaks HTTP to the backend (libcurl on the desktop, fetch in a browser) reads and
// writes through these, so they agree byte for byte.

// What came back over the wire, before anyone looked at it.
struct BackendAnswer {
  bool delivered = false;  // false: no complete HTTP answer (refused, timed out, aborted, too large)
  std::string transportError;
  long status = 0;  // 0 when no status line arrived
  std::string body;
};

// The request body of `call`; `request` holds the call's request type. A login with no TitleId
// names `titleId`.
std::string EncodeBackendRequest(const CallInfo& call, std::any request, const std::string& titleId);

// The answer as the call's typed result, or its error. Success or failure is decided by the body's
// "code" and "errorCode"; the HTTP status is used only when the body is not the backend's JSON
// envelope. A login's session ticket goes to `ticket` (checked to be usable as a header value) and
// never into the result.
std::variant<std::any, BackendError> ReadBackendAnswer(const CallInfo& call, const BackendAnswer& answer,
                                                       std::string& ticket);
// The same for an answer that arrived with `status` and `body` (the fuzzer's and the tests' way in).
std::variant<std::any, BackendError> ReadBackendAnswer(const CallInfo& call, long status, std::string body);

// The error of a call that needs a session made before any login succeeded.
BackendError NotAuthenticatedError(const std::string& endpoint);

// "http://host:port/" and "http://host:port" name the same backend.
std::string WithoutTrailingSlashes(std::string url);

}  // namespace platform
