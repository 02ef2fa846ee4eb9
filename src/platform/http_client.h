#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct HttpResponse {
  int status = 0;     // the HTTP status; 0 when no answer came
  std::string error;  // empty on success; otherwise what went wrong ("HTTP 404", "timed out", ...)
  std::string body;   // the answer's body (also on an HTTP error)

  bool Succeeded() const { return error.empty(); }
};

// Plain HTTP GET for fetching page parts. A status outside 200-299 is an error. The completion runs
// once, on the main thread in a later frame, never inside the call.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void Get(std::string_view url, std::function<void(const HttpResponse&)> completion) = 0;
};

}  // namespace platform
