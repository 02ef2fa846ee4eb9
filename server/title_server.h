#pragma once

#include "server/http_front.h"
#include "server/timestamp.h"
#include "server/title_config.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace exitrow::server {

class ServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure to act out for one call, so a client's handling of lost answers can be tested.
struct Fault {
  enum class Kind {
    None,
    InternalServerError,  // 500 InternalServerError (1110)
    ServiceUnavailable,   // 503 ServiceUnavailable (1123)
    DropReply,            // the connection is closed before a full answer is written
  };
  Kind kind = Kind::None;
  // Make the change first and then fail: the case where retrying would apply it twice.
  bool applyFirst = false;
  std::chrono::milliseconds delay{0};  // held before answering
};
// Asked once per well-formed request, with the call's name; runs on the server's threads.
using FaultHook = std::function<Fault(const std::string& call)>;

struct ServerOptions {
  std::string listenAddress = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  std::filesystem::path dataDir;
  TitleConfig title;
  Clock clock;  // empty: the system clock
  // Threads that serve the connections and run their calls against the database; a connection
  // holds one only while its call runs, and the writes among concurrent calls are group-committed.
  size_t workerThreads = 16;
  // Per-connection limits of the HTTP front; the body limit comes from the title, and the
  // descriptors kept from the connections are the database's.
  FrontLimits limits;
  FaultHook faults;  // tests only; empty in the program
  // Non-empty: GET requests outside /Client/ are answered with the files of this folder (the
  // browser build's page), so the page and its backend share one origin.
  std::filesystem::path webDir;
  // For the game's own server: a damaged database is set aside and a fresh one started, and one
  // that cannot be written (read-only or full folder, locked file) gives way to a database for
  // this session only. Off, the server refuses to start instead.
  bool recoverStorage = false;
};

// Why the server is not keeping players in its data folder's database as usual.
struct StorageNotice {
  enum class Kind {
    SetAside,     // the database was damaged: kept under another name, a fresh one started
    SessionOnly,  // the folder or file cannot be written: progress lasts until the server stops
    ReadOnly,     // likewise, but the saved players were copied in; the session is written back
                  // once the folder can be written (SaveSession, the stop) if no one changed the file
    Locked,       // another program holds the database: likewise, and the saved players are not read
    Unusable,     // the database cannot be used as it is (a newer server's, say): likewise, left as it was
  };
  Kind kind;
  std::string detail;  // for the log: what failed, and where the damaged file went
};

// The title server: POST /Client/{Call} over HTTP, answered by ClientApi from the PlayerStore in
// the data folder. Every answer carries the backend's envelope, errors included, whatever the
// request looked like.
class TitleServer {
 public:
  // Opens (or creates) the data folder's database. Throws ServerError.
  explicit TitleServer(ServerOptions options);
  ~TitleServer();
  TitleServer(const TitleServer&) = delete;
  TitleServer& operator=(const TitleServer&) = delete;

  // Binds the listening socket and returns its port. Throws ServerError.
  int Bind();
  // Serves on a thread of its own until Stop(); Bind() first.
  void Start();
  // Stops accepting, lets requests in progress finish, and joins every thread. Idempotent.
  void Stop();

  int Port() const;
  // "http://ADDR:PORT", without a trailing slash.
  std::string BaseUrl() const;
  const std::string& TitleId() const;
  // Set when recoverStorage had to act at start.
  const std::optional<StorageNotice>& Notice() const;

  // With a ReadOnly notice: writes the session's progress over the saved file if its folder can be
  // written again and anything changed; true when it did. Also done at the stop.
  bool SaveSession();

  // Answers one request as the HTTP front hands it over, on the calling thread; the fuzzer drives
  // the server's request handling through it, without sockets.
  HttpResponse Answer(const HttpRequest& request);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace exitrow::server
