#pragma once

#include <array>
#include <string_view>

// The backend's Client API as both ends speak it: the calls, the HTTP status names and the error
// names and codes. Shared by the game's clients and the local title server, so the two cannot
// drift apart.

namespace platform::backend_api {

// Every Client call, described once: X(Name, Request, Result, NeedsTicket, Resendable).
// - Request and Result name the client's types in namespace platform (backend_client.h); the
//   server expands this list without them.
// - NeedsTicket: the call goes out with the login's session ticket.
// - Resendable: sending it again after an answer was lost changes nothing more (currency changes
//   are not: the lost answer may hide an applied change).
// A new call is one line here, its request and result types with their wire field lists, and the
// server's handler of the same name.
#define EXITROW_BACKEND_CALLS(X)                                                                                   \
  X(LoginWithAndroidDeviceID, LoginWithAndroidDeviceIDRequest, LoginResult, false, true)                           \
  X(GetTitleData, GetTitleDataRequest, GetTitleDataResult, true, true)                                             \
  X(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult, true, true)                                 \
  X(AddUserVirtualCurrency, AddUserVirtualCurrencyRequest, ModifyUserVirtualCurrencyResult, true, false)           \
  X(SubtractUserVirtualCurrency, SubtractUserVirtualCurrencyRequest, ModifyUserVirtualCurrencyResult, true, false) \
  X(GetUserData, GetUserDataRequest, GetUserDataResult, true, true)                                                \
  X(UpdateUserData, UpdateUserDataRequest, UpdateUserDataResult, true, true)                                       \
  X(GetAccountInfo, GetAccountInfoRequest, GetAccountInfoResult, true, true)                                       \
  X(UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest, UpdateUserTitleDisplayNameResult, true, true)

enum class Call {
#define EXITROW_CALL_ID(name, request, result, ticket, resendable) name,
  EXITROW_BACKEND_CALLS(EXITROW_CALL_ID)
#undef EXITROW_CALL_ID
};

struct CallInfo {
  Call id;
  std::string_view name;  // also the path: "/Client/" + name
  bool needsTicket;
  bool resendable;
};

inline constexpr std::array kCalls = {
#define EXITROW_CALL_INFO(name, request, result, ticket, resendable) CallInfo{Call::name, #name, ticket, resendable},
    EXITROW_BACKEND_CALLS(EXITROW_CALL_INFO)
#undef EXITROW_CALL_INFO
};

constexpr const CallInfo& Describe(Call call) { return kCalls[static_cast<size_t>(call)]; }

// The call of that name, or null.
constexpr const CallInfo* FindCall(std::string_view name) {
  for (const CallInfo& call : kCalls) {
    if (call.name == name) return &call;
  }
  return nullptr;
}

// The status name the envelope's "status" carries, as the backend's own (.NET) names go; an
// unlisted status reads as the generic one of its class, and 0 (no answer) as nothing.
constexpr std::string_view StatusName(int status) {
  switch (status) {
    case 0:
      return {};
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
    case 502:
      return "BadGateway";
    case 503:
      return "ServiceUnavailable";
    case 504:
      return "GatewayTimeout";
    default:
      return status < 500 ? "BadRequest" : "InternalServerError";
  }
}

// One of the backend's errors: the name and number a client branches on, and the HTTP status it
// travels with.
struct ErrorKind {
  std::string_view name;
  int code;
  int httpStatus;
};

// Named as the backend names its errors.
// NOLINTBEGIN(readability-identifier-naming)
namespace errors {
inline constexpr ErrorKind InvalidParams{"InvalidParams", 1000, 400};
inline constexpr ErrorKind AccountNotFound{"AccountNotFound", 1001, 400};
inline constexpr ErrorKind AccountBanned{"AccountBanned", 1002, 400};
inline constexpr ErrorKind InvalidTitleId{"InvalidTitleId", 1004, 400};
inline constexpr ErrorKind InvalidVirtualCurrency{"InvalidVirtualCurrency", 1051, 400};
inline constexpr ErrorKind NameNotAvailable{"NameNotAvailable", 1058, 400};
inline constexpr ErrorKind NotAuthenticated{"NotAuthenticated", 1074, 401};
inline constexpr ErrorKind ApiNotEnabledForGameClientAccess{"APINotEnabledForGameClientAccess", 1082, 400};
inline constexpr ErrorKind NotAuthorized{"NotAuthorized", 1089, 400};
inline constexpr ErrorKind InvalidSessionTicket{"InvalidSessionTicket", 1100, 401};
inline constexpr ErrorKind InternalServerError{"InternalServerError", 1110, 500};
inline constexpr ErrorKind ServiceUnavailable{"ServiceUnavailable", 1123, 503};
inline constexpr ErrorKind DownstreamServiceUnavailable{"DownstreamServiceUnavailable", 1127, 503};
inline constexpr ErrorKind InvalidApiEndpoint{"InvalidAPIEndpoint", 1131, 404};
inline constexpr ErrorKind ConcurrentEditError{"ConcurrentEditError", 1133, 409};
inline constexpr ErrorKind InvalidContentType{"InvalidContentType", 1144, 400};
inline constexpr ErrorKind KeyLengthExceeded{"KeyLengthExceeded", 1145, 400};
inline constexpr ErrorKind DataLengthExceeded{"DataLengthExceeded", 1146, 400};
inline constexpr ErrorKind TooManyKeys{"TooManyKeys", 1147, 400};
inline constexpr ErrorKind ApiClientRequestRateLimitExceeded{"APIClientRequestRateLimitExceeded", 1199, 429};
inline constexpr ErrorKind InvalidJsonContent{"InvalidJSONContent", 1200, 400};
inline constexpr ErrorKind ProfaneDisplayName{"ProfaneDisplayName", 1234, 400};
inline constexpr ErrorKind DataUpdateRateExceeded{"DataUpdateRateExceeded", 1287, 400};
inline constexpr ErrorKind RequestViewConstraintParamsNotAllowed{"RequestViewConstraintParamsNotAllowed", 1303, 400};
inline constexpr ErrorKind AccountDeleted{"AccountDeleted", 1322, 400};
inline constexpr ErrorKind ApiConcurrentRequestLimitExceeded{"APIConcurrentRequestLimitExceeded", 1342, 429};
inline constexpr ErrorKind ProductDisabledForTitle{"ProductDisabledForTitle", 1609, 400};
inline constexpr ErrorKind LegacyEconomyDisabled{"LegacyEconomyDisabled", 4016, 400};
inline constexpr ErrorKind PlayerCreationDisabled{"PlayerCreationDisabled", 22000, 400};
// Not the backend's: what a client reports when no envelope came back (no answer, a time-out, a
// body that is not the backend's).
inline constexpr ErrorKind ConnectionError{"ConnectionError", 0, 0};
}  // namespace errors
// NOLINTEND(readability-identifier-naming)

}  // namespace platform::backend_api
