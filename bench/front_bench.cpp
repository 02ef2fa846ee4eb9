// The title server's HTTP front under hostile load, on loopback, against the same server unloaded:
// - a normal client's GetTitleData latency (median, 99th percentile) while 500 connections each
//   drip one header line every 2 s, spread over the period (reopened when their head deadline
//   closes them);
// - the process's resident memory before and after 256 MiB of header lines streamed at it, over as
//   many connections as it takes (each is refused with 431 once its head passes the limit).
// Prints ratios measured within one run.
#include <httplib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "loopback.h"
#include "server/embedded_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kSlowConnections = 500;
// Long enough for the slow connections' head deadline (10 s) to close and reopen them mid-run.
constexpr auto kMeasureFor = std::chrono::seconds(12);
constexpr size_t kStreamedBytes = size_t{256} << 20;

int Connect(int port) { return bench_support::ConnectLoopback(port); }

using bench_support::SendAll;

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

struct Latency {
  size_t calls = 0;
  double median_us = 0;
  double p99_us = 0;
};

Latency Measure(const std::string& base_url, const std::string& ticket) {
  httplib::Client client(base_url);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Headers headers = {{"X-Authorization", ticket}};
  const std::string body = json{{"Keys", {"Version"}}}.dump();
  std::vector<double> micros;
  for (const auto until = Clock::now() + kMeasureFor; Clock::now() < until;) {
    const auto start = Clock::now();
    const auto result = client.Post("/Client/GetTitleData", headers, body, "application/json");
    const auto end = Clock::now();
    if (!result || result->status != 200) {
      std::fprintf(stderr, "a normal call failed (%s)\n",
                   result ? std::to_string(result->status).c_str() : "no answer");
      std::exit(1);
    }
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  return {micros.size(), micros[micros.size() / 2], micros[micros.size() * 99 / 100]};
}

// Keeps kSlowConnections heads open, one header line on each every 2 s, until stopped.
class Drippers {
 public:
  explicit Drippers(int port) : port_(port), fds_(kSlowConnections, -1) {
    for (int& fd : fds_) fd = Open();
    thread_ = std::thread([this] { Run(); });
  }
  ~Drippers() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  int Open() const {
    const int fd = Connect(port_);
    if (fd >= 0 && !SendAll(fd, "POST /Client/GetTitleData HTTP/1.1\r\nHost: slow\r\n")) {
      close(fd);
      return -1;
    }
    return fd;
  }
  int Reopened() const { return reopened_; }

 private:
  // Each connection drips on its own phase of the 2 s period, as independent clients would.
  void Run() {
    const auto period = std::chrono::seconds(2);
    const auto step = std::chrono::duration_cast<Clock::duration>(period) / kSlowConnections;
    auto next = Clock::now();
    for (size_t i = 0; !stop_; i = (i + 1) % fds_.size()) {
      std::this_thread::sleep_until(next);
      next += step;
      int& fd = fds_[i];
      if (fd >= 0 && SendAll(fd, "X-Drip: d\r\n")) continue;
      if (fd >= 0) close(fd);
      fd = Open();
      ++reopened_;
    }
  }

  int port_;
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::atomic<int> reopened_{0};
  std::thread thread_;
};

// Streams header lines until the server refuses the head, connection after connection, until
// kStreamedBytes have been sent; returns how many answers were 431.
int StreamHeaders(int port, size_t& sent_total, int& connections) {
  std::string chunk;
  while (chunk.size() < 64 * 1024) chunk += "X-Flood: " + std::string(100, 'f') + "\r\n";
  int refused = 0;
  while (sent_total < kStreamedBytes) {
    const int fd = Connect(port);
    if (fd < 0) break;
    ++connections;
    SendAll(fd, "POST /Client/GetTitleData HTTP/1.1\r\nHost: flood\r\n");
    while (sent_total < kStreamedBytes && SendAll(fd, chunk)) sent_total += chunk.size();
    char answer[64] = {};
    shutdown(fd, SHUT_WR);
    if (recv(fd, answer, sizeof answer - 1, 0) > 0 && std::string(answer).rfind("HTTP/1.1 431", 0) == 0) ++refused;
    close(fd);
  }
  return refused;
}

}  // namespace

int main() {
  // Both ends of every slow connection are in this process.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  eng::Log::SetSink([](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  });
  std::string dir = (std::filesystem::temp_directory_path() / "exitrow-front-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return 1;
  exitrow::server::EmbeddedOptions options;
  options.dataDir = std::filesystem::path(dir) / "data";
  auto server = std::make_unique<exitrow::server::EmbeddedServer>(options);

  httplib::Client login(server->BaseUrl());
  const json request = {{"TitleId", server->TitleId()}, {"AndroidDeviceId", "front-bench"}, {"CreateAccount", true}};
  const auto answer = login.Post("/Client/LoginWithAndroidDeviceID", request.dump(), "application/json");
  if (!answer || answer->status != 200) return 1;
  const std::string ticket = json::parse(answer->body)["data"]["SessionTicket"];

  const Latency unloaded = Measure(server->BaseUrl(), ticket);
  Latency loaded;
  int reopened = 0;
  {
    Drippers drippers(server->Port());
    loaded = Measure(server->BaseUrl(), ticket);
    reopened = drippers.Reopened();
  }
  std::printf("GetTitleData latency, unloaded: %zu calls, median %.0f us, p99 %.0f us\n", unloaded.calls,
              unloaded.median_us, unloaded.p99_us);
  std::printf("with %d slow connections held open (%d reopened): %zu calls, median %.0f us, p99 %.0f us\n",
              kSlowConnections, reopened, loaded.calls, loaded.median_us, loaded.p99_us);
  std::printf("ratio to unloaded: median %.2f, p99 %.2f\n", loaded.median_us / unloaded.median_us,
              loaded.p99_us / unloaded.p99_us);

  const long before = ResidentKiB();
  size_t sent = 0;
  int connections = 0;
  const int refused = StreamHeaders(server->Port(), sent, connections);
  httplib::Client still(server->BaseUrl());
  if (!still.Post("/Client/GetTitleData", {{"X-Authorization", ticket}}, "{}", "application/json")) return 1;
  const long after = ResidentKiB();
  std::printf("\nstreamed %zu MiB of header lines over %d connections: %d refused with 431\n", sent >> 20, connections,
              refused);
  std::printf("resident memory before %.1f MiB, after %.1f MiB (%+.1f MiB; ratio %.3f)\n", before / 1024.0,
              after / 1024.0, (after - before) / 1024.0, static_cast<double>(after) / static_cast<double>(before));

  server.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
