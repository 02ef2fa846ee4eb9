// Title server throughput on loopback: answered AddUserVirtualCurrency calls per second over 16
// kept-alive connections (each a player of its own), against the same server's answers per second
// for a call that does no work (an unknown call's error envelope), and for GetTitleData, which
// checks the ticket but writes nothing.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/log.h"
#include "bench_support.h"
#include "server/embedded_server.h"

namespace {

using exitrow::server::EmbeddedServer;
using nlohmann::json;

constexpr int kConnections = 16;

struct Bench {
  std::filesystem::path data_dir;
  std::unique_ptr<EmbeddedServer> server;
  std::vector<std::string> tickets;
};

Bench* bench = nullptr;

httplib::Client Connect() {
  httplib::Client client(bench->server->BaseUrl());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  return client;
}

void RunCalls(benchmark::State& state, const std::string& path, const std::string& body, int expected_code) {
  httplib::Client client = Connect();
  const httplib::Headers headers = {{"X-Authorization", bench->tickets[static_cast<size_t>(state.thread_index())]}};
  for (auto _ : state) {
    const auto result = client.Post(path.c_str(), headers, body, "application/json");
    if (!result || json::parse(result->body, nullptr, false).value("code", 0) != expected_code) {
      state.SkipWithError("unexpected answer");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_AddUserVirtualCurrency(benchmark::State& state) {
  RunCalls(state, "/Client/AddUserVirtualCurrency", json{{"VirtualCurrency", "DM"}, {"Amount", 1}}.dump(), 200);
}
BENCHMARK(BM_AddUserVirtualCurrency)->Threads(kConnections)->UseRealTime()->MinTime(2.0);

void BM_EmptyCall(benchmark::State& state) { RunCalls(state, "/Client/Nothing", "{}", 404); }
BENCHMARK(BM_EmptyCall)->Threads(kConnections)->UseRealTime()->MinTime(2.0);

void BM_GetTitleDataNoKeys(benchmark::State& state) {
  RunCalls(state, "/Client/GetTitleData", json{{"Keys", {"NoSuchKey"}}}.dump(), 200);
}
BENCHMARK(BM_GetTitleDataNoKeys)->Threads(kConnections)->UseRealTime()->MinTime(2.0);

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
  state.data_dir = dir;
  exitrow::server::EmbeddedOptions options;
  options.data_dir = state.data_dir / "data";
  state.server = std::make_unique<EmbeddedServer>(options);
  bench = &state;
  httplib::Client client = Connect();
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

  bench_support::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double add = reporter.ItemsPerSecond("BM_AddUserVirtualCurrency");
  const double empty = reporter.ItemsPerSecond("BM_EmptyCall");
  const double read = reporter.ItemsPerSecond("BM_GetTitleDataNoKeys");
  if (add > 0 && empty > 0) {
    std::printf("\nAddUserVirtualCurrency: %.0f answers/s; empty call: %.0f answers/s; ratio %.3f\n", add, empty,
                add / empty);
  }
  if (read > 0 && empty > 0)
    std::printf("GetTitleData (ticket check, no keys): %.0f answers/s; ratio %.3f\n", read, read / empty);
  if (add > 0 && read > 0) std::printf("AddUserVirtualCurrency / GetTitleData: %.3f\n", add / read);

  state.server.reset();
  std::error_code ignored;
  std::filesystem::remove_all(state.data_dir, ignored);
  return 0;
}
