#include "server/title_server.h"

#include "engine/json_text.h"
#include "engine/log.h"
#include "server/api_error.h"
#include "server/client_api.h"
#include "server/player_store.h"
#include "server/secrets.h"

#include <fmt/format.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>

namespace exitrow::server {
namespace {

using nlohmann::json;

// httplib listens with a backlog of 5, so a burst of clients connecting at once would see SYNs
// dropped and retried a second later; its socket is only reachable from a subclass.
class HttpServer : public httplib::Server {
 public:
  void WidenBacklog() {
    const auto sock = svr_sock_.load();
    if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);
  }
  // A socket that was bound but never served is not closed by httplib.
  void CloseUnserved() {
    const auto sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET) ::close(sock);
  }
};

json ParseBody(const std::string& body, int max_depth) {
  try {
    return eng::ParseJsonText(body, max_depth);
  } catch (const eng::JsonTextError& error) {
    if (error.kind() == eng::JsonTextError::Kind::TooDeep) {
      throw ApiException(
          errors::InvalidJsonContent(fmt::format("The request body is nested deeper than {}", max_depth)));
    }
    throw ApiException(errors::InvalidJsonContent(fmt::format("The request body is not valid JSON: {}", error.what())));
  }
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "application/json", in any letter case, with or without parameters such as "; charset=utf-8".
bool IsJsonContentType(const std::string& value) {
  std::string type = Lower(value.substr(0, value.find(';')));
  type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }), type.end());
  return type == "application/json";
}

bool IsLoopback(const std::string& address) {
  return address.rfind("127.", 0) == 0 || address == "::1" || address == "localhost";
}

}  // namespace

struct TitleServer::Impl {
  explicit Impl(ServerOptions server_options) : options(std::move(server_options)) {
    if (!options.clock) options.clock = [] { return std::chrono::system_clock::now(); };
    try {
      store = std::make_unique<PlayerStore>(options.data_dir, options.title);
    } catch (const std::exception& error) {
      throw ServerError(fmt::format("cannot open the data folder {}: {}", options.data_dir.string(), error.what()));
    }
    api = std::make_unique<ClientApi>(options.title, *store, options.clock);
    request_prefix = RandomHex(4);
    Configure();
  }

  void Configure() {
    const size_t threads = std::max<size_t>(1, options.worker_threads);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(options.title.max_body_bytes);
    http.set_keep_alive_max_count(1000);
    // An idle kept-alive connection holds a worker, and Stop() waits for it, so keep that short.
    http.set_keep_alive_timeout(1);
    http.set_read_timeout(10);
    http.set_write_timeout(10);
    http.set_tcp_nodelay(true);
    http.Post(R"(/Client/([A-Za-z0-9_]+))",
              httplib::Server::HandlerWithContentReader(
                  [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                    Handle(req, res, reader);
                  }));
    // Whatever httplib itself refuses (an unknown path or method, an oversized or malformed
    // request) still gets the backend's error envelope.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request& req, httplib::Response& res) {
          if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
          ApiError error;
          if (res.status == 404) {
            error = errors::InvalidApiEndpoint();
          } else if (res.status == 413) {
            error = errors::BodyTooLarge(options.title.max_body_bytes);
          } else {
            error = errors::InvalidParams("Malformed HTTP request");
            error.http_status = res.status;
          }
          ReplyError(req, res, error);
          return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
      eng::Log::Error("title server: unexpected failure answering {}", req.path);
      ReplyError(req, res, errors::InternalServerError());
    });
  }

  void Handle(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    const size_t limit = options.title.max_body_bytes;
    // Content-Length is checked by httplib; a chunked or compressed body is bounded here. One that
    // runs over is drained up to a hard cap, so its client still reads a clean refusal.
    const size_t drain_cap = 4 * limit;
    std::string body;
    size_t seen = 0;
    const auto receive = [&](const char* data, size_t size) {
      seen += size;
      if (seen <= limit) body.append(data, size);
      return seen <= drain_cap;
    };
    const bool read = req.is_multipart_form_data()
                          ? reader([](const httplib::MultipartFormData&) { return true; }, receive)
                          : reader(receive);
    const bool too_large = seen > limit;
    const bool json_body = IsJsonContentType(req.get_header_value("Content-Type"));
    if (!read || too_large) {
      // Unless it was drained, the rest of the body is still on the connection: no reuse.
      if (!read) res.set_header("Connection", "close");
      if (too_large || res.status == 413) {
        ReplyError(req, res, errors::BodyTooLarge(limit));
      } else {
        ReplyError(
            req, res,
            json_body ? errors::InvalidParams("The request body could not be read") : errors::InvalidContentType());
      }
      return;
    }

    const std::string call = req.matches[1];
    try {
      if (!ClientApi::IsCall(call)) throw ApiException(errors::InvalidApiEndpoint());
      if (!json_body) throw ApiException(errors::InvalidContentType());
      const json request = ParseBody(body, options.title.max_json_depth);
      if (!request.is_object()) throw ApiException(errors::InvalidParams("The request body must be a JSON object"));
      const Fault fault = options.faults ? options.faults(call) : Fault{};
      if (fault.delay.count() > 0) std::this_thread::sleep_for(fault.delay);
      if (fault.kind != Fault::Kind::None && !fault.apply_first) return Inject(req, res, fault);
      json data = api->Call(call, req.get_header_value("X-Authorization"), request);
      if (fault.kind != Fault::Kind::None) return Inject(req, res, fault);
      Reply(res, std::move(data));
    } catch (const ApiException& error) {
      ReplyError(req, res, error.Error());
    } catch (const StoreBusy& error) {
      eng::Log::Warning("title server: {} gave up waiting for the database: {}", call, error.what());
      ReplyError(req, res, errors::ConcurrentEditError());
    } catch (const std::exception& error) {
      eng::Log::Error("title server: {} failed: {}", call, error.what());
      ReplyError(req, res, errors::InternalServerError());
    }
  }

  void Inject(const httplib::Request& req, httplib::Response& res, const Fault& fault) {
    switch (fault.kind) {
      case Fault::Kind::InternalServerError:
        return ReplyError(req, res, errors::InternalServerError());
      case Fault::Kind::ServiceUnavailable:
        return ReplyError(req, res, errors::ServiceUnavailable());
      case Fault::Kind::DropReply:
        // A provider that fails makes httplib abandon the answer and close the connection.
        res.set_header("Connection", "close");
        res.set_content_provider(
            64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; }, nullptr);
        return;
      case Fault::Kind::None:
        return;
    }
  }

  void Reply(httplib::Response& res, json data) {
    Send(res, 200, json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}});
  }

  void ReplyError(const httplib::Request& req, httplib::Response& res, const ApiError& error) {
    json envelope = {{"code", error.http_status},
                     {"status", StatusName(error.http_status)},
                     {"error", error.error},
                     {"errorCode", error.error_code},
                     {"errorMessage", error.message}};
    if (!error.details.empty()) envelope["errorDetails"] = error.details;
    // The backend's SDKs ask for every error as HTTP 200; the real status is then only in "code".
    const bool as_success = Lower(req.get_header_value("X-ReportErrorAsSuccess")) == "true";
    Send(res, as_success ? 200 : error.http_status, envelope);
  }

  void Send(httplib::Response& res, int status, const json& envelope) {
    res.status = status;
    res.set_header("X-RequestId", fmt::format("{}-{}", request_prefix, ++requests));
    res.set_content(envelope.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
  }

  ServerOptions options;
  std::unique_ptr<PlayerStore> store;
  std::unique_ptr<ClientApi> api;
  HttpServer http;
  std::thread thread;
  std::atomic<bool> finished{false};
  int port = -1;
  std::string request_prefix;
  std::atomic<uint64_t> requests{0};
};

TitleServer::TitleServer(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

TitleServer::~TitleServer() { Stop(); }

int TitleServer::Bind() {
  Impl& impl = *impl_;
  const std::string& address = impl.options.listen_address;
  if (impl.options.port < 0 || impl.options.port > 65535) throw ServerError("the port must be 0 to 65535");
  if (impl.options.port == 0) {
    impl.port = impl.http.bind_to_any_port(address);
  } else {
    impl.port = impl.http.bind_to_port(address, impl.options.port) ? impl.options.port : -1;
  }
  if (impl.port < 0) {
    throw ServerError(fmt::format("cannot listen on {}:{}", address, impl.options.port));
  }
  impl.http.WidenBacklog();
  if (!IsLoopback(address)) {
    eng::Log::Warning("title server: listening on {}; its HTTP library is meant for loopback only", address);
  }
  return impl.port;
}

void TitleServer::Start() {
  Impl& impl = *impl_;
  if (impl.port < 0) Bind();
  if (impl.thread.joinable()) return;
  impl.thread = std::thread([&impl] {
    impl.http.listen_after_bind();
    impl.finished = true;
  });
  // Stop() only reaches a server that is already in its accept loop.
  while (!impl.http.is_running() && !impl.finished) std::this_thread::yield();
  if (impl.finished) {
    impl.thread.join();
    throw ServerError(fmt::format("the server on {} stopped as soon as it started", BaseUrl()));
  }
}

void TitleServer::Stop() {
  Impl& impl = *impl_;
  if (impl.thread.joinable()) {
    impl.http.stop();
    impl.thread.join();
  } else {
    impl.http.CloseUnserved();
  }
}

int TitleServer::Port() const { return impl_->port; }

std::string TitleServer::BaseUrl() const {
  const std::string& address = impl_->options.listen_address;
  if (address.find(':') != std::string::npos) return fmt::format("http://[{}]:{}", address, impl_->port);
  return fmt::format("http://{}:{}", address, impl_->port);
}

const std::string& TitleServer::TitleId() const { return impl_->options.title.title_id; }

}  // namespace exitrow::server
