#include "server/static_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace exitrow::server {

namespace {

HttpResponse Plain(int status, std::string text) {
  HttpResponse response;
  response.status = status;
  response.contentType = "text/plain; charset=utf-8";
  response.body = std::move(text);
  return response;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The target's path with %XX decoded; nullopt when an escape is broken.
std::optional<std::string> DecodedPath(std::string_view target) {
  target = target.substr(0, target.find_first_of("?#"));
  std::string path;
  for (size_t i = 0; i < target.size(); ++i) {
    if (target[i] != '%') {
      path.push_back(target[i]);
      continue;
    }
    if (i + 2 >= target.size() || HexDigit(target[i + 1]) < 0 || HexDigit(target[i + 2]) < 0) return std::nullopt;
    path.push_back(static_cast<char>(HexDigit(target[i + 1]) * 16 + HexDigit(target[i + 2])));
    i += 2;
  }
  return path;
}

// The path's segments as a relative path; nullopt for anything that could name a file outside the
// root or a hidden one.
std::optional<std::filesystem::path> SafeRelative(const std::string& path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::filesystem::path relative;
  size_t start = 1;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = std::string_view(path).substr(start, end - start);
    if (segment.empty()) {
      if (end != path.size()) return std::nullopt;  // "//": no file has an empty name
    } else {
      if (segment.front() == '.') return std::nullopt;  // ".", "..", hidden files
      if (segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return std::nullopt;
      relative /= std::string(segment);
    }
    start = end + 1;
  }
  if (relative.empty() || path.back() == '/') relative /= "index.html";
  return relative;
}

}  // namespace

const char* ContentTypeOf(const std::filesystem::path& file) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 11> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".webmanifest", "application/manifest+json"},
  }};
  const std::string extension = file.extension().string();
  for (const auto& [known, type] : kTypes) {
    if (extension == known) return type;
  }
  return "application/octet-stream";
}

HttpResponse ServeStaticFile(const std::filesystem::path& root, const HttpRequest& request) {
  const std::optional<std::string> path = DecodedPath(request.target);
  const std::optional<std::filesystem::path> relative = path ? SafeRelative(*path) : std::nullopt;
  if (!relative) return Plain(404, "not found\n");
  std::error_code error;
  const std::filesystem::path base = std::filesystem::canonical(root, error);
  if (error) return Plain(404, "not found\n");
  // Links inside the root may point anywhere: the file that is opened must still be under it.
  const std::filesystem::path file = std::filesystem::canonical(base / *relative, error);
  if (error || !std::filesystem::is_regular_file(file, error)) return Plain(404, "not found\n");
  const auto [rootEnd, fileAt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  if (rootEnd != base.end()) return Plain(404, "not found\n");
  // A copy compressed beforehand ("<file>.gz" beside it, as scripts/web writes them) goes to a
  // browser that takes gzip: a third of the bytes for the program and its data.
  std::filesystem::path sent = file;
  bool compressed = false;
  if (request.Header("Accept-Encoding").find("gzip") != std::string::npos) {
    std::filesystem::path packed = file;
    packed += ".gz";
    const std::filesystem::path real = std::filesystem::canonical(packed, error);
    if (!error && std::filesystem::is_regular_file(real, error) && real.parent_path() == file.parent_path()) {
      sent = real;
      compressed = true;
    }
  }
  std::ifstream in(sent, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return Plain(500, "cannot read the file\n");
  HttpResponse response;
  response.contentType = ContentTypeOf(file);
  response.body = std::move(body);
  if (compressed) response.headers.emplace_back("Content-Encoding", "gzip");
  response.headers.emplace_back("Vary", "Accept-Encoding");
  // The page and its files change with every build: the browser asks again each time.
  response.headers.emplace_back("Cache-Control", "no-cache");
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return response;
}

}  // namespace exitrow::server
