#pragma once

#include <filesystem>

#include "server/http_front.h"

namespace exitrow::server {

// A GET for a file under `root` (the browser build's page and its files): the file with its
// content type, "/" as index.html. Only regular files inside the root are served: a target whose
// decoded path has a "." or ".." segment, a hidden name, a NUL or a backslash, or that leads out of
// the root through a link, is refused as not found, as is anything missing.
HttpResponse ServeStaticFile(const std::filesystem::path& root, const HttpRequest& request);

// The Content-Type for a file name's extension; application/octet-stream for one not known.
const char* ContentTypeOf(const std::filesystem::path& file);

}  // namespace exitrow::server
