// The HTTP front's connection handling, over real sockets on loopback: a front with room for three
// connections and deadlines of a few milliseconds, and an input that plays a script over six
// client connections: open, send bytes (raw, or one of a few well-formed requests), close, wait
// for what the server sends. So connections are evicted, miss their deadlines, pipeline requests
// and hang up mid-request in every order the fuzzer finds.
//
// Whatever the script did:
// - each connection receives whole answers only, and its 200s answer, in order, the requests the
//   front's own reader finds in the bytes it sent; a refusal is the last answer it gets;
// - a new client is still answered while the script's connections are held;
// - every connection is closed by the server within its deadlines, none held for good.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "server/http_front.h"

namespace {

using namespace exitrow::server;
using SteadyClock = std::chrono::steady_clock;

constexpr size_t kConnections = 6;
// Far past every deadline of the front below, and its lingering close.
constexpr auto kHeldAtMost = std::chrono::seconds(3);

FrontLimits Limits() {
  FrontLimits limits;
  limits.maxConnections = 3;
  limits.reservedDescriptors = 0;
  limits.maxHeadBytes = 512;
  limits.maxHeaderCount = 8;
  limits.maxTargetBytes = 64;
  limits.maxBodyBytes = 128;
  limits.idleTimeout = std::chrono::milliseconds(20);
  limits.headTimeout = std::chrono::milliseconds(10);
  limits.bodyTimeout = std::chrono::milliseconds(10);
  limits.writeTimeout = std::chrono::milliseconds(200);
  return limits;
}

// Requests the fuzzer can name with one byte, so it reaches past the head without guessing one.
constexpr std::array<std::string_view, 8> kRequests = {
    "POST /a HTTP/1.1\r\nHost: h\r\nContent-Length: 2\r\n\r\n{}",
    "POST /b HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
    "POST /c HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Length: 0\r\n\r\n",
    "GET /d HTTP/1.1\r\nHost: h\r\n\r\n",
    "HEAD /e HTTP/1.1\r\nHost: h\r\n\r\n",
    "POST /f HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n",
    "\r\n",
    "POST /g HTTP/1.1\r\nHost: h\r\nContent-Length: 100\r\n\r\n",
};

const std::set<int> kRefusals = {400, 408, 411, 413, 414, 431, 500, 501};

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  FUZZ_CHECK(fd >= 0);
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  FUZZ_CHECK(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
  return fd;
}

// One client connection of the script: what it managed to send and what it received.
struct Client {
  int fd = -1;
  bool broken = false;  // a send failed: the server has closed its end
  bool closed = false;  // the server's end reached
  std::string sent;
  std::string received;

  void Send(std::string_view bytes) {
    if (fd < 0 || broken) return;
    while (!bytes.empty()) {
      const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        broken = true;
        return;
      }
      sent.append(bytes.data(), static_cast<size_t>(n));
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }

  // Reads what arrives within `wait`; true once the server has closed its end.
  bool Read(std::chrono::milliseconds wait) {
    const auto until = SteadyClock::now() + wait;
    while (!closed) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()).count();
      pollfd ready{fd, POLLIN, 0};
      // The fuzzer's own timer interrupts a wait now and then.
      const int polled = poll(&ready, 1, static_cast<int>(std::max<int64_t>(left, 0)));
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) break;
      char buffer[4096];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        closed = true;
        break;
      }
      received.append(buffer, static_cast<size_t>(n));
    }
    return closed;
  }

  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// The answers in a stream, checked against the requests sent.
void CheckAnswers(const Client& client) {
  const ParsedStream requests = ParseHttpStream(client.sent, Limits());
  std::string_view rest = client.received;
  size_t answered = 0;
  bool refused = false;
  while (!rest.empty()) {
    FUZZ_CHECK(!refused);
    const size_t head_end = rest.find("\r\n\r\n");
    FUZZ_CHECK(head_end != std::string_view::npos);
    const std::string_view head = rest.substr(0, head_end + 2);
    FUZZ_CHECK(head.substr(0, 9) == "HTTP/1.1 " && head.size() >= 12);
    const int status = std::atoi(std::string(head.substr(9, 3)).c_str());
    rest.remove_prefix(head_end + 4);
    if (status == 100) continue;
    const size_t length_at = head.find("\r\nContent-Length: ");
    FUZZ_CHECK(length_at != std::string_view::npos);
    const size_t length = std::strtoul(std::string(head.substr(length_at + 18)).c_str(), nullptr, 10);
    const bool head_only =
        status == 200 && answered < requests.requests.size() && requests.requests[answered].method == "HEAD";
    const size_t body_size = head_only ? 0 : length;
    FUZZ_CHECK(rest.size() >= body_size);
    const std::string_view body = rest.substr(0, body_size);
    rest.remove_prefix(body_size);
    if (status == 200) {
      FUZZ_CHECK(answered < requests.requests.size());
      FUZZ_CHECK(head_only || body == requests.requests[answered].target);
      ++answered;
    } else {
      FUZZ_CHECK(kRefusals.count(status) == 1);
      refused = true;
    }
  }
}

class Harness {
 public:
  Harness()
      : front_(
            Limits(), 1,
            [](const HttpRequest& request) {
              HttpResponse response;
              response.contentType = "text/plain";
              response.body = request.target;
              return response;
            },
            [](int status, const HttpRequest&) {
              HttpResponse response;
              response.status = status;
              response.body = "refused";
              return response;
            }) {
    port_ = front_.Bind("127.0.0.1", 0);
    front_.Start();
  }

  void Run(std::string_view input) {
    std::array<Client, kConnections> clients;
    size_t at = 0;
    const auto next = [&]() -> uint8_t { return at < input.size() ? static_cast<uint8_t>(input[at++]) : 0; };
    while (at < input.size()) {
      const uint8_t op = next();
      Client& client = clients[(op >> 3) % kConnections];
      switch (op & 7) {
        case 0:
        case 1:
          if (client.fd < 0) client.fd = Connect(port_);
          break;
        case 2:
          client.Send(kRequests[next() % kRequests.size()]);
          break;
        case 3: {
          const size_t length = std::min<size_t>(next() % 64, input.size() - at);
          client.Send(input.substr(at, length));
          at += length;
          break;
        }
        case 4:
          if (client.fd >= 0) client.Read(std::chrono::milliseconds(next() % 16));
          break;
        case 5:
          // Hung up: whatever it received is all it gets.
          if (client.fd >= 0) {
            CheckAnswers(client);
            client.Close();
            client = Client{};
          }
          break;
        default:
          if (client.fd >= 0 && !client.broken) shutdown(client.fd, SHUT_WR);
          client.broken = true;
          break;
      }
    }

    // The door is not held, whatever the script left open.
    Client fresh;
    fresh.fd = Connect(port_);
    fresh.Send("POST /fresh HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    FUZZ_CHECK(fresh.Read(std::chrono::duration_cast<std::chrono::milliseconds>(kHeldAtMost)));
    FUZZ_CHECK(fresh.received.find("HTTP/1.1 200 ") == 0);
    CheckAnswers(fresh);
    fresh.Close();

    for (Client& client : clients) {
      if (client.fd < 0) continue;
      FUZZ_CHECK(client.Read(std::chrono::duration_cast<std::chrono::milliseconds>(kHeldAtMost)));
      CheckAnswers(client);
      client.Close();
    }
  }

 private:
  HttpFront front_;
  int port_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SilenceLogs();
  static Harness harness;
  harness.Run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
