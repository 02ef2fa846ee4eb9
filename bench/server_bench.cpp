// Title server throughput on loopback, today's HTTP front beside the first one (cpp-httplib, kept
// in bench/reference) in front of the same server and database: answered calls per second over 16
// kept-alive connections, each a player of its own, for a currency change (a synced write), title
// data and the inventory (reads behind the ticket check) and a refusal (an unknown call's error
// envelope, no work). Prints today's answers per second over the first front's for each call.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/log.h"
#include "bench_support.h"
#include "reference/previous_front.h"
#include "server/embedded_server.h"
#include "server/title_server.h"

namespace {

using exitrow::server::TitleServer;
using nlohmann::json;

constexpr int kConnections = 16;
constexpr int kRounds = 5;

struct Call {
  const char* name;
  std::string path;
  std::string body;
  int expected_code;
};

const std::vector<Call>& Calls() {
  static const std::vector<Call> calls = {
      {"CurrencyChange", "/Client/AddUserVirtualCurrency", json{{"VirtualCurrency", "DM"}, {"Amount", 1}}.dump(), 200},
      {"TitleData", "/Client/GetTitleData", "{}", 200},
      {"Inventory", "/Client/GetUserInventory", "{}", 200},
      {"Refusal", "/Client/Nothing", "{}", 404},
  };
  return calls;
}

struct Bench {
  std::filesystem::path dataDir;
  std::unique_ptr<TitleServer> server;
  std::unique_ptr<exitrow::server::reference::PreviousFront> previous;
  std::vector<std::string> tickets;
};

// Points to a local of main, and must be set before the first Connect, which takes the server's
// address from it.
Bench* bench = nullptr;

httplib::Client Connect(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  return client;
}

void RunCalls(benchmark::State& state, int port, const Call& call) {
  httplib::Client client = Connect(port);
  const httplib::Headers headers = {{"X-Authorization", bench->tickets[static_cast<size_t>(state.thread_index())]}};
  for (auto _ : state) {
    const auto result = client.Post(call.path.c_str(), headers, call.body, "application/json");
    if (!result || json::parse(result->body, nullptr, false).value("code", 0) != call.expected_code) {
      state.SkipWithError("unexpected answer");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

std::string RunName(bool today, const Call& call, int round) {
  return std::string(today ? "Today/" : "Previous/") + call.name + "/round:" + std::to_string(round);
}

double MedianRate(const bench_support::RatioReporter& reporter, bool today, const Call& call) {
  std::vector<double> rates;
  for (int round = 1; round <= kRounds; ++round) {
    if (const double rate = reporter.ItemsPerSecond(RunName(today, call, round)); rate > 0) rates.push_back(rate);
  }
  if (rates.empty()) return 0;
  std::sort(rates.begin(), rates.end());
  return rates[rates.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Logins are logged one line each; keep the table readable.
  eng::Log::SetSink([](eng::LogLevel level, std::string_view text) {
    if (level != eng::LogLevel::Info) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  });

  std::string dir = (std::filesystem::temp_directory_path() / "exitrow-server-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return 1;
  Bench state;
  state.dataDir = dir;
  exitrow::server::ServerOptions options;
  options.dataDir = state.dataDir / "data";
  options.title = exitrow::server::LoadTitleConfig(exitrow::server::DefaultTitleFile());
  state.server = std::make_unique<TitleServer>(options);
  state.server->Bind();
  state.server->Start();
  state.previous = std::make_unique<exitrow::server::reference::PreviousFront>(*state.server, options.workerThreads);
  bench = &state;
  httplib::Client client = Connect(state.server->Port());
  for (int i = 0; i < kConnections; ++i) {
    const json login = {{"TitleId", state.server->TitleId()},
                        {"AndroidDeviceId", "bench-device-" + std::to_string(i)},
                        {"CreateAccount", true}};
    const auto result = client.Post("/Client/LoginWithAndroidDeviceID", login.dump(), "application/json");
    if (!result || result->status != 200) {
      std::fprintf(stderr, "login failed\n");
      return 1;
    }
    state.tickets.push_back(json::parse(result->body)["data"]["SessionTicket"]);
  }

  // The fronts take turns, round after round, so a change in the machine's load (a synced write
  // waits on the disk) falls on both alike; each front's median round counts.
  for (int round = 1; round <= kRounds; ++round) {
    for (const Call& call : Calls()) {
      for (const bool today : {false, true}) {
        const int port = today ? state.server->Port() : state.previous->Port();
        benchmark::RegisterBenchmark(RunName(today, call, round).c_str(),
                                     [port, &call](benchmark::State& s) { RunCalls(s, port, call); })
            ->Threads(kConnections)
            ->UseRealTime()
            ->MinTime(0.5);
      }
    }
  }
  bench_support::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf(
      "\nanswers per second (median of %d rounds), today's front / the first front (cpp-httplib), %d "
      "connections:\n",
      kRounds, kConnections);
  for (const Call& call : Calls()) {
    const double today = MedianRate(reporter, true, call);
    const double previous = MedianRate(reporter, false, call);
    if (today > 0 && previous > 0)
      std::printf("  %-15s %8.0f / %8.0f = %.2f\n", call.name, today, previous, today / previous);
  }

  state.previous.reset();
  state.server.reset();
  std::error_code ignored;
  std::filesystem::remove_all(state.dataDir, ignored);
  return 0;
}
