#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exitrow::server {

// One request as the front read it: the whole head and the whole body.
struct HttpRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first value of the named header in any letter case; empty when there is none.
  std::string Header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool close = false;  // close the connection once this is written
  bool cut = false;    // write only the first half of the answer, then close (a lost reply)
};

// What one connection may cost. A slow or idle connection holds only a socket and these bytes,
// never a thread.
struct FrontLimits {
  // Open connections at most, and fewer when the descriptor limit leaves less room (see
  // ConnectionCap). Past it, the connection slowest in its exchange is closed first.
  size_t maxConnections = 10000;
  // Descriptors the rest of the process may still open (the database's files, say), kept out of
  // the connections' reach.
  size_t reservedDescriptors = 64;
  size_t maxHeadBytes = 16 * 1024;               // request line and header fields: 431 past it
  size_t maxHeaderCount = 100;                   // 431 past it
  size_t maxTargetBytes = 4096;                  // 414 past it
  size_t maxBodyBytes = 64 * 1024;               // 413 past it, however the body is framed
  std::chrono::milliseconds idleTimeout{5000};   // a new or kept-alive connection with no request yet
  std::chrono::milliseconds headTimeout{10000};  // from a request's first byte to its blank line: 408
  std::chrono::milliseconds bodyTimeout{10000};  // from the blank line to the body's last byte: 408
  std::chrono::milliseconds writeTimeout{10000};
};

// Runs on a network thread with a complete request; may block (it runs the call against the
// database), holding up that thread's other connections meanwhile.
using RequestHandler = std::function<HttpResponse(const HttpRequest&)>;
// The answer for a request the front refuses itself (400, 408, 411, 413, 414, 431, 501), on the
// network thread; the request holds what was read of its head, perhaps nothing.
using RefusalHandler = std::function<HttpResponse(int status, const HttpRequest& head)>;

// The title server's HTTP/1.1 front: event-driven on a few threads, each serving its share of the
// connections and running their calls; requests answered in order per connection (pipelined ones
// included). A slow or idle connection holds no thread.
class HttpFront {
 public:
  HttpFront(FrontLimits limits, size_t threads, RequestHandler handler, RefusalHandler refusal);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Binds and listens; returns the port. Throws std::runtime_error.
  int Bind(const std::string& address, int port);
  // Serves on threads of its own until Stop(); Bind() first.
  void Start();
  // How many connections it keeps open at most, once started.
  size_t Capacity() const;
  // Stops accepting, lets calls in progress finish, closes every connection and joins every
  // thread. Idempotent.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The connections a front may hold: limits.maxConnections, or what the descriptor limit leaves
// after those already open, the reserve and the threads' own, if that is less.
size_t ConnectionCap(const FrontLimits& limits, size_t threads);
// Raises the process's soft limit on open descriptors to its hard limit, as a server that holds
// many connections should at its start.
void RaiseDescriptorLimit();

// How the front reads a stream of bytes: each complete request in order, then the refusal that
// ends the stream if one does (0 if the bytes simply ran out). For tests and the fuzzer; the
// server itself reads the same way, request by request, off its sockets.
struct ParsedStream {
  std::vector<HttpRequest> requests;
  int refusal = 0;
};
ParsedStream ParseHttpStream(std::string_view bytes, const FrontLimits& limits);

}  // namespace exitrow::server
