#include "server/api_error.h"

#include <fmt/format.h>

namespace exitrow::server {
namespace {

ApiError Make(int status, std::string error, int code, std::string message) {
  return ApiError{status, std::move(error), code, std::move(message), {}};
}

}  // namespace

namespace errors {

ApiError InvalidParams(std::string message, std::map<std::string, std::vector<std::string>> details) {
  ApiError error = Make(400, "InvalidParams", 1000, std::move(message));
  error.details = std::move(details);
  return error;
}
ApiError AccountNotFound() { return Make(400, "AccountNotFound", 1001, "User not found"); }
ApiError InvalidTitleId() { return Make(400, "InvalidTitleId", 1004, "Invalid title id"); }
ApiError InvalidVirtualCurrency(const std::string& code) {
  return Make(400, "InvalidVirtualCurrency", 1051,
              fmt::format("Virtual currency {} is not defined for this title", code));
}
ApiError NameNotAvailable() { return Make(400, "NameNotAvailable", 1058, "Name not available"); }
ApiError NotAuthenticated() {
  return Make(401, "NotAuthenticated", 1074, "This API method requires a valid session ticket in X-Authorization");
}
ApiError ApiNotEnabledForGameClientAccess(const std::string& call) {
  return Make(400, "APINotEnabledForGameClientAccess", 1082,
              fmt::format("{} is not enabled for game client access on this title", call));
}
ApiError InternalServerError() { return Make(500, "InternalServerError", 1110, "Internal server error"); }
ApiError ServiceUnavailable() { return Make(503, "ServiceUnavailable", 1123, "Service unavailable; retry later"); }
ApiError InvalidApiEndpoint() { return Make(404, "InvalidAPIEndpoint", 1131, "Unknown API endpoint"); }
ApiError ConcurrentEditError() {
  return Make(409, "ConcurrentEditError", 1133, "The player's data is being changed by another request; retry");
}
ApiError InvalidContentType() { return Make(400, "InvalidContentType", 1144, "Content-Type must be application/json"); }
ApiError KeyLengthExceeded(const std::string& key, size_t limit) {
  ApiError error = Make(400, "KeyLengthExceeded", 1145, fmt::format("A key is longer than {} characters", limit));
  error.details["Data"] = {fmt::format("key too long: {:.32}", key)};
  return error;
}
ApiError DataLengthExceeded(const std::string& key, size_t limit) {
  ApiError error = Make(400, "DataLengthExceeded", 1146, fmt::format("A value is longer than {} bytes", limit));
  error.details["Data"] = {fmt::format("value too long for key {:.32}", key)};
  return error;
}
ApiError TooManyKeys(size_t limit) {
  return Make(400, "TooManyKeys", 1147, fmt::format("At most {} keys may be changed in one call", limit));
}
ApiError InvalidJsonContent(std::string message) { return Make(400, "InvalidJSONContent", 1200, std::move(message)); }
ApiError ProfaneDisplayName() { return Make(400, "ProfaneDisplayName", 1234, "The display name is not allowed"); }
ApiError RequestViewConstraintParamsNotAllowed(const std::string& flag) {
  return Make(400, "RequestViewConstraintParamsNotAllowed", 1303,
              fmt::format("Profile constraint {} is not allowed for game clients on this title", flag));
}
ApiError PlayerCreationDisabled() {
  return Make(400, "PlayerCreationDisabled", 22000, "Creating players with an Android device id is disabled");
}
ApiError BodyTooLarge(size_t limit) {
  return Make(413, "InvalidParams", 1000, fmt::format("The request body is larger than {} bytes", limit));
}

}  // namespace errors

std::string StatusName(int http_status) {
  switch (http_status) {
    case 200:
      return "OK";
    case 400:
      return "BadRequest";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "NotFound";
    case 405:
      return "MethodNotAllowed";
    case 408:
      return "RequestTimeout";
    case 409:
      return "Conflict";
    case 411:
      return "LengthRequired";
    case 413:
      return "RequestEntityTooLarge";
    case 414:
      return "RequestUriTooLong";
    case 415:
      return "UnsupportedMediaType";
    case 429:
      return "TooManyRequests";
    case 500:
      return "InternalServerError";
    case 503:
      return "ServiceUnavailable";
    default:
      return http_status < 500 ? "BadRequest" : "InternalServerError";
  }
}

}  // namespace exitrow::server
