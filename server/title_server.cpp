#include "server/title_server.h"

#include "base/json_text.h"
#include "base/log.h"
#include "server/api_error.h"
#include "server/client_api.h"
#include "server/http_front.h"
#include "server/player_store.h"
#include "server/secrets.h"
#include "server/static_files.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

namespace exitrow::server {
namespace {

using nlohmann::json;

// Finds the first key an object of a JSON text repeats. The parser keeps the last of two equal
// keys, so a body could carry one value past a check that read the other.
class RepeatedKeyFinder : public nlohmann::json_sax<json> {
 public:
  std::optional<std::string> repeated;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    keys_.emplace_back();
    return true;
  }
  bool key(string_t& key) override {
    if (keys_.back().insert(key).second) return true;
    repeated = key;
    return false;  // stops the walk
  }
  bool end_object() override {
    keys_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  std::vector<std::set<std::string>> keys_;  // of each object open at this point
};

json ParseBody(const std::string& body, int maxDepth) {
  try {
    json parsed = eng::ParseJsonText(body, maxDepth);
    RepeatedKeyFinder finder;
    json::sax_parse(body, &finder);
    if (finder.repeated) {
      throw ApiException(errors::InvalidJsonContent(
          fmt::format("The request body gives the key \"{}\" more than once", finder.repeated->substr(0, 64))));
    }
    return parsed;
  } catch (const eng::JsonTextError& error) {
    if (error.kind() == eng::JsonTextError::Kind::TooDeep) {
      throw ApiException(
          errors::InvalidJsonContent(fmt::format("The request body is nested deeper than {}", maxDepth)));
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
  // Without a ';' find gives npos and substr keeps the whole value. "Application/JSON ;
  // charset=utf-8" is cut to "application/json " and loses its space below, so it matches.
  std::string type = Lower(value.substr(0, value.find(';')));
  type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }), type.end());
  return type == "application/json";
}

// What a file holds: another program's write changes its bytes. Only the bytes count: the server's
// own SQLite connections may give the log and its index new inodes and times without changing what
// they hold, and an empty log is the same as none.
struct FileStamp {
  bool exists = false;
  int64_t size = 0;
  // Stays 0 unless the bytes were asked for, so two stamps are comparable only when both were
  // taken with the same `with_content`.
  size_t content = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || st.st_size == 0) return {};
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {true, static_cast<int64_t>(bytes.size()), std::hash<std::string>{}(bytes)};
}

std::filesystem::path WalOf(const std::filesystem::path& file) { return file.string() + "-wal"; }

// A rename is only durable once its folder is synced too.
void SyncFolder(const std::filesystem::path& dir) {
  // Best effort: by now the rename is done, so a folder that cannot be opened is passed over
  // rather than reported.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Compares text and resolves no names. It decides only whether Bind logs a warning, not whether
// the address is accepted.
bool IsLoopback(const std::string& address) {
  return address.rfind("127.", 0) == 0 || address == "::1" || address == "localhost";
}

}  // namespace

struct TitleServer::Impl {
  explicit Impl(ServerOptions serverOptions) : options(std::move(serverOptions)) {
    if (!options.clock) options.clock = [] { return std::chrono::system_clock::now(); };
    try {
      store = options.recoverStorage ? OpenOrRecover() : std::make_unique<PlayerStore>(options.dataDir, options.title);
    } catch (const std::exception& error) {
      throw ServerError(fmt::format("cannot open the data folder {}: {}", options.dataDir.string(), error.what()));
    }
    api = std::make_unique<ClientApi>(options.title, *store, options.clock);
    requestPrefix = RandomHex(4);
    FrontLimits limits = options.limits;
    limits.maxBodyBytes = options.title.maxBodyBytes;
    // Each thread may hold a database connection of its own: the file and its log, and a few for
    // the index, the backups and the session-only copies besides.
    limits.reservedDescriptors = std::max(limits.reservedDescriptors, 2 * options.workerThreads + 32);
    front = std::make_unique<HttpFront>(
        limits, options.workerThreads, [this](const HttpRequest& request) { return Handle(request); },
        [this](int status, const HttpRequest& head) { return Refuse(status, head); });
  }

  ~Impl() {
    front.reset();
    store.reset();
    WriteBack(/*atStop=*/true);
    if (!sessionDir.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(sessionDir, ignored);
    }
  }

  std::unique_ptr<PlayerStore> OpenOrRecover() {
    try {
      try {
        return std::make_unique<PlayerStore>(options.dataDir, options.title);
      } catch (const StoreDamaged& damaged) {
        const auto kept = SetAside(PlayerStore::FileFor(options.dataDir, options.title));
        const std::string detail =
            fmt::format("{}; it was kept as {} and a fresh one was started", damaged.what(), kept.string());
        eng::Log::Error("title server: {}", detail);
        notice = StorageNotice{StorageNotice::Kind::SetAside, detail};
        return std::make_unique<PlayerStore>(options.dataDir, options.title);
      }
    } catch (const StoreDamaged& error) {
      return SessionOnly(StorageNotice::Kind::SessionOnly, error.what());
    } catch (const StoreUnwritable& error) {
      return SessionOnly(StorageNotice::Kind::SessionOnly, error.what(), /*copySaved=*/true);
    } catch (const StoreBusy& error) {
      return SessionOnly(StorageNotice::Kind::Locked,
                         fmt::format("it is locked by another program ({})", error.what()));
    } catch (const StoreError& error) {
      return SessionOnly(StorageNotice::Kind::Unusable, error.what());
    }
  }

  // Moves a damaged file (and its log and index) to "<file>.corrupt-N"; never deletes it. Throws
  // StoreUnwritable when it cannot be moved.
  static std::filesystem::path SetAside(const std::filesystem::path& file) {
    std::error_code failed;
    std::filesystem::path target;
    // Takes the first free number, because rename would replace an existing target: with corrupt-1
    // and corrupt-2 present the file becomes corrupt-3. An error from exists() also ends the loop
    // and leaves the rename to report the trouble.
    for (int n = 1;; ++n) {
      target = file;
      target += ".corrupt-" + std::to_string(n);
      if (!std::filesystem::exists(target, failed)) break;
    }
    std::filesystem::rename(file, target, failed);
    if (failed) throw StoreUnwritable(fmt::format("it is damaged and cannot be moved aside: {}", failed.message()));
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path companion = file;
      companion += suffix;
      std::filesystem::path moved = target;
      moved += suffix;
      if (std::filesystem::exists(companion, failed)) std::filesystem::rename(companion, moved, failed);
    }
    return target;
  }

  // A database in a fresh temporary folder, removed when the server stops: in memory where the
  // system has a memory-backed folder (a full disk is often the temporary folder's disk too). With
  // copySaved, it starts as a copy of a saved database that can still be read, so the players'
  // accounts and balances are there; otherwise (or when that copy fails) it starts empty.
  std::unique_ptr<PlayerStore> SessionOnly(StorageNotice::Kind kind, const std::string& why, bool copySaved = false) {
    const std::filesystem::path saved = PlayerStore::FileFor(options.dataDir, options.title);
    std::error_code ignored;
    copySaved = copySaved && std::filesystem::is_regular_file(saved, ignored);
    std::string lastError = "no temporary folder";
    for (const std::filesystem::path& base :
         {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path(ignored)}) {
      if (base.empty() || !std::filesystem::is_directory(base, ignored)) continue;
      std::string dir = (base / "exitrow-session-XXXXXX").string();
      if (mkdtemp(dir.data()) == nullptr) continue;
      if (copySaved) {
        if (auto session = CopyOfSaved(saved, dir, why)) return session;
      }
      try {
        auto session = std::make_unique<PlayerStore>(dir, options.title);
        sessionDir = dir;
        const std::string detail =
            fmt::format("the database in {} cannot be used: {}; progress is kept for this session only",
                        options.dataDir.string(), why);
        eng::Log::Error("title server: {}", detail);
        notice = StorageNotice{kind, detail};
        return session;
      } catch (const StoreError& error) {
        lastError = error.what();
        std::filesystem::remove_all(dir, ignored);
      }
    }
    throw StoreUnwritable(fmt::format("{}; nor can a database for this session be made ({})", why, lastError));
  }

  // The saved database, copied into dir; empty when it cannot be copied or used (dir is then
  // left empty for a fresh one).
  std::unique_ptr<PlayerStore> CopyOfSaved(const std::filesystem::path& saved, const std::filesystem::path& dir,
                                           const std::string& why) {
    const std::filesystem::path copy = PlayerStore::FileFor(dir, options.title);
    const SavedStamp stamp{StampOf(saved), StampOf(WalOf(saved))};
    try {
      CopyDatabase(saved, copy);
      auto session = std::make_unique<PlayerStore>(dir, options.title);
      sessionDir = dir;
      savedStamp = stamp;
      const std::string detail = fmt::format(
          "the database in {} cannot be written: {}; the saved players are loaded, and progress is kept for "
          "this session only until the folder can be written again",
          options.dataDir.string(), why);
      eng::Log::Error("title server: {}", detail);
      notice = StorageNotice{StorageNotice::Kind::ReadOnly, detail};
      return session;
    } catch (const StoreError& error) {
      eng::Log::Warning("title server: cannot copy the saved database {}: {}", saved.string(), error.what());
      std::error_code ignored;
      for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
      return nullptr;
    }
  }

  // The session's progress over the saved file, once its folder can be written again: a copy
  // beside it, synced, then renamed over it, so the saved file is whole at every moment. Never
  // over a file another program changed since the session last read or wrote it, nor over one
  // whose log still holds commits (the renamed file would not match that log). Before the stop, a
  // folder that still refuses writes is passed over quietly and a failure is logged once.
  bool WriteBack(bool atStop) {
    std::lock_guard lock(writeBackMutex);
    if (!notice || notice->kind != StorageNotice::Kind::ReadOnly || writeBackRefused) return false;
    const std::filesystem::path saved = PlayerStore::FileFor(options.dataDir, options.title);
    const std::filesystem::path session = PlayerStore::FileFor(sessionDir, options.title);
    const SavedStamp progress{StampOf(session), StampOf(WalOf(session))};
    if (!atStop && progress == sessionStamp) return false;  // nothing new since the last write
    if (!atStop && ::access(options.dataDir.c_str(), W_OK) != 0) return false;
    const FileStamp wal = StampOf(WalOf(saved));
    const char* refusal = nullptr;
    if (StampOf(saved) != savedStamp.file || wal != savedStamp.wal) {
      refusal = "was changed by another program during the session";
    } else if (wal.exists && !FoldLog(saved)) {
      refusal = "has unfinished commits in its log";
    }
    if (refusal != nullptr) {
      writeBackRefused = true;
      eng::Log::Warning("title server: {} {}; this session's progress was not written over it", saved.string(),
                        refusal);
      return false;
    }
    std::filesystem::path temp = saved;
    temp += ".session-" + RandomHex(4);
    try {
      CopyDatabase(session, temp);
      std::filesystem::rename(temp, saved);
      SyncFolder(options.dataDir);
      savedStamp = {StampOf(saved), StampOf(WalOf(saved))};
      sessionStamp = progress;
      lastWriteBackError.clear();
      eng::Log::Info("title server: this session's progress was saved to {}", saved.string());
      return true;
    } catch (const std::exception& error) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      if (atStop) {
        eng::Log::Warning("title server: {} still cannot be written ({}); this session's progress since is lost",
                          saved.string(), error.what());
      } else if (lastWriteBackError != error.what()) {
        lastWriteBackError = error.what();
        eng::Log::Warning("title server: {} still cannot be written ({}); tried again later", saved.string(),
                          error.what());
      }
      return false;
    }
  }

  // Folds the commits a crash left in the saved file's log into the file, as SQLite's own next
  // open would. The session's copy was read through that log, so it holds them already; the
  // log must be gone before the copy replaces the file, or it would be replayed over it.
  static bool FoldLog(const std::filesystem::path& saved) {
    try {
      Connection(saved).Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception& error) {
      eng::Log::Warning("title server: cannot fold the log of {} into it: {}", saved.string(), error.what());
      return false;
    }
    return !StampOf(WalOf(saved)).exists;
  }

  HttpResponse Handle(const HttpRequest& req) {
    if (!options.webDir.empty() && req.method == "GET") return ServeStaticFile(options.webDir, req);
    const std::string call = CallOf(req);
    try {
      if (call.empty() || !ClientApi::IsCall(call)) throw ApiException(errors::InvalidApiEndpoint());
      if (!IsJsonContentType(req.Header("Content-Type"))) throw ApiException(errors::InvalidContentType());
      const json request = ParseBody(req.body, options.title.maxJsonDepth);
      if (!request.is_object()) throw ApiException(errors::InvalidParams("The request body must be a JSON object"));
      const Fault fault = options.faults ? options.faults(call) : Fault{};
      if (fault.delay.count() > 0) std::this_thread::sleep_for(fault.delay);
      if (fault.kind != Fault::Kind::None && !fault.applyFirst) return Inject(req, fault);
      json data = api->Call(call, req.Header("X-Authorization"), request);
      if (fault.kind != Fault::Kind::None) return Inject(req, fault);
      return Reply(std::move(data));
    } catch (const ApiException& error) {
      return ReplyError(req, error.Error());
    } catch (const StoreBusy& error) {
      eng::Log::Warning("title server: {} gave up waiting for the database: {}", call, error.what());
      return ReplyError(req, errors::ConcurrentEditError());
    } catch (const std::exception& error) {
      eng::Log::Error("title server: {} failed: {}", call, error.what());
      return ReplyError(req, errors::InternalServerError());
    }
  }

  // The call a request names: "POST /Client/{Call}", any query string aside; empty otherwise.
  static std::string CallOf(const HttpRequest& req) {
    // "/Client/Foo_1?x=2" gives "Foo_1"; "/Client/A/B" gives nothing, as '/' is not a word
    // character. The views point into req.target, so the result is copied out.
    static constexpr std::string_view kPrefix = "/Client/";
    if (req.method != "POST") return {};
    const std::string_view target(req.target);
    const std::string_view path = target.substr(0, target.find('?'));
    if (path.rfind(kPrefix, 0) != 0) return {};
    const std::string_view call = path.substr(kPrefix.size());
    const bool word = !call.empty() && std::all_of(call.begin(), call.end(),
                                                   [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    return word ? std::string(call) : std::string();
  }

  // What the front refuses before a call could be read still gets the backend's error envelope.
  HttpResponse Refuse(int status, const HttpRequest& head) {
    ApiError error;
    switch (status) {
      case 413:
        error = errors::BodyTooLarge(options.title.maxBodyBytes);
        break;
      case 500:
        eng::Log::Error("title server: unexpected failure answering {}", head.target);
        error = errors::InternalServerError();
        break;
      default:
        error = errors::InvalidParams(RefusalText(status));
        error.httpStatus = status;
        break;
    }
    return ReplyError(head, error);
  }

  static std::string RefusalText(int status) {
    switch (status) {
      case 408:
        return "The request did not arrive in time";
      case 411:
        return "A request with a body needs a Content-Length";
      case 414:
        return "The request's URL is too long";
      case 431:
        return "The request's headers are too many or too large";
      case 501:
        return "The request's transfer coding is not supported";
      default:
        return "Malformed HTTP request";
    }
  }

  HttpResponse Inject(const HttpRequest& req, const Fault& fault) {
    switch (fault.kind) {
      case Fault::Kind::InternalServerError:
        return ReplyError(req, errors::InternalServerError());
      case Fault::Kind::ServiceUnavailable:
        return ReplyError(req, errors::ServiceUnavailable());
      // Builds a full reply like InternalServerError's and marks it with `cut`.
      case Fault::Kind::DropReply: {
        HttpResponse cut = ReplyError(req, errors::InternalServerError());
        cut.cut = true;
        return cut;
      }
      case Fault::Kind::None:
        break;
    }
    // Handle calls this only for a kind other than None, so this line merely completes the
    // function.
    return {};
  }

  HttpResponse Reply(json data) { return Send(200, json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}}); }

  HttpResponse ReplyError(const HttpRequest& req, const ApiError& error) {
    json envelope = {{"code", error.httpStatus},
                     {"status", StatusName(error.httpStatus)},
                     {"error", error.error},
                     {"errorCode", error.errorCode},
                     {"errorMessage", error.message}};
    if (!error.details.empty()) envelope["errorDetails"] = error.details;
    if (error.retryAfterSeconds > 0) envelope["retryAfterSeconds"] = error.retryAfterSeconds;
    // The backend's SDKs ask for every error as HTTP 200; the real status is then only in "code".
    const bool asSuccess = Lower(req.Header("X-ReportErrorAsSuccess")) == "true";
    HttpResponse res = Send(asSuccess ? 200 : error.httpStatus, envelope);
    if (error.retryAfterSeconds > 0) res.headers.emplace_back("Retry-After", std::to_string(error.retryAfterSeconds));
    return res;
  }

  HttpResponse Send(int status, const json& envelope) {
    HttpResponse res;
    res.status = status;
    res.headers.emplace_back("X-RequestId", fmt::format("{}-{}", requestPrefix, ++requests));
    res.body = envelope.dump(-1, ' ', false, json::error_handler_t::replace);
    return res;
  }

  ServerOptions options;
  std::unique_ptr<PlayerStore> store;
  std::unique_ptr<ClientApi> api;
  std::string requestPrefix;
  std::atomic<uint64_t> requests{0};
  std::optional<StorageNotice> notice;
  std::filesystem::path sessionDir;
  struct SavedStamp {
    FileStamp file, wal;
    bool operator==(const SavedStamp&) const = default;
  } savedStamp;             // the saved file as the session last read or wrote it
  SavedStamp sessionStamp;  // the session's file at its last write-back
  std::mutex writeBackMutex;
  bool writeBackRefused = false;
  std::string lastWriteBackError;
  std::unique_ptr<HttpFront> front;  // last: stopped and destroyed before what its handlers use
  // Negative until Bind succeeds; Start relies on this to tell whether it must bind first.
  int port = -1;
};

TitleServer::TitleServer(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Stop ends the serving; the last write-back and the removal of the session folder follow when
// impl_ is destroyed.
TitleServer::~TitleServer() { Stop(); }

int TitleServer::Bind() {
  Impl& impl = *impl_;
  const std::string& address = impl.options.listenAddress;
  if (impl.options.port < 0 || impl.options.port > 65535) throw ServerError("the port must be 0 to 65535");
  try {
    impl.port = impl.front->Bind(address, impl.options.port);
  } catch (const std::runtime_error& error) {
    throw ServerError(error.what());
  }
  if (!IsLoopback(address)) eng::Log::Warning("title server: listening on {}, not on loopback", address);
  return impl.port;
}

void TitleServer::Start() {
  Impl& impl = *impl_;
  if (impl.port < 0) Bind();
  impl.front->Start();
  eng::Log::Info("title server: up to {} connections at once, on {} threads", impl.front->Capacity(),
                 std::max<size_t>(1, impl.options.workerThreads));
}

// Stops the front only. The store stays open, so Answer and SaveSession can still be called.
void TitleServer::Stop() { impl_->front->Stop(); }

int TitleServer::Port() const { return impl_->port; }

std::string TitleServer::BaseUrl() const {
  const std::string& address = impl_->options.listenAddress;
  if (address.find(':') != std::string::npos) return fmt::format("http://[{}]:{}", address, impl_->port);
  return fmt::format("http://{}:{}", address, impl_->port);
}

const std::string& TitleServer::TitleId() const { return impl_->options.title.titleId; }

const std::optional<StorageNotice>& TitleServer::Notice() const { return impl_->notice; }

bool TitleServer::SaveSession() { return impl_->WriteBack(/*atStop=*/false); }

// Takes the same path as a network request but skips the front, so limits enforced there, such as
// the body size, do not apply.
HttpResponse TitleServer::Answer(const HttpRequest& request) { return impl_->Handle(request); }

}  // namespace exitrow::server
