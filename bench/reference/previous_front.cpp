/*
 * Serves HTTP POSTs under /Client/ on a loopback port, copying each request into the form
 * TitleServer::Answer takes and its answer back out. The constructor sets limits, binds, widens
 * the backlog and starts the accept thread, in that order. It returns once that loop runs or has
 * ended; the destructor stops and joins it.
 */
#include "reference/previous_front.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace exitrow::server::reference {
namespace {

// httplib listens with a backlog of 5; its socket is only reachable from a subclass.
class HttpServer : public httplib::Server {
 public:
  // Needs the bind first: until then there is no socket and this does nothing.
  void WidenBacklog() {
    const auto sock = svr_sock_.load();
    if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);
  }
};

}  // namespace

struct PreviousFront::Impl {
  HttpServer http;
  std::thread thread;
  // Ends the constructor's wait when the accept loop returns before it was seen running.
  std::atomic<bool> finished{false};
  int port = -1;
};

PreviousFront::PreviousFront(TitleServer& server, size_t threads) : impl_(std::make_unique<Impl>()) {
  HttpServer& http = impl_->http;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http.set_payload_max_length(256 * 1024);
  http.set_keep_alive_max_count(1000);
  http.set_keep_alive_timeout(1);
  http.set_read_timeout(10);
  http.set_write_timeout(10);
  http.set_tcp_nodelay(true);
  // Captured by reference and called from pool threads, so `server` must outlive this front.
  http.Post(R"(/Client/([A-Za-z0-9_]+))", [&server](const httplib::Request& req, httplib::Response& res) {
    HttpRequest request;
    request.method = req.method;
    request.target = req.target;
    for (const auto& [name, value] : req.headers) request.headers.emplace_back(name, value);
    request.body = req.body;
    HttpResponse answer = server.Answer(request);
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    res.set_content(std::move(answer.body), answer.contentType);
  });
  impl_->port = http.bind_to_any_port("127.0.0.1");
  if (impl_->port < 0) throw std::runtime_error("the previous front cannot listen");
  http.WidenBacklog();
  impl_->thread = std::thread([this] {
    impl_->http.listen_after_bind();
    impl_->finished = true;
  });
  // stop() only reaches a server that is already in its accept loop.
  while (!http.is_running() && !impl_->finished) std::this_thread::yield();
}

PreviousFront::~PreviousFront() {
  impl_->http.stop();
  // Joined before impl_ is freed, as the thread still uses http and finished.
  impl_->thread.join();
}

int PreviousFront::Port() const { return impl_->port; }

}  // namespace exitrow::server::reference
