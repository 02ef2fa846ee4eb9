// The title server's first HTTP front, kept for the server benchmark to run beside today's: cpp-httplib
// with a pool of threads, each holding a connection from its first byte to its last, configured
// as it was, in front of the same request handling (TitleServer::Answer).
#pragma once

#include <memory>

#include "server/title_server.h"

namespace exitrow::server::reference {

class PreviousFront {
 public:
  // Listens on 127.0.0.1 and a free port, serving `server`'s answers on `threads` threads.
  PreviousFront(TitleServer& server, size_t threads);
  ~PreviousFront();
  PreviousFront(const PreviousFront&) = delete;
  PreviousFront& operator=(const PreviousFront&) = delete;

  int Port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace exitrow::server::reference
