// Key-value store writes per second with a save after each (one durable commit per write, the worst
// case of a frame that wrote), printed at the end as a ratio to writes that are only buffered in
// memory and saved once per 1,000, measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "base/log.h"
#include "bench_support.h"
#include "platform/real/sqlite_key_value_store.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
class TemporaryStore {
 public:
  TemporaryStore() {
    std::string base = (std::filesystem::temp_directory_path() / "exitrow-store-bench-XXXXXX").string();
    if (mkdtemp(base.data()) == nullptr) std::abort();
    dir_ = base;
    store_.emplace(dir_ / "store.db");
  }
  ~TemporaryStore() {
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  platform::real::SqliteKeyValueStore& operator*() { return *store_; }

 private:
  std::filesystem::path dir_;
  std::optional<platform::real::SqliteKeyValueStore> store_;
};

// The keys a won level writes: its stars and its best moves, over a few hundred levels.
std::string Key(int i) { return "Star_0_" + std::to_string(i % 300); }

void BM_WriteThenSave(benchmark::State& state) {
  TemporaryStore store;
  int i = 0;
  for (auto _ : state) {
    (*store).SetInt(Key(i), i);
    if (!(*store).Commit()) state.SkipWithError("save failed");
    ++i;
  }
  state.counters["writes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteThenSave)->UseRealTime();

void BM_WriteBuffered(benchmark::State& state) {
  TemporaryStore store;
  int i = 0;
  for (auto _ : state) {
    (*store).SetInt(Key(i), i);
    if (++i % 1000 == 0 && !(*store).Commit()) state.SkipWithError("save failed");
  }
  (*store).Commit();
  state.counters["writes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteBuffered)->UseRealTime();

void PrintRatios(const bench_support::RatioReporter& reporter) {
  const double saved = reporter.Nanoseconds("BM_WriteThenSave");
  const double buffered = reporter.Nanoseconds("BM_WriteBuffered");
  if (saved <= 0 || buffered <= 0) return;
  std::printf("\nA write saved at once costs %.1f x a buffered write (%.0f vs %.0f writes/s).\n", saved / buffered,
              1e9 / saved, 1e9 / buffered);
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, PrintRatios); }
