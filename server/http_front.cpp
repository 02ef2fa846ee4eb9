// The only file that sees Boost.Asio and Boost.Beast: their headers are heavy, so they stay here.
#include "server/http_front.h"

#include <sys/resource.h>

#include <fmt/format.h>

#include <algorithm>
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cctype>
#include <filesystem>
#include <list>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace exitrow::server {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using Tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

std::string_view Std(boost::beast::string_view text) { return {text.data(), text.size()}; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The bytes read from a socket wait here for the parser; past the head limit nothing more is read.
size_t BufferCapacity(const FrontLimits& limits) { return limits.maxHeadBytes + 4096; }
constexpr size_t kReadChunk = 4096;

// One request at a time off a byte stream, with every limit of the front checked as early as the
// bytes allow: the head's size before its end arrives, a declared length before its body does.
class RequestReader {
 public:
  enum class State { NeedMore, Complete, Refused };

  explicit RequestReader(const FrontLimits& limits) : limits_(limits) { Reset(); }

  void Reset() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(std::min<size_t>(limits_.maxHeadBytes, UINT32_MAX)));
    parser_->body_limit(limits_.maxBodyBytes);
    parser_->eager(true);
    headChecked_ = false;
    blankChecked_ = false;
    refusal_ = 0;
    consumed_ = 0;
  }

  State Feed(boost::beast::flat_buffer& buffer) {
    // An empty line before a request line is skipped, not refused (RFC 9112 2.2): some clients
    // end a body with one.
    if (!blankChecked_ && buffer.size() > 0) {
      const std::string_view unread(static_cast<const char*>(buffer.data().data()), buffer.size());
      if (unread == "\r") return State::NeedMore;
      if (unread.substr(0, 2) == "\r\n")
        buffer.consume(2);
      else if (unread.front() == '\n')
        buffer.consume(1);
      blankChecked_ = true;
    }
    while (buffer.size() > 0 && !parser_->is_done()) {
      boost::beast::error_code ec;
      const size_t used = parser_->put(buffer.data(), ec);
      buffer.consume(used);
      consumed_ += used;
      if (ec == http::error::need_more) break;
      if (ec) return Refuse(StatusFor(ec, buffer, consumed_ > 0));
      if (parser_->is_header_done() && !headChecked_) {
        headChecked_ = true;
        if (const int status = CheckHead()) return Refuse(status);
      }
      if (used == 0) break;
    }
    if (parser_->is_done()) return State::Complete;
    // A head that fills the buffer without ending is refused by the parser itself, so the buffer
    // never holds more than one head and a little.
    if (buffer.size() >= BufferCapacity(limits_)) return Refuse(431);
    return State::NeedMore;
  }

  bool HeadDone() const { return parser_->is_header_done(); }
  int Refusal() const { return refusal_; }
  bool KeepAlive() const { return parser_->get().keep_alive(); }
  bool WantsContinue() const {
    return HeadDone() && !parser_->is_done() &&
           SameIgnoringCase(Std(parser_->get()[http::field::expect]), "100-continue");
  }

  // What was read of the head so far: the whole of it once it is done, else nothing.
  HttpRequest Head() const {
    HttpRequest request;
    if (!HeadDone()) return request;
    const auto& message = parser_->get();
    request.method = std::string(Std(message.method_string()));
    request.target = std::string(Std(message.target()));
    for (const auto& field : message) request.headers.emplace_back(Std(field.name_string()), Std(field.value()));
    return request;
  }

  HttpRequest Take() {
    HttpRequest request = Head();
    request.body = std::move(parser_->get().body());
    return request;
  }

 private:
  State Refuse(int status) {
    refusal_ = status;
    return State::Refused;
  }

  int CheckHead() const {
    const auto& message = parser_->get();
    if (message.target().size() > limits_.maxTargetBytes) return 414;
    if (static_cast<size_t>(std::distance(message.begin(), message.end())) > limits_.maxHeaderCount) return 431;
    // The parser takes a body whose last coding is chunked as chunked alone; any coding before it
    // (gzip, say) would go unread into the call. Without chunked last, the body's end is unknown.
    const auto [first, last] = message.equal_range(http::field::transfer_encoding);
    if (first != last && !parser_->chunked()) return 400;
    for (auto field = first; field != last; ++field) {
      const std::string_view codings = Std(field->value());
      for (size_t start = 0; start <= codings.size();) {
        const size_t end = std::min(codings.find(',', start), codings.size());
        const std::string_view coding = Trimmed(codings.substr(start, end - start));
        if (!coding.empty() && !SameIgnoringCase(coding, "chunked")) return 501;
        start = end + 1;
      }
    }
    // Without a length or chunks a request has no body (RFC 9112 6.3), but a POST without one
    // most likely sent its body anyway, and that would be read as the next request.
    if (message.method() == http::verb::post && !parser_->content_length() && !parser_->chunked()) return 411;
    return 0;
  }

  static int StatusFor(const boost::beast::error_code& ec, const boost::beast::flat_buffer& buffer, bool lineRead) {
    if (ec == http::error::body_limit) return 413;
    if (ec == http::error::header_limit) {
      // The parser takes the request line off the buffer once it is whole; while it is not, no
      // line end at all means the request line alone is too long.
      if (lineRead) return 431;
      const auto* data = static_cast<const char*>(buffer.data().data());
      const std::string_view unread(data, buffer.size());
      return unread.find('\n') == std::string_view::npos ? 414 : 431;
    }
    return 400;  // malformed, or a Content-Length that is negative, not a number or conflicting
  }

  const FrontLimits& limits_;
  std::optional<http::request_parser<http::string_body>> parser_;
  bool headChecked_ = false;
  bool blankChecked_ = false;
  int refusal_ = 0;
  size_t consumed_ = 0;  // of this request, by the parser
};

std::string Serialize(const HttpResponse& response, bool close, bool headOnly) {
  std::string out = fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\n", response.status,
                                Std(http::obsolete_reason(static_cast<http::status>(response.status))),
                                response.contentType, response.body.size());
  for (const auto& [name, value] : response.headers) out += fmt::format("{}: {}\r\n", name, value);
  if (close) out += "Connection: close\r\n";
  out += "\r\n";
  if (!headOnly) out += response.body;
  return out;
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameIgnoringCase(key, name)) return value;
  }
  return {};
}

ParsedStream ParseHttpStream(std::string_view bytes, const FrontLimits& limits) {
  ParsedStream parsed;
  RequestReader reader(limits);
  boost::beast::flat_buffer buffer(BufferCapacity(limits));
  size_t offset = 0;
  while (true) {
    const auto state = reader.Feed(buffer);
    if (state == RequestReader::State::Complete) {
      const bool keepAlive = reader.KeepAlive();
      parsed.requests.push_back(reader.Take());
      reader.Reset();
      if (!keepAlive) break;
      continue;
    }
    if (state == RequestReader::State::Refused) {
      parsed.refusal = reader.Refusal();
      break;
    }
    if (offset == bytes.size()) break;
    const size_t chunk = std::min({kReadChunk, bytes.size() - offset, BufferCapacity(limits) - buffer.size()});
    auto space = buffer.prepare(chunk);
    std::copy_n(bytes.data() + offset, chunk, static_cast<char*>(space.data()));
    buffer.commit(chunk);
    offset += chunk;
  }
  return parsed;
}

struct HttpFront::Impl {
  class Connection;

  // One network thread and the connections it serves. A connection lives on one shard from its
  // accept to its close; the lists below are touched on the shard's thread only.
  struct Shard {
    explicit Shard(Impl& owner) : front(owner) {}
    void Admit(Tcp::socket socket);
    // Makes room for one more connection. False when every connection is busy with a call.
    bool Evict();
    // Every `every`, ends the phase of each connection whose deadline has passed. One timer for
    // the shard, not one per connection: re-arming a connection's own at every phase of every
    // request cost a system call each time.
    void Sweep(std::chrono::milliseconds every);

    Impl& front;
    asio::io_context io{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard;
    asio::steady_timer sweep{io};
    std::thread thread;
    std::list<std::shared_ptr<Connection>> connections;
    std::atomic<size_t> open{0};  // read by the acceptor, to give a new connection the shard with fewest
    size_t cap = 1;
  };

  Impl(FrontLimits frontLimits, size_t threads, RequestHandler requestHandler, RefusalHandler refusalHandler)
      : limits(frontLimits),
        handler(std::move(requestHandler)),
        refusal(std::move(refusalHandler)),
        shards(MakeShards(*this, threads)),
        acceptor(shards.front()->io),
        acceptRetry(shards.front()->io) {}

  static std::vector<std::unique_ptr<Shard>> MakeShards(Impl& front, size_t count) {
    std::vector<std::unique_ptr<Shard>> made;
    for (size_t i = 0; i < std::max<size_t>(1, count); ++i) made.push_back(std::make_unique<Shard>(front));
    return made;
  }

  void Accept();
  Shard& LeastLoaded();

  FrontLimits limits;
  RequestHandler handler;
  RefusalHandler refusal;
  std::vector<std::unique_ptr<Shard>> shards;
  Tcp::acceptor acceptor;  // on the first shard's thread, as is its retry timer
  asio::steady_timer acceptRetry;
  std::atomic<bool> stopping{false};
  bool started = false;
  bool stopped = false;
  size_t cap = 0;
};

class HttpFront::Impl::Connection : public std::enable_shared_from_this<Connection> {
 public:
  // New: accepted, nothing read yet. Idle: kept alive after an answer, nothing read yet.
  enum class Phase { New, Idle, Head, Body, Handling, Writing, Draining, Closed };

  Connection(Shard& shard, Tcp::socket socket)
      : shard_(shard),
        front_(shard.front),
        socket_(std::move(socket)),
        buffer_(BufferCapacity(front_.limits)),
        reader_(front_.limits) {}

  void Begin(Phase phase) {
    phase_ = phase;
    since_ = SteadyClock::now();
    reader_.Reset();
    continued_ = false;
    Arm(front_.limits.idleTimeout);
    Process();
  }

  void Close() {
    if (phase_ == Phase::Closed) return;
    phase_ = Phase::Closed;
    boost::system::error_code ignored;
    socket_.shutdown(Tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    if (registered_) {
      registered_ = false;
      shard_.connections.erase(self_);
      --shard_.open;
    }
  }

  void Register(std::list<std::shared_ptr<Connection>>::iterator self) {
    self_ = self;
    registered_ = true;
  }

  // Which connection to close first when a new one needs room: one already closing; then one that
  // has never had a call answered, before one that has; then the one that has waited longest for
  // the exchange in progress, whatever it is waiting on (a first request, the next one, the rest
  // of a head or body). A call being answered, or its answer being written, is never cut: the
  // write deadline bounds a client that does not read. A normal client
  // makes its call as soon as it connects and finishes an exchange in moments, so what goes first
  // is the slowest: a client dripping its head or body, or one that holds a connection and sends
  // nothing, however many of them reconnect at once.
  // The shard's sweep calls Expire() once the phase's deadline has passed.
  bool Due(SteadyClock::time_point now) const { return phase_ != Phase::Closed && deadline_ <= now; }
  void Expire() {
    deadline_ = SteadyClock::time_point::max();
    OnDeadline();
  }

  bool Evictable() const { return phase_ != Phase::Handling && phase_ != Phase::Writing && phase_ != Phase::Closed; }
  bool EvictBefore(const Connection& other) const {
    const bool draining = phase_ == Phase::Draining;
    if (draining != (other.phase_ == Phase::Draining)) return draining;
    if (served_ != other.served_) return !served_;
    return since_ < other.since_;
  }

 private:
  // Parses what is buffered; reads more only when that holds no whole request.
  void Process() {
    if ((phase_ == Phase::New || phase_ == Phase::Idle) && buffer_.size() > 0) {
      phase_ = Phase::Head;
      Arm(front_.limits.headTimeout);
    }
    switch (reader_.Feed(buffer_)) {
      case RequestReader::State::Refused:
        return Refuse(reader_.Refusal());
      case RequestReader::State::Complete:
        return Dispatch();
      case RequestReader::State::NeedMore:
        break;
    }
    if (phase_ == Phase::Head && reader_.HeadDone()) {
      phase_ = Phase::Body;
      Arm(front_.limits.bodyTimeout);
    }
    if (reader_.WantsContinue() && !continued_) {
      continued_ = true;
      static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      asio::async_write(socket_, asio::buffer(kContinue),
                        [self = shared_from_this(), op = ++op_](const boost::system::error_code& ec, size_t) {
                          if (op != self->op_) return;
                          if (ec) return self->Close();
                          self->Read();
                        });
      return;
    }
    Read();
  }

  void Read() {
    const size_t room = std::min(kReadChunk, BufferCapacity(front_.limits) - buffer_.size());
    socket_.async_read_some(buffer_.prepare(room),
                            [self = shared_from_this(), op = ++op_](const boost::system::error_code& ec, size_t n) {
                              if (op != self->op_ || self->phase_ == Phase::Closed) return;
                              if (ec) return self->Close();
                              self->buffer_.commit(n);
                              self->Process();
                            });
  }

  // The call runs here, on the connection's network thread: a hop to a pool and back cost more
  // than most calls, and the other connections of this thread wait only while one of them is
  // answered, never while a client is slow.
  void Dispatch() {
    phase_ = Phase::Handling;
    served_ = true;
    deadline_ = SteadyClock::time_point::max();
    keepAlive_ = reader_.KeepAlive();
    const HttpRequest request = reader_.Take();
    HttpResponse response;
    try {
      response = front_.handler(request);
    } catch (...) {
      response = front_.refusal(500, request);
    }
    Write(std::move(response), request.method == "HEAD");
  }

  void Refuse(int status) {
    HttpResponse response = front_.refusal(status, reader_.Head());
    response.close = true;
    Write(std::move(response), false);
  }

  void Write(HttpResponse response, bool headOnly) {
    const bool close = response.close || !keepAlive_ || front_.stopping;
    cut_ = response.cut;
    out_ = Serialize(response, close, headOnly);
    // Half an answer, not none: a client may send a request again on a fresh connection when its
    // kept-alive one closes before any byte of the answer.
    if (response.cut) out_.resize(out_.size() / 2);
    phase_ = Phase::Writing;
    Arm(front_.limits.writeTimeout);
    asio::async_write(socket_, asio::buffer(out_),
                      [self = shared_from_this(), op = ++op_, close](const boost::system::error_code& ec, size_t) {
                        if (op != self->op_ || self->phase_ == Phase::Closed) return;
                        if (ec) return self->Close();
                        self->out_.clear();
                        if (self->cut_) return self->Close();
                        if (close) return self->Linger();
                        self->keepAlive_ = true;
                        self->Begin(Phase::Idle);
                      });
  }

  // Closing with unread bytes on the socket would reset the connection and could destroy the
  // answer before the client reads it; so stop sending, and read and drop a while first.
  void Linger() {
    phase_ = Phase::Draining;
    boost::system::error_code ignored;
    socket_.shutdown(Tcp::socket::shutdown_send, ignored);
    drained_ = 0;
    Arm(std::chrono::seconds(2));
    Drain();
  }

  void Drain() {
    buffer_.clear();
    socket_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this(), op = ++op_](const boost::system::error_code& ec, size_t n) {
                              if (op != self->op_ || self->phase_ == Phase::Closed) return;
                              self->drained_ += n;
                              if (ec || self->drained_ > 4 * self->front_.limits.maxBodyBytes) return self->Close();
                              self->Drain();
                            });
  }

  void Arm(std::chrono::milliseconds after) { deadline_ = SteadyClock::now() + after; }

  void OnDeadline() {
    switch (phase_) {
      case Phase::Head:
      case Phase::Body: {
        // The read in progress is abandoned (its completion sees a newer operation) and the
        // client hears why.
        ++op_;
        boost::system::error_code ignored;
        socket_.cancel(ignored);
        return Refuse(408);
      }
      case Phase::Handling:
        return;
      case Phase::New:
      case Phase::Idle:
      case Phase::Writing:
      case Phase::Draining:
      case Phase::Closed:
        return Close();
    }
  }

  Shard& shard_;
  Impl& front_;
  Tcp::socket socket_;
  boost::beast::flat_buffer buffer_;
  RequestReader reader_;
  Phase phase_ = Phase::New;
  SteadyClock::time_point since_ = SteadyClock::now();  // when the exchange in progress began
  std::string out_;
  bool keepAlive_ = true;
  bool served_ = false;  // a call of its own has been run
  bool continued_ = false;
  bool cut_ = false;
  size_t drained_ = 0;
  uint64_t op_ = 0;  // the socket operation whose completion still counts
  SteadyClock::time_point deadline_ = SteadyClock::time_point::max();  // of the phase it is in
  std::list<std::shared_ptr<Connection>>::iterator self_;
  bool registered_ = false;
};

HttpFront::Impl::Shard& HttpFront::Impl::LeastLoaded() {
  Shard* least = shards.front().get();
  for (const auto& shard : shards) {
    if (shard->open.load(std::memory_order_relaxed) < least->open.load(std::memory_order_relaxed)) least = shard.get();
  }
  return *least;
}

void HttpFront::Impl::Accept() {
  Shard& target = LeastLoaded();
  acceptor.async_accept(target.io, [this, &target](const boost::system::error_code& ec, Tcp::socket socket) {
    if (stopping) return;
    if (ec) {
      // Out of descriptors, most likely: try again shortly rather than spin.
      acceptRetry.expires_after(std::chrono::milliseconds(50));
      acceptRetry.async_wait([this](const boost::system::error_code& wait) {
        if (!wait && !stopping) Accept();
      });
      return;
    }
    // Counted at once, so the next accept already sees it.
    ++target.open;
    asio::post(target.io, [&target, socket = std::move(socket)]() mutable { target.Admit(std::move(socket)); });
    Accept();
  });
}

void HttpFront::Impl::Shard::Admit(Tcp::socket socket) {
  boost::system::error_code ignored;
  if (front.stopping || (connections.size() >= cap && !Evict())) {
    socket.close(ignored);
    --open;
    return;
  }
  socket.set_option(Tcp::no_delay(true), ignored);
  auto connection = std::make_shared<Connection>(*this, std::move(socket));
  connections.push_back(connection);
  connection->Register(std::prev(connections.end()));
  connection->Begin(Connection::Phase::New);
}

void HttpFront::Impl::Shard::Sweep(std::chrono::milliseconds every) {
  sweep.expires_after(every);
  sweep.async_wait([this, every](const boost::system::error_code& ec) {
    if (ec || front.stopping) return;
    const auto now = SteadyClock::now();
    std::vector<std::shared_ptr<Connection>> due;
    for (const auto& connection : connections) {
      if (connection->Due(now)) due.push_back(connection);
    }
    for (const auto& connection : due) connection->Expire();
    Sweep(every);
  });
}

bool HttpFront::Impl::Shard::Evict() {
  std::shared_ptr<Connection> first;
  for (const auto& connection : connections) {
    if (connection->Evictable() && (!first || connection->EvictBefore(*first))) first = connection;
  }
  if (!first) return false;
  first->Close();
  return true;
}

size_t ConnectionCap(const FrontLimits& limits, size_t threads) {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return limits.maxConnections;
  size_t openNow = 0;
  std::error_code failed;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", failed);
       !failed && it != std::filesystem::directory_iterator(); it.increment(failed)) {
    ++openNow;
  }
  // Each network thread polls through a few descriptors of its own.
  const size_t needed = openNow + limits.reservedDescriptors + 3 * threads;
  const size_t room = files.rlim_cur > needed ? static_cast<size_t>(files.rlim_cur) - needed : 0;
  return std::max<size_t>(1, std::min(limits.maxConnections, room));
}

void RaiseDescriptorLimit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == files.rlim_max) return;
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
}

HttpFront::HttpFront(FrontLimits limits, size_t threads, RequestHandler handler, RefusalHandler refusal)
    : impl_(std::make_unique<Impl>(limits, threads, std::move(handler), std::move(refusal))) {}

HttpFront::~HttpFront() { Stop(); }

int HttpFront::Bind(const std::string& address, int port) {
  Impl& impl = *impl_;
  boost::system::error_code ec;
  Tcp::endpoint endpoint;
  const auto ip = asio::ip::make_address(address == "localhost" ? "127.0.0.1" : address, ec);
  if (ec) throw std::runtime_error(fmt::format("{} is not an IP address", address));
  endpoint = Tcp::endpoint(ip, static_cast<unsigned short>(port));
  impl.acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl.acceptor.set_option(Tcp::acceptor::reuse_address(true), ec);
  if (!ec) impl.acceptor.bind(endpoint, ec);
  if (!ec) impl.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    boost::system::error_code ignored;
    impl.acceptor.close(ignored);
    throw std::runtime_error(fmt::format("cannot listen on {}:{}: {}", address, port, ec.message()));
  }
  return impl.acceptor.local_endpoint().port();
}

void HttpFront::Start() {
  Impl& impl = *impl_;
  if (impl.started || impl.stopped) return;
  impl.started = true;
  impl.cap = ConnectionCap(impl.limits, impl.shards.size());
  // Connections go to the shard with fewest, so each holds about its share of the cap.
  for (size_t i = 0; i < impl.shards.size(); ++i) {
    Impl::Shard& shard = *impl.shards[i];
    shard.cap = std::max<size_t>(1, impl.cap / impl.shards.size() + (i < impl.cap % impl.shards.size() ? 1 : 0));
    shard.guard.emplace(shard.io.get_executor());
  }
  // Deadlines are met to within a quarter of the shortest.
  const auto shortest =
      std::min({impl.limits.idleTimeout, impl.limits.headTimeout, impl.limits.bodyTimeout, impl.limits.writeTimeout});
  const auto every = std::clamp(shortest / 4, std::chrono::milliseconds(1), std::chrono::milliseconds(250));
  for (auto& shard : impl.shards) asio::post(shard->io, [&shard = *shard, every] { shard.Sweep(every); });
  asio::post(impl.shards.front()->io, [&impl] { impl.Accept(); });
  for (auto& shard : impl.shards) shard->thread = std::thread([&io = shard->io] { io.run(); });
}

size_t HttpFront::Capacity() const { return impl_->cap; }

void HttpFront::Stop() {
  Impl& impl = *impl_;
  if (impl.stopped) return;
  impl.stopped = true;
  if (!impl.started) {
    boost::system::error_code ignored;
    impl.acceptor.close(ignored);
    return;
  }
  impl.stopping = true;
  asio::post(impl.shards.front()->io, [&impl] {
    boost::system::error_code ignored;
    impl.acceptor.close(ignored);
    impl.acceptRetry.cancel();
  });
  for (auto& shard : impl.shards) {
    asio::post(shard->io, [&shard = *shard] {
      shard.sweep.cancel();
      const auto open = shard.connections;
      for (const auto& connection : open) connection->Close();
    });
  }
  // A call in progress finishes first; its answer finds its connection closed.
  for (auto& shard : impl.shards) shard->guard.reset();
  for (auto& shard : impl.shards) shard->thread.join();
}

}  // namespace exitrow::server
