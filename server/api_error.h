#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace exitrow::server {

// One error of the Client API: the name and number the client branches on, the HTTP status it
// travels with, and per-field details. The numbers are the backend's own, so a client written
// against the hosted service reads ours the same way.
struct ApiError {
  int httpStatus = 400;
  std::string error;
  int errorCode = 0;
  std::string message;
  std::map<std::string, std::vector<std::string>> details;
  int retryAfterSeconds = 0;  // a throttled call: when to try again (0: not throttled)
};

// Thrown by the call handlers; the HTTP layer turns it into the error envelope.
class ApiException : public std::runtime_error {
 public:
  explicit ApiException(ApiError error) : std::runtime_error(error.message), error_(std::move(error)) {}
  const ApiError& Error() const { return error_; }

 private:
  ApiError error_;
};

namespace errors {

ApiError InvalidParams(std::string message, std::map<std::string, std::vector<std::string>> details = {});
ApiError AccountNotFound();
ApiError InvalidTitleId();
ApiError InvalidVirtualCurrency(const std::string& code);
ApiError NameNotAvailable();
ApiError NotAuthenticated();
ApiError ApiNotEnabledForGameClientAccess(const std::string& call);
ApiError InternalServerError();
ApiError ServiceUnavailable();
ApiError InvalidApiEndpoint();
ApiError ConcurrentEditError();
ApiError InvalidContentType();
ApiError KeyLengthExceeded(const std::string& key, size_t limit);
ApiError DataLengthExceeded(const std::string& key, size_t limit);
ApiError TooManyKeys(size_t limit);
ApiError InvalidJsonContent(std::string message);
ApiError ProfaneDisplayName();
ApiError RequestViewConstraintParamsNotAllowed(const std::string& flag);
ApiError PlayerCreationDisabled();
ApiError BodyTooLarge(size_t limit);
ApiError RateLimitExceeded(int retryAfterSeconds);
ApiError LegacyEconomyDisabled(const std::string& call);

}  // namespace errors

// The .NET-style status name the backend puts in the envelope's "status" ("BadRequest", ...).
std::string StatusName(int httpStatus);

}  // namespace exitrow::server
