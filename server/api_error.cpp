/*
 * Builds the error values that call handlers throw wrapped in ApiException. Each factory pairs a
 * kind from the shared backend_api table, which fixes the HTTP status, name and code, with a
 * message written here; a few then add per-field details, a retry time or another status. Nothing
 * is thrown or logged at this point, so a caller can still adjust the value it gets. StatusName
 * serves the envelope's status text separately.
 */
#include "server/api_error.h"

#include <fmt/format.h>

#include "platform/backend_api.h"

namespace exitrow::server {
namespace {

namespace kinds = platform::backend_api::errors;

// The fields follow the declaration order of ApiError, so reordering that struct breaks this list.
// Details start empty and retryAfterSeconds keeps its default 0; a factory that needs either sets
// it on the returned value.
ApiError Make(const platform::backend_api::ErrorKind& kind, std::string message) {
  return ApiError{kind.httpStatus, std::string(kind.name), kind.code, std::move(message), {}};
}

}  // namespace

namespace errors {

ApiError InvalidParams(std::string message, std::map<std::string, std::vector<std::string>> details) {
  ApiError error = Make(kinds::InvalidParams, std::move(message));
  error.details = std::move(details);
  return error;
}
ApiError AccountNotFound() { return Make(kinds::AccountNotFound, "User not found"); }
ApiError InvalidTitleId() { return Make(kinds::InvalidTitleId, "Invalid title id"); }
ApiError InvalidVirtualCurrency(const std::string& code) {
  return Make(kinds::InvalidVirtualCurrency, fmt::format("Virtual currency {} is not defined for this title", code));
}
ApiError NameNotAvailable() { return Make(kinds::NameNotAvailable, "Name not available"); }
ApiError NotAuthenticated() {
  return Make(kinds::NotAuthenticated, "This API method requires a valid session ticket in X-Authorization");
}
ApiError ApiNotEnabledForGameClientAccess(const std::string& call) {
  return Make(kinds::ApiNotEnabledForGameClientAccess,
              fmt::format("{} is not enabled for game client access on this title", call));
}
ApiError InternalServerError() { return Make(kinds::InternalServerError, "Internal server error"); }
ApiError ServiceUnavailable() { return Make(kinds::ServiceUnavailable, "Service unavailable; retry later"); }
ApiError InvalidApiEndpoint() { return Make(kinds::InvalidApiEndpoint, "Unknown API endpoint"); }
ApiError ConcurrentEditError() {
  return Make(kinds::ConcurrentEditError, "The player's data is being changed by another request; retry");
}
ApiError InvalidContentType() { return Make(kinds::InvalidContentType, "Content-Type must be application/json"); }
// The message states only the limit. The offending key goes into the details, cut to its first 32
// characters because it is known to be too long to repeat whole.
ApiError KeyLengthExceeded(const std::string& key, size_t limit) {
  ApiError error = Make(kinds::KeyLengthExceeded, fmt::format("A key is longer than {} characters", limit));
  error.details["Data"] = {fmt::format("key too long: {:.32}", key)};
  return error;
}
ApiError DataLengthExceeded(const std::string& key, size_t limit) {
  ApiError error = Make(kinds::DataLengthExceeded, fmt::format("A value is longer than {} bytes", limit));
  error.details["Data"] = {fmt::format("value too long for key {:.32}", key)};
  return error;
}
ApiError TooManyKeys(size_t limit) {
  return Make(kinds::TooManyKeys, fmt::format("At most {} keys may be changed in one call", limit));
}
ApiError InvalidJsonContent(std::string message) { return Make(kinds::InvalidJsonContent, std::move(message)); }
ApiError ProfaneDisplayName() { return Make(kinds::ProfaneDisplayName, "The display name is not allowed"); }
ApiError RequestViewConstraintParamsNotAllowed(const std::string& flag) {
  return Make(kinds::RequestViewConstraintParamsNotAllowed,
              fmt::format("Profile constraint {} is not allowed for game clients on this title", flag));
}
ApiError PlayerCreationDisabled() {
  return Make(kinds::PlayerCreationDisabled, "Creating players with an Android device id is disabled");
}
ApiError BodyTooLarge(size_t limit) {
  ApiError error = Make(kinds::InvalidParams, fmt::format("The request body is larger than {} bytes", limit));
  // Only the status changes: a client that branches on the name or code still sees InvalidParams,
  // while the HTTP status tells it the size was the problem.
  error.httpStatus = 413;
  return error;
}

// The wait is given twice, as text for people and as a number for the HTTP layer. Pass at least 1,
// since 0 in that field means the call was not throttled.
ApiError RateLimitExceeded(int retryAfterSeconds) {
  ApiError error = Make(kinds::ApiClientRequestRateLimitExceeded,
                        fmt::format("Too many calls; retry after {} seconds", retryAfterSeconds));
  error.retryAfterSeconds = retryAfterSeconds;
  return error;
}
ApiError LegacyEconomyDisabled(const std::string& call) {
  return Make(kinds::LegacyEconomyDisabled,
              fmt::format("{} belongs to the legacy economy, which this title has not", call));
}

}  // namespace errors

// Statuses other than 501 come from the shared table, copied into a string the caller owns.
std::string StatusName(int httpStatus) {
  // The front's own refusal of a transfer coding it does not undo; no call of the backend answers it.
  if (httpStatus == 501) return "NotImplemented";
  return std::string(platform::backend_api::StatusName(httpStatus));
}

}  // namespace exitrow::server
