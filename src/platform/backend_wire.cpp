#include "platform/backend_wire.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/json_text.h"

namespace platform {
namespace {

using nlohmann::json;

using Answer = BackendAnswer;

// A data member of the answer that is missing or of the wrong type.
class MalformedAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace errors = backend_api::errors;

BackendError ConnectionError(const std::string& endpoint, long status, std::string message) {
  BackendError error = MakeBackendError(errors::ConnectionError, std::move(message), endpoint);
  error.httpCode = static_cast<int>(status);
  error.httpStatus = std::string(backend_api::StatusName(error.httpCode));
  return error;
}

int ToInt(const json& value) {
  if (value.is_number_integer()) {
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                          : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (fits) return value.get<int>();
  }
  throw MalformedAnswer("a number is not a 32-bit integer");
}

// The member `key` of `object`, or null when it is missing or null.
const json* Member(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

const json& Required(const json& object, const char* key) {
  const json* value = Member(object, key);
  if (value == nullptr) throw MalformedAnswer(std::string("\"") + key + "\" is missing");
  return *value;
}

std::string String(const json& value, const char* key) {
  if (!value.is_string()) throw MalformedAnswer(std::string("\"") + key + "\" is not a string");
  return value.get<std::string>();
}

const json& Object(const json& value, const char* key) {
  if (!value.is_object()) throw MalformedAnswer(std::string("\"") + key + "\" is not an object");
  return value;
}

std::uint32_t Version(const json& value, const char* key) {
  if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    throw MalformedAnswer(std::string("\"") + key + "\" is not a version number");
  }
  const auto number = value.get<std::uint64_t>();
  if (number > std::numeric_limits<std::uint32_t>::max())
    throw MalformedAnswer(std::string("\"") + key + "\" is too large");
  return static_cast<std::uint32_t>(number);
}

// --- Results from the envelope's "data", read by their wire field lists. A member that is missing
// or null keeps its default, and so does a map entry that is null; one of the wrong type makes the
// answer not understood.

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

template <typename T>
void ReadFields(const json& object, T& out, const char* key);

// `value` (not null) as `out`; `key` names it in the complaint.
template <typename T>
void ReadValue(const json& value, T& out, const char* key) {
  if constexpr (std::is_same_v<T, std::string>) {
    out = String(value, key);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) throw MalformedAnswer(std::string("\"") + key + "\" is not true or false");
    out = value.get<bool>();
  } else if constexpr (std::is_same_v<T, int>) {
    out = ToInt(value);
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    out = Version(value, key);
  } else if constexpr (IsOptional<T>::value) {
    ReadValue(value, out.emplace(), key);
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) throw MalformedAnswer(std::string("\"") + key + "\" is not an array");
    for (const json& item : value) ReadValue(item, out.emplace_back(), key);
  } else if constexpr (IsStringMap<T>::value) {
    for (const auto& [name, item] : Object(value, key).items()) {
      if (!item.is_null()) ReadValue(item, out[name], key);
    }
  } else {
    ReadFields(value, out, key);
  }
}

template <typename T>
void ReadFields(const json& object, T& out, const char* key) {
  Object(object, key);
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              if (const json* value = Member(object, field.name)) ReadValue(*value, out.*field.member, field.name);
            }(),
            ...);
      },
      WireFieldsOf(static_cast<const T*>(nullptr)));
}

template <typename Result>
void Read(const json& data, Result& result, std::string&) {
  ReadFields(data, result, "data");
}

// The login also yields the session ticket, which the game never sees.
void Read(const json& data, LoginResult& result, std::string& ticket) {
  ticket = String(Required(data, "SessionTicket"), "SessionTicket");
  // It goes into a header line: anything but visible ASCII would let the answer write headers.
  const bool printable = std::all_of(ticket.begin(), ticket.end(), [](char c) { return c > ' ' && c < 0x7f; });
  if (ticket.empty() || !printable) throw MalformedAnswer("\"SessionTicket\" is not a usable ticket");
  ReadFields(data, result, "data");
}

// A currency change without the balance it left is no answer to act on.
void Read(const json& data, ModifyUserVirtualCurrencyResult& result, std::string&) {
  Required(data, "Balance");
  ReadFields(data, result, "data");
}

// The envelope: its "data" on success, the backend's error otherwise. The body decides; the HTTP
// status only speaks when there is no envelope to read.
std::variant<json, BackendError> Open(const Answer& answer, const std::string& endpoint) {
  if (!answer.delivered) {
    return ConnectionError(endpoint, answer.status,
                           answer.transportError.empty() ? "no answer from the backend" : answer.transportError);
  }
  // Nested no deeper than the server accepts: a hostile answer costs nothing to refuse.
  json body;
  try {
    body = eng::ParseJsonText(answer.body);
  } catch (const eng::JsonTextError&) {  // no envelope: reported below
  }
  const json* code = body.is_object() ? Member(body, "code") : nullptr;
  if (code == nullptr || !code->is_number_integer()) {
    return ConnectionError(endpoint, answer.status,
                           fmt::format("the answer (HTTP {}) is not the backend's envelope", answer.status));
  }
  const json* errorCode = Member(body, "errorCode");
  const bool failed =
      code->get<std::int64_t>() != 200 ||
      (errorCode != nullptr && !(errorCode->is_number_integer() && errorCode->get<std::int64_t>() == 0));
  if (!failed) {
    const json* data = Member(body, "data");
    if (data == nullptr || !data->is_object()) {
      return ConnectionError(endpoint, answer.status, "the backend's answer carries no data");
    }
    return std::move(body["data"]);
  }
  BackendError error;
  error.httpCode = code->get<std::int64_t>() >= 0 && code->get<std::int64_t>() < 1000 ? code->get<int>() : 0;
  error.apiEndpoint = endpoint;
  if (const json* status = Member(body, "status"); status && status->is_string()) error.httpStatus = *status;
  if (const json* name = Member(body, "error"); name && name->is_string()) error.errorName = *name;
  if (errorCode != nullptr && errorCode->is_number_integer()) {
    const auto number = errorCode->get<std::int64_t>();
    if (number > 0 && number <= std::numeric_limits<int>::max()) error.errorCode = static_cast<int>(number);
  }
  if (const json* message = Member(body, "errorMessage"); message && message->is_string())
    error.errorMessage = *message;
  if (const json* details = Member(body, "errorDetails"); details && details->is_object()) {
    for (const auto& [field, problems] : details->items()) {
      auto& list = error.errorDetails[field];
      if (problems.is_string()) list.push_back(problems.get<std::string>());
      if (!problems.is_array()) continue;
      for (const json& problem : problems) {
        if (problem.is_string()) list.push_back(problem.get<std::string>());
      }
    }
  }
  if (const json* retry = Member(body, "retryAfterSeconds"); retry && retry->is_number_integer()) {
    error.retryAfterSeconds = static_cast<int>(std::clamp<std::int64_t>(retry->get<std::int64_t>(), 0, 24 * 60 * 60));
  }
  if (error.errorName.empty()) error.errorName = error.httpStatus.empty() ? "UnknownError" : error.httpStatus;
  return error;
}

// An answer as a call's typed result, or the error the game hears; a login's ticket goes to `ticket`.
template <typename Result>
std::variant<Result, BackendError> ReadAnswer(const Answer& answer, const std::string& endpoint, std::string& ticket) {
  auto opened = Open(answer, endpoint);
  if (auto* error = std::get_if<BackendError>(&opened)) return std::move(*error);
  Result result;
  try {
    Read(std::get<json>(opened), result, ticket);
  } catch (const std::exception& problem) {
    return ConnectionError(endpoint, answer.status, fmt::format("the answer is not understood: {}", problem.what()));
  }
  return result;
}

// --- Requests as the wire has them, written by their wire field lists.

template <typename T>
json EncodeValue(const T& value) {
  if constexpr (IsOptional<T>::value) {
    return value ? EncodeValue(*value) : json(nullptr);
  } else if constexpr (std::is_constructible_v<json, const T&>) {
    return json(value);
  } else {
    json body = json::object();
    std::apply([&](const auto&... field) { ((body[field.name] = EncodeValue(value.*field.member)), ...); },
               WireFieldsOf(static_cast<const T*>(nullptr)));
    return body;
  }
}

template <typename Request>
json Encode(const Request& request) {
  return EncodeValue(request);
}

// The login asks for the player's profile in a form of its own: every other part of the combined
// info named and turned off.
json Encode(const LoginWithAndroidDeviceIDRequest& request) {
  json body = {{"TitleId", request.TitleId},
               {"AndroidDevice", request.AndroidDevice},
               {"OS", request.OS},
               {"AndroidDeviceId", request.AndroidDeviceId},
               {"CreateAccount", request.CreateAccount}};
  if (request.InfoRequestParameters) {
    const auto& info = *request.InfoRequestParameters;
    json parameters = {{"GetUserAccountInfo", false},     {"GetUserInventory", false},
                       {"GetUserVirtualCurrency", false}, {"GetUserData", false},
                       {"GetUserReadOnlyData", false},    {"GetCharacterInventories", false},
                       {"GetCharacterList", false},       {"GetTitleData", false},
                       {"GetPlayerStatistics", false},    {"GetPlayerProfile", info.GetPlayerProfile}};
    if (info.ProfileConstraints) {
      parameters["ProfileConstraints"] = {{"ShowDisplayName", info.ProfileConstraints->ShowDisplayName},
                                          {"ShowLocations", info.ProfileConstraints->ShowLocations}};
    }
    body["InfoRequestParameters"] = std::move(parameters);
  }
  return body;
}

// Text the game passes through as given; bytes that are not UTF-8 are replaced, not thrown on.
std::string Dump(const json& body) { return body.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

BackendError NotAuthenticatedError(const std::string& endpoint) {
  return MakeBackendError(errors::NotAuthenticated, "Not logged in: this call needs a session from a successful login",
                          endpoint);
}

std::string WithoutTrailingSlashes(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string EncodeBackendRequest(const CallInfo& call, std::any request, const std::string& titleId) {
  return VisitCall(call.id, [&]<Call C>() {
    auto typed = std::any_cast<typename CallTypes<C>::Request>(std::move(request));
    if constexpr (C == Call::LoginWithAndroidDeviceID) {
      if (typed.TitleId.empty()) typed.TitleId = titleId;
    }
    return Dump(Encode(typed));
  });
}

std::variant<std::any, BackendError> ReadBackendAnswer(const CallInfo& call, const BackendAnswer& answer,
                                                       std::string& ticket) {
  return VisitCall(call.id, [&]<Call C>() -> std::variant<std::any, BackendError> {
    auto read = ReadAnswer<typename CallTypes<C>::Result>(answer, "/Client/" + std::string(call.name), ticket);
    if (auto* error = std::get_if<BackendError>(&read)) return std::move(*error);
    return std::any(std::move(std::get<0>(read)));
  });
}

std::variant<std::any, BackendError> ReadBackendAnswer(const CallInfo& call, long status, std::string body) {
  BackendAnswer answer;
  answer.delivered = true;
  answer.status = status;
  answer.body = std::move(body);
  std::string ticket;
  return ReadBackendAnswer(call, answer, ticket);
}

}  // namespace platform
