// The HTTP front's request parser over any byte stream, with small limits so every refusal is
// reachable: each request it lets through respects every limit, and a refusal is one of its own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "server/http_front.h"

using exitrow::server::FrontLimits;
using exitrow::server::HttpRequest;
using exitrow::server::ParsedStream;
using exitrow::server::ParseHttpStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FrontLimits limits;
  limits.maxHeadBytes = 512;
  limits.maxHeaderCount = 8;
  limits.maxTargetBytes = 64;
  limits.maxBodyBytes = 256;
  for (const FrontLimits& in_force : {limits, FrontLimits{}}) {
    const ParsedStream parsed = ParseHttpStream(bytes, in_force);
    size_t consumed = 0;
    for (const HttpRequest& request : parsed.requests) {
      FUZZ_CHECK(request.target.size() <= in_force.maxTargetBytes);
      FUZZ_CHECK(request.headers.size() <= in_force.maxHeaderCount);
      FUZZ_CHECK(request.body.size() <= in_force.maxBodyBytes);
      FUZZ_CHECK(!request.method.empty());
      consumed += request.body.size();
    }
    FUZZ_CHECK(consumed <= size);
    const int r = parsed.refusal;
    FUZZ_CHECK(r == 0 || r == 400 || r == 411 || r == 413 || r == 414 || r == 431);
  }
  return 0;
}
