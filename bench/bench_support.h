#pragma once

// What the benchmark programs share: a console reporter that keeps what each run measured, for the
// ratios a program prints under its table; the main that runs them; and heap allocations per
// iteration, for a program linked with exitrow_allocation_counter (bench/CMakeLists.txt).

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/testing/allocation_counter.h"

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Measured {
    double nanoseconds = 0;                  // real time per iteration, whatever the benchmark's time unit
    double cpuNanoseconds = 0;               // CPU time per iteration: steadier on a busy machine
    std::map<std::string, double> counters;  // user counters, items_per_second among them when set
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      Measured& measured = runs_[run.benchmark_name()];
      measured.nanoseconds = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
      measured.cpuNanoseconds = run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
      for (const auto& [key, counter] : run.counters) measured.counters[key] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // `name` is a run's full name or its benchmark's name alone (the part before the first '/'); 0
  // when no such run succeeded.
  double Nanoseconds(std::string_view name) const {
    const Measured* measured = Find(name);
    return measured != nullptr ? measured->nanoseconds : 0;
  }
  double CpuNanoseconds(std::string_view name) const {
    const Measured* measured = Find(name);
    return measured != nullptr ? measured->cpuNanoseconds : 0;
  }
  // A user counter of the run as reported (rates already divided by the time); 0 when absent.
  double Counter(std::string_view name, const std::string& counter) const {
    const Measured* measured = Find(name);
    if (measured == nullptr) return 0;
    const auto found = measured->counters.find(counter);
    return found != measured->counters.end() ? found->second : 0;
  }
  double ItemsPerSecond(std::string_view name) const { return Counter(name, "items_per_second"); }
  // Every successful run by full name.
  const std::map<std::string, Measured, std::less<>>& Runs() const { return runs_; }

 private:
  const Measured* Find(std::string_view name) const {
    if (const auto exact = runs_.find(name); exact != runs_.end()) return &exact->second;
    for (const auto& [full, measured] : runs_) {
      if (full.size() > name.size() && full.compare(0, name.size(), name) == 0 && full[name.size()] == '/') {
        return &measured;
      }
    }
    return nullptr;
  }

  std::map<std::string, Measured, std::less<>> runs_;
};

// The whole of a benchmark program's main: runs the benchmarks named on the command line (all by
// default) under a RatioReporter, then prints the program's ratios from it.
inline int RunBenchmarks(int argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}

// Shows `allocations` (of the whole run) as the "allocs" column, per iteration.
inline void ReportAllocations(benchmark::State& state, long allocations) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace bench_support
