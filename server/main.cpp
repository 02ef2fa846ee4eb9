// exitrow-server: the local title server as a program. Prints where it listens, then serves until
// SIGTERM or SIGINT.
#include "base/log.h"
#include "server/title_server.h"

#include <signal.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"Exit Row title server: answers the backend's Client API on loopback, from SQLite."};
  exitrow::server::ServerOptions options;
  std::string titleFile;
  app.add_option("--listen", options.listenAddress, "address to listen on")->capture_default_str();
  app.add_option("--port", options.port, "port to listen on; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--data", options.dataDir, "folder holding the players' database (created if missing)")->required();
  app.add_option("--title", titleFile, "title configuration file")
      ->default_str(exitrow::server::DefaultTitleFile().string());
  app.add_option("--threads", options.workerThreads,
                 "threads running calls against the database (connections hold none while they wait)")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  app.add_option("--web", options.webDir, "serve the browser build's page from this folder (GET outside /Client/)")
      ->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  // Signals are taken by sigwait below, so every thread the server starts must have them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A client that hangs up while its answer is written must not end the server.
  signal(SIGPIPE, SIG_IGN);
  exitrow::server::RaiseDescriptorLimit();

  try {
    options.title = exitrow::server::LoadTitleConfig(titleFile.empty() ? exitrow::server::DefaultTitleFile()
                                                                       : std::filesystem::path(titleFile));
    exitrow::server::TitleServer server(std::move(options));
    server.Bind();
    std::cout << "listening on " << server.BaseUrl() << " title " << server.TitleId() << std::endl;
    server.Start();
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    eng::Log::Info("title server: stopping on signal {}", signalNumber);
    server.Stop();
  } catch (const std::exception& error) {
    eng::Log::Error("exitrow-server: {}", error.what());
    return 1;
  }
  return 0;
}
