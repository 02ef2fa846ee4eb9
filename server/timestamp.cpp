/*
 * Converts clock times to milliseconds since 1970 and formats those as UTC text with millisecond
 * precision.
 */
#include "server/timestamp.h"

#include <fmt/format.h>

namespace exitrow::server {

int64_t ToMillis(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

std::string FormatTimestamp(int64_t millis) {
  using namespace std::chrono;
  const sys_time<milliseconds> time{milliseconds(millis)};
  // floor rounds toward the earlier day, so the time of day is not negative before 1970: -1 gives
  // 1969-12-31T23:59:59.999Z.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

}  // namespace exitrow::server
