#include "server/embedded_server.h"

namespace exitrow::server {

EmbeddedServer::EmbeddedServer(EmbeddedOptions options) {
  ServerOptions server;
  server.listenAddress = "127.0.0.1";
  server.port = 0;
  server.dataDir = std::move(options.dataDir);
  server.clock = std::move(options.clock);
  server.faults = std::move(options.faults);
  server.recoverStorage = true;
  if (options.title) {
    server.title = std::move(*options.title);
  } else {
    try {
      server.title = LoadTitleConfig(options.titleFile.empty() ? DefaultTitleFile() : options.titleFile);
    } catch (const TitleConfigError& error) {
      throw ServerError(error.what());
    }
  }
  if (server.dataDir.empty()) throw ServerError("the embedded title server needs a data folder");
  server_ = std::make_unique<TitleServer>(std::move(server));
  port_ = server_->Bind();
  server_->Start();
  baseUrl_ = server_->BaseUrl();
  titleId_ = server_->TitleId();
}

EmbeddedServer::~EmbeddedServer() { Stop(); }

void EmbeddedServer::Stop() {
  // The stopped server is kept, not reset, because Notice and SaveSession dereference server_
  // without a check.
  if (server_) server_->Stop();
}

}  // namespace exitrow::server
