// The key-value store's side of scripts/crash-loop.
//
//   store_writer write FILE         saves change after change, printing the number of each one
//                                   once Commit returned; runs until killed
//   store_writer check FILE LAST    exits 0 when the store holds every change up to LAST (and at
//                                   most the one in flight after it), else prints what is wrong
//
// Change n sets "last" to n and "value_<n % 64>" to n, in one commit.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/real/sqlite_key_value_store.h"

namespace {

using platform::real::SqliteKeyValueStore;

int Write(const char* file) {
  SqliteKeyValueStore store(file);
  if (!store.IsPersistent()) return 3;
  for (int n = store.GetInt("last") + 1;; ++n) {
    store.SetInt("last", n);
    store.SetString("value_" + std::to_string(n % 64), std::to_string(n));
    if (!store.Commit()) return 4;
    std::printf("%d\n", n);
    std::fflush(stdout);
  }
}

int Check(const char* file, int acknowledged) {
  SqliteKeyValueStore store(file);
  if (store.SetAside().has_value()) {
    std::printf("the store was damaged and set aside\n");
    return 1;
  }
  const int last = store.GetInt("last");
  if (last < acknowledged || last > acknowledged + 1) {
    std::printf("last is %d, acknowledged %d\n", last, acknowledged);
    return 1;
  }
  for (int slot = 0; slot < 64; ++slot) {
    const int latest = last - ((last - slot) % 64 + 64) % 64;
    if (latest <= 0) continue;
    const std::string value = store.GetString("value_" + std::to_string(slot));
    if (value != std::to_string(latest)) {
      std::printf("value_%d is \"%s\", not %d\n", slot, value.c_str(), latest);
      return 1;
    }
  }
  std::printf("ok %d\n", last);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 3) return Write(argv[2]);
  if (mode == "check" && argc == 4) return Check(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr, "usage: store_writer write FILE | store_writer check FILE LAST\n");
  return 2;
}
