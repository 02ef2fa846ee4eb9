#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace exitrow::server {

// The server's time source. Tests pass their own so a session can expire without waiting.
using Clock = std::function<std::chrono::system_clock::time_point()>;

// Milliseconds since the Unix epoch: how times are stored.
int64_t ToMillis(std::chrono::system_clock::time_point time);

// The one form every time goes out in: UTC, millisecond precision, "2024-05-01T12:30:45.000Z".
std::string FormatTimestamp(int64_t millis);

// The backend's "never": what LastLoginTime holds on a player's first login.
inline constexpr const char* kNeverTimestamp = "0001-01-01T00:00:00.000Z";

}  // namespace exitrow::server
