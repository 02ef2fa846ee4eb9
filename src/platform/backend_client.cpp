/*
 * Fills a BackendError from one of the known error kinds and flattens a BackendError into a single
 * log line. Neither keeps state between calls.
 */
#include "platform/backend_client.h"

#include <fmt/format.h>

namespace platform {

std::string BackendError::GenerateErrorReport() const {
  std::string report =
      fmt::format("{}: {} ({}", apiEndpoint.empty() ? "backend" : apiEndpoint,
                  errorMessage.empty() ? "no message" : errorMessage, errorName.empty() ? "unknown error" : errorName);
  // With code 1000 and status 400 the bracket ends "InvalidParams, error 1000, HTTP 400)". A zero
  // code is left out, a zero status is spelled out.
  if (errorCode != 0) report += fmt::format(", error {}", errorCode);
  report += httpCode != 0 ? fmt::format(", HTTP {})", httpCode) : std::string(", no HTTP answer)");
  for (const auto& [field, problems] : errorDetails) {
    report += fmt::format(" {}: {}", field, fmt::join(problems, "; "));
    report += '.';
  }
  return report;
}

// errorDetails stays empty and retryAfterSeconds stays 0; a caller that has them sets them
// afterwards.
BackendError MakeBackendError(const backend_api::ErrorKind& kind, std::string message, std::string apiEndpoint) {
  BackendError error;
  error.httpCode = kind.httpStatus;
  error.httpStatus = std::string(backend_api::StatusName(kind.httpStatus));
  error.errorName = std::string(kind.name);
  error.errorCode = kind.code;
  error.errorMessage = std::move(message);
  error.apiEndpoint = std::move(apiEndpoint);
  return error;
}

}  // namespace platform
