#pragma once

#include "server/timestamp.h"
#include "server/title_config.h"
#include "server/title_server.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace exitrow::server {

struct EmbeddedOptions {
  // Where the players' database lives; created if missing. Required.
  std::filesystem::path dataDir;
  // The title to serve; when unset, it is read from titleFile (empty: the shipped configuration).
  std::optional<TitleConfig> title;
  std::filesystem::path titleFile;
  // Empty: the system clock. Tests pass their own to make sessions expire.
  Clock clock;
  // Failures to act out per call (tests of the client's error handling); empty: none.
  FaultHook faults;
};

// The title server running inside this process on 127.0.0.1 and a free port, for the desktop game
// when it has no backend address and for tests. Construction starts it (or throws ServerError);
// destruction stops it and joins its threads.
class EmbeddedServer {
 public:
  explicit EmbeddedServer(EmbeddedOptions options);
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // "http://127.0.0.1:PORT": the backend client's base address, in place of
  // https://{TitleId}.playfabapi.com.
  const std::string& BaseUrl() const { return baseUrl_; }
  const std::string& TitleId() const { return titleId_; }
  int Port() const { return port_; }
  // Set when the data folder's database was damaged (and set aside) or cannot be written (and
  // progress lasts for this session only); the game tells the player.
  const std::optional<StorageNotice>& Notice() const { return server_->Notice(); }

  // See TitleServer::SaveSession: the game calls it when it goes to the background, where it may
  // be ended without a stop.
  bool SaveSession() { return server_->SaveSession(); }

  // Stops serving and joins the server's threads; further requests are refused. Idempotent.
  void Stop();

 private:
  std::unique_ptr<TitleServer> server_;
  std::string baseUrl_;
  std::string titleId_;
  int port_ = 0;
};

}  // namespace exitrow::server
