// What the fuzz targets share. FUZZ_CHECK: a broken promise aborts with its reason, under the
// fuzzer and in the corpus replay alike, whatever the build's NDEBUG.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/log.h"

// The code under test logs what it refuses; at fuzzing speed that is only noise.
inline void SilenceLogs() {
  static const bool silenced = [] {
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    return true;
  }();
  (void)silenced;
}

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
