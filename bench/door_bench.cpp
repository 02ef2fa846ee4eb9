// The title server's door under slow and idle clients, from outside: the exitrow-server program
// runs as a child under a descriptor limit (1024 by default, a common soft limit), and for a
// bounded time a crowd of hostile clients on loopback holds connections while two normal clients
// call GetTitleData, one on a fresh connection per call and one on a kept-alive connection. Each
// crowd in turn:
// - slow heads: a request line, then one header line every few seconds;
// - slow bodies: a whole head with Content-Length: 1000, then one body byte every few seconds;
// - idle: connections that send nothing.
// Every hostile client opens a new connection as soon as the server closes its own (after a 408,
// or to make room). Prints, per crowd, how many of the normal clients' calls were answered, and how
// often the kept-alive client found its connection closed between calls.
//
//   door_bench [--seconds N] [--nofile N] [--heads N] [--bodies N] [--idle N]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "loopback.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Between two drips of a slow client; well inside the server's head and body deadlines, so only
// the deadline itself ends a slow exchange.
constexpr auto kDripEvery = std::chrono::seconds(3);
// Between two calls of a normal client, as a game makes them.
constexpr auto kCallEvery = std::chrono::milliseconds(50);
constexpr auto kCallTimeout = std::chrono::seconds(2);

struct Options {
  int seconds = 30;
  int nofile = 1024;
  int heads = 1000;
  int bodies = 1000;
  int idle = 3000;
};

int OpenSocket(int port, bool blocking) {
  return bench_support::ConnectLoopback(port, blocking, std::chrono::duration_cast<std::chrono::seconds>(kCallTimeout));
}

using bench_support::SendAll;

// One answer off a blocking socket: its status, or 0 when the connection closed or timed out first.
int ReadAnswer(int fd) {
  std::string got;
  char buffer[4096];
  while (true) {
    const size_t head_end = got.find("\r\n\r\n");
    if (head_end != std::string::npos) {
      static const std::regex length("\r\nContent-Length: ([0-9]+)\r\n", std::regex::icase);
      std::smatch match;
      const std::string head = got.substr(0, head_end + 2);
      if (std::regex_search(head, match, length) && got.size() >= head_end + 4 + std::stoul(match[1])) {
        return std::atoi(got.c_str() + 9);
      }
    }
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return 0;
    got.append(buffer, static_cast<size_t>(n));
  }
}

std::string Request(const std::string& call, const std::string& body, const std::string& ticket) {
  std::string request = "POST /Client/" + call + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  if (!ticket.empty()) request += "X-Authorization: " + ticket + "\r\n";
  return request + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The exitrow-server program under a descriptor limit, its errors in a file.
class ServerProcess {
 public:
  ServerProcess(const Options& options, const std::filesystem::path& dir) : log_(dir / "server.log") {
    int out[2];
    if (pipe(out) != 0) std::exit(1);
    const std::string limit = "--nofile=" + std::to_string(options.nofile);
    const std::string data = (dir / "data").string();
    std::vector<std::string> args = {"prlimit", limit, "--", EXITROW_SERVER_PROGRAM, "--data", data, "--port", "0"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawnp(&pid_, "prlimit", &actions, nullptr, argv.data(), environ) != 0) {
      std::fprintf(stderr, "cannot start prlimit\n");
      std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    std::smatch match;
    if (!std::regex_search(line, match, std::regex(R"(http://127\.0\.0\.1:([0-9]+) title ([A-Z0-9]+))"))) {
      std::fprintf(stderr, "the server did not start: %s\n", line.c_str());
      std::exit(1);
    }
    port_ = std::stoi(match[1]);
    title_ = match[2];
  }
  ~ServerProcess() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  int Port() const { return port_; }
  const std::string& Title() const { return title_; }
  // The first log line of the server's that holds `part`; empty when there is none.
  std::string LogLine(const std::string& part) const {
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);)
      if (line.find(part) != std::string::npos) return line;
    return {};
  }
  // Log lines of the server's that hold `part`.
  int LogLines(const std::string& part) const {
    std::ifstream in(log_);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string title_;
};

// Hostile clients of one kind, all driven from one thread with non-blocking sockets.
class Crowd {
 public:
  enum class Kind { SlowHead, SlowBody, Idle };

  Crowd(int port, Kind kind, int count) : port_(port), kind_(kind), clients_(static_cast<size_t>(count)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Crowd() {
    stop_ = true;
    thread_.join();
    for (const Client& client : clients_)
      if (client.fd >= 0) close(client.fd);
  }
  long Connections() const { return connections_; }
  long Refusals() const { return refusals_; }

 private:
  struct Client {
    int fd = -1;
    bool connected = false;
    bool started = false;
    Clock::time_point next_drip;
  };

  void Open(Client& client) {
    client = Client{OpenSocket(port_, false), false, false, {}};
    if (client.fd >= 0) ++connections_;
  }

  void Begin(Client& client, std::mt19937& random) {
    client.connected = true;
    // Each drips on its own phase of the period, as independent clients would.
    client.next_drip = Clock::now() + std::chrono::milliseconds(random() % 3000);
    std::string first;
    if (kind_ == Kind::SlowHead) first = "POST /Client/GetTitleData HTTP/1.1\r\nHost: slow\r\n";
    if (kind_ == Kind::SlowBody) {
      first =
          "POST /Client/GetTitleData HTTP/1.1\r\nHost: slow\r\nContent-Type: application/json\r\n"
          "Content-Length: 1000\r\n\r\n";
    }
    if (!first.empty() && send(client.fd, first.data(), first.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN) {
      Reopen(client);
    }
  }

  void Reopen(Client& client) {
    close(client.fd);
    Open(client);
  }

  void Run() {
    std::mt19937 random(7);
    for (Client& client : clients_) Open(client);
    std::vector<pollfd> fds(clients_.size());
    char buffer[4096];
    while (!stop_) {
      for (size_t i = 0; i < clients_.size(); ++i) {
        fds[i] = {clients_[i].fd, static_cast<short>(POLLIN | (clients_[i].connected ? 0 : POLLOUT)), 0};
      }
      poll(fds.data(), fds.size(), 20);
      const auto now = Clock::now();
      for (size_t i = 0; i < clients_.size(); ++i) {
        Client& client = clients_[i];
        if (client.fd < 0) {
          Open(client);
          continue;
        }
        if (fds[i].revents & (POLLIN | POLLERR | POLLHUP)) {
          // An answer (a 408) or a close: either way the server let go; come back at once.
          const ssize_t n = recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
          if (n > 0 && std::strncmp(buffer, "HTTP/1.1 408", 12) == 0) ++refusals_;
          if (n > 0 || n == 0 || errno != EAGAIN) Reopen(client);
          continue;
        }
        if (!client.connected && (fds[i].revents & POLLOUT)) Begin(client, random);
        if (client.connected && kind_ != Kind::Idle && now >= client.next_drip) {
          client.next_drip += kDripEvery;
          const char* drip = kind_ == Kind::SlowHead ? "X-Drip: d\r\n" : "x";
          if (send(client.fd, drip, std::strlen(drip), MSG_NOSIGNAL) < 0 && errno != EAGAIN) Reopen(client);
        }
      }
    }
  }

  int port_;
  Kind kind_;
  std::vector<Client> clients_;
  std::atomic<bool> stop_{false};
  std::atomic<long> connections_{0};
  std::atomic<long> refusals_{0};
  std::thread thread_;
};

struct Tally {
  long calls = 0;
  long answered = 0;
  long dropped_between_calls = 0;  // kept-alive only: the connection was closed while idle
  double Percent() const { return calls > 0 ? 100.0 * static_cast<double>(answered) / static_cast<double>(calls) : 0; }
};

// A normal client calling GetTitleData every kCallEvery until `until`.
Tally NormalClient(int port, const std::string& ticket, bool keep_alive, Clock::time_point until) {
  Tally tally;
  const std::string request = Request("GetTitleData", "{}", ticket);
  int fd = -1;
  for (auto next = Clock::now(); next < until; next += kCallEvery) {
    std::this_thread::sleep_until(next);
    ++tally.calls;
    if (keep_alive && fd >= 0) {
      // Closed by the server while idle: the client sees it before sending, as curl does.
      pollfd check{fd, POLLIN, 0};
      if (poll(&check, 1, 0) > 0) {
        ++tally.dropped_between_calls;
        close(fd);
        fd = -1;
      }
    }
    if (fd < 0) fd = OpenSocket(port, true);
    const int status = fd >= 0 && SendAll(fd, request) ? ReadAnswer(fd) : 0;
    if (status == 200) ++tally.answered;
    if (status != 200 || !keep_alive) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
  }
  if (fd >= 0) close(fd);
  return tally;
}

std::string Login(int port, const std::string& title) {
  const int fd = OpenSocket(port, true);
  const json body = {{"TitleId", title}, {"AndroidDeviceId", "door-bench"}, {"CreateAccount", true}};
  std::string got;
  if (fd >= 0 && SendAll(fd, Request("LoginWithAndroidDeviceID", body.dump(), ""))) {
    char buffer[8192];
    for (ssize_t n; got.find("}}") == std::string::npos && (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
      got.append(buffer, static_cast<size_t>(n));
  }
  if (fd >= 0) close(fd);
  const size_t body_start = got.find("\r\n\r\n");
  if (body_start == std::string::npos) return {};
  return json::parse(got.substr(body_start + 4), nullptr, false)["data"].value("SessionTicket", "");
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (flag == "--seconds")
      options.seconds = value;
    else if (flag == "--nofile")
      options.nofile = value;
    else if (flag == "--heads")
      options.heads = value;
    else if (flag == "--bodies")
      options.bodies = value;
    else if (flag == "--idle")
      options.idle = value;
    else {
      std::fprintf(stderr, "usage: door_bench [--seconds N] [--nofile N] [--heads N] [--bodies N] [--idle N]\n");
      std::exit(2);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  // The hostile clients' ends of their connections are all in this process.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  std::string dir = (std::filesystem::temp_directory_path() / "exitrow-door-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return 1;
  std::printf(
      "exitrow-server under a limit of %d descriptors; %d s per crowd; normal calls every %lld ms, "
      "answered within %lld s\n",
      options.nofile, options.seconds, static_cast<long long>(kCallEvery.count()),
      static_cast<long long>(kCallTimeout.count()));
  int failures = 0;
  {
    ServerProcess server(options, dir);
    const std::string ticket = Login(server.Port(), server.Title());
    std::printf("%s\n", server.LogLine("connections at once").c_str());
    if (ticket.empty()) {
      std::fprintf(stderr, "login failed\n");
      return 1;
    }
    const struct {
      const char* name;
      Crowd::Kind kind;
      int count;
    } crowds[] = {
        {"slow heads", Crowd::Kind::SlowHead, options.heads},
        {"slow bodies", Crowd::Kind::SlowBody, options.bodies},
        {"idle", Crowd::Kind::Idle, options.idle},
    };
    for (const auto& crowd : crowds) {
      if (crowd.count <= 0) continue;
      Crowd hostile(server.Port(), crowd.kind, crowd.count);
      const auto until = Clock::now() + std::chrono::seconds(options.seconds);
      Tally kept;
      std::thread kept_client([&] { kept = NormalClient(server.Port(), ticket, true, until); });
      const Tally fresh = NormalClient(server.Port(), ticket, false, until);
      kept_client.join();
      std::printf(
          "%5d %-11s (%ld connections, %ld answered 408): fresh connections %ld/%ld answered (%.2f %%), "
          "kept-alive %ld/%ld (%.2f %%), kept-alive connection closed between calls %ld times\n",
          crowd.count, crowd.name, hostile.Connections(), hostile.Refusals(), fresh.answered, fresh.calls,
          fresh.Percent(), kept.answered, kept.calls, kept.Percent(), kept.dropped_between_calls);
      std::fflush(stdout);
      if (fresh.Percent() < 99 || kept.Percent() < 99) ++failures;
    }
    std::printf("server log: %d lines \"unable to open database file\", %d errors\n",
                server.LogLines("unable to open database file"), server.LogLines("[error]"));
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return failures == 0 ? 0 : 3;
}
