/*
 * Turns a connection result into its fixed name, with "Unknown" for a value outside the enum.
 */
#include "platform/internet_checker.h"

namespace platform {

std::string_view ToString(ConnectionResult result) {
  switch (result) {
    case ConnectionResult::Working:
      return "Working";
    case ConnectionResult::NetworkCardDisabled:
      return "NetworkCardDisabled";
    case ConnectionResult::WebsiteUnreachable:
      return "WebsiteUnreachable";
  }
  return "Unknown";
}

}  // namespace platform
