#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/backend_api.h"

namespace platform {

// The hosted backend's client calls the game makes, with the request and result fields it uses.
// Field names are the wire names of the backend's Client API.
//
// Contract for every implementation (the real one speaks HTTP on worker threads):
// - Every call returns at once. Exactly one of its two callbacks runs, exactly once, on the main
//   thread, in a later frame (from the main-thread queue the frame loop drains) — never inside the
//   call itself, even when the call fails before anything is sent. An empty callback drops that
//   outcome.
// - Reads may be answered in any order. Writes (AddUserVirtualCurrency,
//   SubtractUserVirtualCurrency, UpdateUserData, UpdateUserTitleDisplayName) are sent one at a time
//   in call order, so their answers arrive in call order.
// - A call made before a login succeeded fails with errorName "NotAuthenticated" (errorCode 1074,
//   httpCode 401). The client keeps the session ticket itself; it is never handed to the game, and
//   neither it nor the device id is ever logged in full.
// - Nothing is retried here: the game decides (backend_retry.h says what can pass on a retry). A transport failure (no
// answer, timeout, a body that is
//   not the backend's envelope) fails with errorName "ConnectionError", errorCode 0 and httpCode the
//   HTTP status if there was one, else 0.

struct BackendError {
  int httpCode = 0;          // the envelope's "code" (the HTTP status); 0 when no answer came
  std::string httpStatus;    // its name, "BadRequest"
  std::string errorName;     // "error": "InvalidParams"
  int errorCode = 0;         // "errorCode": 1000
  std::string errorMessage;  // "errorMessage", for people; never branch on it
  std::map<std::string, std::vector<std::string>> errorDetails;  // field name → problems
  std::string apiEndpoint;                                       // "/Client/GetTitleData"
  int retryAfterSeconds = 0;  // a throttled answer's "retryAfterSeconds"; 0 when it named none

  // One line for the log: the endpoint, the message, the error's name, code and HTTP status, and
  // any per-field details.
  std::string GenerateErrorReport() const;
};

// A BackendError of that kind, with its status name.
BackendError MakeBackendError(const backend_api::ErrorKind& kind, std::string message, std::string apiEndpoint = {});

// --- Wire fields ----------------------------------------------------------------------------------
//
// Each request and result lists its wire fields once, beside the struct, with
// EXITROW_WIRE_FIELDS(Type, Field, ...): the member names are the wire names, so the transport
// encodes and reads every plain call from this list. An absent optional goes out as null; one that
// does not come back stays empty, and so does a member that comes back missing or null.

template <typename Struct, typename Member>
struct WireField {
  const char* name;
  Member Struct::*member;
};

#define EXITROW_WIRE_FIELD(T, f) \
  ::platform::WireField<T, decltype(T::f)> { #f, &T::f }
#define EXITROW_WIRE_EACH_1(T, a) EXITROW_WIRE_FIELD(T, a)
#define EXITROW_WIRE_EACH_2(T, a, ...) EXITROW_WIRE_FIELD(T, a), EXITROW_WIRE_EACH_1(T, __VA_ARGS__)
#define EXITROW_WIRE_EACH_3(T, a, ...) EXITROW_WIRE_FIELD(T, a), EXITROW_WIRE_EACH_2(T, __VA_ARGS__)
#define EXITROW_WIRE_EACH_4(T, a, ...) EXITROW_WIRE_FIELD(T, a), EXITROW_WIRE_EACH_3(T, __VA_ARGS__)
#define EXITROW_WIRE_EACH_5(T, a, ...) EXITROW_WIRE_FIELD(T, a), EXITROW_WIRE_EACH_4(T, __VA_ARGS__)
#define EXITROW_WIRE_EACH_6(T, a, ...) EXITROW_WIRE_FIELD(T, a), EXITROW_WIRE_EACH_5(T, __VA_ARGS__)
#define EXITROW_WIRE_PICK(_1, _2, _3, _4, _5, _6, each, ...) each
// Found by argument-dependent lookup: WireFieldsOf(static_cast<const Type*>(nullptr)).
#define EXITROW_WIRE_FIELDS(T, ...)                                                                               \
  constexpr auto WireFieldsOf(const T*) {                                                                         \
    return std::tuple{__VA_OPT__(EXITROW_WIRE_PICK(__VA_ARGS__, EXITROW_WIRE_EACH_6, EXITROW_WIRE_EACH_5,         \
                                                   EXITROW_WIRE_EACH_4, EXITROW_WIRE_EACH_3, EXITROW_WIRE_EACH_2, \
                                                   EXITROW_WIRE_EACH_1, )(T, __VA_ARGS__))};                      \
  }

// --- LoginWithAndroidDeviceID -------------------------------------------------------------------
// The backend's own field names, spelled as on the wire.
// NOLINTBEGIN(readability-identifier-naming)

struct PlayerProfileViewConstraints {
  bool ShowDisplayName = false;
  bool ShowLocations = false;
};

struct GetPlayerCombinedInfoRequestParams {
  bool GetPlayerProfile = false;
  std::optional<PlayerProfileViewConstraints> ProfileConstraints;
};

struct LoginWithAndroidDeviceIDRequest {
  std::string TitleId;  // empty: the client's configured title id
  std::string AndroidDevice;
  std::string OS;
  std::string AndroidDeviceId;
  bool CreateAccount = false;
  std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
};

struct LocationModel {
  std::optional<std::string> CountryCode;  // ISO 3166-1 alpha-2, upper case: "US"
  std::optional<std::string> ContinentCode;
  std::optional<std::string> City;
};
EXITROW_WIRE_FIELDS(LocationModel, CountryCode, ContinentCode, City)

struct PlayerProfileModel {
  std::string PlayerId;
  std::optional<std::string> DisplayName;
  std::vector<LocationModel> Locations;
};
EXITROW_WIRE_FIELDS(PlayerProfileModel, PlayerId, DisplayName, Locations)

struct GetPlayerCombinedInfoResultPayload {
  std::optional<PlayerProfileModel> PlayerProfile;  // absent on the login that creates the account
};
EXITROW_WIRE_FIELDS(GetPlayerCombinedInfoResultPayload, PlayerProfile)

struct LoginResult {
  std::string PlayFabId;
  bool NewlyCreated = false;
  std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
};
EXITROW_WIRE_FIELDS(LoginResult, PlayFabId, NewlyCreated, InfoResultPayload)

// --- Title data, inventory, currencies ----------------------------------------------------------

struct GetTitleDataRequest {
  std::optional<std::vector<std::string>> Keys;  // nothing: every key
};
EXITROW_WIRE_FIELDS(GetTitleDataRequest, Keys)

struct GetTitleDataResult {
  std::map<std::string, std::string> Data;  // only the keys that exist
};
EXITROW_WIRE_FIELDS(GetTitleDataResult, Data)

struct GetUserInventoryRequest {};
EXITROW_WIRE_FIELDS(GetUserInventoryRequest)

struct GetUserInventoryResult {
  std::map<std::string, int> VirtualCurrency;  // code → balance
};
EXITROW_WIRE_FIELDS(GetUserInventoryResult, VirtualCurrency)

// The request of both AddUserVirtualCurrency and SubtractUserVirtualCurrency.
struct ModifyUserVirtualCurrencyRequest {
  std::string VirtualCurrency;
  int Amount = 0;
};
EXITROW_WIRE_FIELDS(ModifyUserVirtualCurrencyRequest, VirtualCurrency, Amount)
using AddUserVirtualCurrencyRequest = ModifyUserVirtualCurrencyRequest;
using SubtractUserVirtualCurrencyRequest = ModifyUserVirtualCurrencyRequest;

struct ModifyUserVirtualCurrencyResult {
  std::string PlayFabId;
  std::string VirtualCurrency;
  int BalanceChange = 0;  // what was applied
  int Balance = 0;        // the balance after the change
};
EXITROW_WIRE_FIELDS(ModifyUserVirtualCurrencyResult, PlayFabId, VirtualCurrency, BalanceChange, Balance)

// --- Player data and account --------------------------------------------------------------------

struct GetUserDataRequest {
  std::optional<std::vector<std::string>> Keys;  // nothing: every key
};
EXITROW_WIRE_FIELDS(GetUserDataRequest, Keys)

struct UserDataRecord {
  std::string Value;
};
EXITROW_WIRE_FIELDS(UserDataRecord, Value)

struct GetUserDataResult {
  std::map<std::string, UserDataRecord> Data;  // only the keys that exist
  std::uint32_t DataVersion = 0;
};
EXITROW_WIRE_FIELDS(GetUserDataResult, Data, DataVersion)

struct UpdateUserDataRequest {
  std::map<std::string, std::string> Data;
};
EXITROW_WIRE_FIELDS(UpdateUserDataRequest, Data)

struct UpdateUserDataResult {
  std::uint32_t DataVersion = 0;
};
EXITROW_WIRE_FIELDS(UpdateUserDataResult, DataVersion)

struct GetAccountInfoRequest {};
EXITROW_WIRE_FIELDS(GetAccountInfoRequest)

struct UserTitleInfo {
  std::optional<std::string> DisplayName;  // absent until one is set
};
EXITROW_WIRE_FIELDS(UserTitleInfo, DisplayName)

struct UserAccountInfo {
  std::string PlayFabId;
  std::optional<UserTitleInfo> TitleInfo;
};
EXITROW_WIRE_FIELDS(UserAccountInfo, PlayFabId, TitleInfo)

struct GetAccountInfoResult {
  std::optional<UserAccountInfo> AccountInfo;
};
EXITROW_WIRE_FIELDS(GetAccountInfoResult, AccountInfo)

struct UpdateUserTitleDisplayNameRequest {
  std::string DisplayName;
};
EXITROW_WIRE_FIELDS(UpdateUserTitleDisplayNameRequest, DisplayName)

struct UpdateUserTitleDisplayNameResult {
  std::string DisplayName;  // the name now in force (the old one if the change failed)
};
EXITROW_WIRE_FIELDS(UpdateUserTitleDisplayNameResult, DisplayName)

// NOLINTEND(readability-identifier-naming)

// --- The client ---------------------------------------------------------------------------------

template <typename Result>
using ResultCallback = std::function<void(const Result&)>;
using ErrorCallback = std::function<void(const BackendError&)>;

using backend_api::Call;
using backend_api::CallInfo;

// The request and result types of each call.
template <Call C>
struct CallTypes;
#define EXITROW_CALL_TYPES(name, request, result, ticket, resendable) \
  template <>                                                         \
  struct CallTypes<Call::name> {                                      \
    using Request = request;                                          \
    using Result = result;                                            \
  };
EXITROW_BACKEND_CALLS(EXITROW_CALL_TYPES)
#undef EXITROW_CALL_TYPES

// Runs f.template operator()<call>() with the call as a template argument, so code that needs a
// call's types can be written once for every call.
template <typename F>
decltype(auto) VisitCall(Call call, F&& f) {
  switch (call) {
#define EXITROW_VISIT_CALL(name, request, result, ticket, resendable) \
  case Call::name:                                                    \
    return std::forward<F>(f).template operator()<Call::name>();
    EXITROW_BACKEND_CALLS(EXITROW_VISIT_CALL)
#undef EXITROW_VISIT_CALL
  }
  throw std::logic_error("VisitCall: not a backend call");
}

// A call's result callback with its type erased: the answer is handed over as a std::any holding
// the call's result type.
struct AnyResultCallback {
  const std::type_info* resultType = nullptr;
  std::function<void(const std::any&)> run;
};

class BackendClient {
 public:
  virtual ~BackendClient() = default;

  // The typed face of Send, one per call: LoginWithAndroidDeviceID(request, onSuccess, onError), ...
  template <Call C>
  void Request(const typename CallTypes<C>::Request& request, ResultCallback<typename CallTypes<C>::Result> onSuccess,
               ErrorCallback onError) {
    using Result = typename CallTypes<C>::Result;
    AnyResultCallback erased{&typeid(Result), [onSuccess = std::move(onSuccess)](const std::any& result) {
                               if (onSuccess) onSuccess(std::any_cast<const Result&>(result));
                             }};
    Send(backend_api::Describe(C), std::any(request), std::move(erased), std::move(onError));
  }

#define EXITROW_CALL_WRAPPER(name, request, result, ticket, resendable)                  \
  void name(const request& r, ResultCallback<result> onSuccess, ErrorCallback onError) { \
    Request<Call::name>(r, std::move(onSuccess), std::move(onError));                    \
  }
  EXITROW_BACKEND_CALLS(EXITROW_CALL_WRAPPER)
#undef EXITROW_CALL_WRAPPER

  // True once a login has succeeded (its success callback has run).
  virtual bool IsClientLoggedIn() const = 0;

 protected:
  // The one way out: `request` holds the call's request type; onSuccess gets its result type.
  virtual void Send(const CallInfo& call, std::any request, AnyResultCallback onSuccess, ErrorCallback onError) = 0;
};

}  // namespace platform
