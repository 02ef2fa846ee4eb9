/*
 * Turns the embedded options into server options, then builds, binds and starts a TitleServer and
 * keeps its address and title id for the getters.
 */
#include "server/embedded_server.h"

namespace exitrow::server {

EmbeddedServer::EmbeddedServer(EmbeddedOptions options) {
  ServerOptions server;
  server.listen_address = "127.0.0.1";
  // Port 0 lets the system pick a free port; Bind below returns the one chosen.
  server.port = 0;
  server.data_dir = std::move(options.data_dir);
  server.clock = std::move(options.clock);
  server.faults = std::move(options.faults);
  server.recover_storage = true;
  if (options.title) {
    server.title = std::move(*options.title);
  } else {
    try {
      server.title = LoadTitleConfig(options.title_file.empty() ? DefaultTitleFile() : options.title_file);
    } catch (const TitleConfigError& error) {
      throw ServerError(error.what());
    }
  }
  if (server.data_dir.empty()) throw ServerError("the embedded title server needs a data folder");
  server_ = std::make_unique<TitleServer>(std::move(server));
  port_ = server_->Bind();
  server_->Start();
  base_url_ = server_->BaseUrl();
  title_id_ = server_->TitleId();
}

EmbeddedServer::~EmbeddedServer() { Stop(); }

void EmbeddedServer::Stop() {
  // The stopped server is kept, not reset, because Notice and SaveSession dereference server_
  // without a check.
  if (server_) server_->Stop();
}

}  // namespace exitrow::server
