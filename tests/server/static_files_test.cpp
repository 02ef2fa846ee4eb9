/*
 * Checks which files a web folder hands out, with which type, and which targets get a 404. The
 * first three tests pass hand-built requests straight to ServeStaticFile; the last one starts a
 * TitleServer on the same kind of folder and asks over HTTP. SetUp writes a new folder for every
 * test, with a secret file next to it whose text would give itself away in a response body.
 */
#include "server/static_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "server/title_config.h"
#include "server/title_server.h"
#include "server_fixture.h"

namespace {

using exitrow::server::HttpRequest;
using exitrow::server::ServeStaticFile;

// A page folder beside a secret it must never hand out, and a link inside it that leads out.
class StaticFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    base = std::filesystem::path(std::getenv("HOME")) / ("static-" + std::to_string(++counter));
    site = base / "site";
    std::filesystem::create_directories(site / "sub");
    Write(site / "index.html", "<html>page</html>");
    // The length is needed because the text begins with a zero byte, at which a plain literal
    // would end and leave the file empty.
    Write(site / "index.wasm", std::string("\0asm", 4));
    Write(site / "index.data", "data");
    Write(site / "index.js", "js");
    Write(site / "sub" / "a b.txt", "spaced");
    Write(site / ".hidden", "hidden");
    Write(base / "secret.txt", "secret");
    std::filesystem::create_symlink(base / "secret.txt", site / "link.txt");
  }
  static void Write(const std::filesystem::path& file, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be served right after.
    std::ofstream(file, std::ios::binary) << text;
  }
  // Hands over the target exactly as written, with no client in between that might tidy up the
  // path first.
  exitrow::server::HttpResponse Get(const std::string& target) const {
    HttpRequest request;
    request.method = "GET";
    request.target = target;
    return ServeStaticFile(site, request);
  }

  std::filesystem::path base;
  std::filesystem::path site;
};

TEST_F(StaticFilesTest, ServesThePageAndItsFilesWithTheirTypes) {
  struct Case {
    const char* target;
    const char* type;
    // A std::string and not a plain pointer, since the expected wasm body contains a zero byte.
    std::string body;
  };
  // Besides the types, these cover the folder root giving index.html, a query being ignored and
  // %20 being decoded to a space.
  for (const Case& c : {Case{"/", "text/html; charset=utf-8", "<html>page</html>"},
                        Case{"/index.html?v=2", "text/html; charset=utf-8", "<html>page</html>"},
                        Case{"/index.wasm", "application/wasm", std::string("\0asm", 4)},
                        Case{"/index.data", "application/octet-stream", "data"},
                        Case{"/index.js", "text/javascript; charset=utf-8", "js"},
                        Case{"/sub/a%20b.txt", "text/plain; charset=utf-8", "spaced"}}) {
    const auto response = Get(c.target);
    EXPECT_EQ(response.status, 200) << c.target;
    EXPECT_EQ(response.contentType, c.type) << c.target;
    EXPECT_EQ(response.body, c.body) << c.target;
  }
}

TEST_F(StaticFilesTest, ABrowserThatTakesGzipGetsTheCompressedCopy) {
  // Not real gzip data: the copy must be sent byte for byte, without being packed or unpacked on
  // the way.
  Write(site / "index.wasm.gz", "packed");
  HttpRequest request;
  request.method = "GET";
  request.target = "/index.wasm";
  request.headers = {{"Accept-Encoding", "br, gzip, deflate"}};
  const auto packed = ServeStaticFile(site, request);
  EXPECT_EQ(packed.body, "packed");
  EXPECT_EQ(packed.contentType, "application/wasm") << "the type is the file's, not the archive's";
  EXPECT_NE(std::find(packed.headers.begin(), packed.headers.end(),
                      std::pair<std::string, std::string>("Content-Encoding", "gzip")),
            packed.headers.end());
  request.headers.clear();
  EXPECT_EQ(ServeStaticFile(site, request).body, std::string("\0asm", 4)) << "no gzip asked, none sent";
  // A compressed copy that is a link out of the folder is not taken.
  std::filesystem::create_symlink(base / "secret.txt", site / "index.js.gz");
  // The request still succeeds, falling back to the plain file beside the link.
  request.target = "/index.js";
  request.headers = {{"Accept-Encoding", "gzip"}};
  EXPECT_EQ(ServeStaticFile(site, request).body, "js");
}

TEST_F(StaticFilesTest, NothingOutsideTheFolderOrHiddenInItIsServed) {
  // Some of these would end up inside the folder, such as /sub/%2e%2e/index.html and
  // /./index.html, and are refused all the same: dot segments are not resolved, plain or encoded.
  // A folder, a target without its leading slash and an empty one get a 404 too.
  for (const char* target :
       {"/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt",
        "/sub/%2e%2e/index.html", "/./index.html", "/.hidden", "/link.txt", "/index.html%00.png",
        "/sub\\..\\..\\secret.txt", "//etc/passwd", "/%zz", "/sub", "/missing.js", "secret.txt", ""}) {
    const auto response = Get(target);
    EXPECT_EQ(response.status, 404) << target;
    // Several targets contain this word themselves, so the check also shows that the error body
    // does not repeat them.
    EXPECT_EQ(response.body.find("secret"), std::string::npos) << target;
  }
}

TEST_F(StaticFilesTest, TheTitleServerServesThePageBesideItsCalls) {
  exitrow::server::ServerOptions options;
  // Beside the web folder and not in it, so the server's own data is not among the files it can
  // serve.
  options.dataDir = base / "data";
  options.title = exitrow::server::LoadTitleConfig(exitrow::server::DefaultTitleFile());
  options.webDir = site;
  exitrow::server::TitleServer server(options);
  // The address is read only after the port is bound.
  server.Bind();
  server.Start();
  httplib::Client client = exitrow::server::testing::NewClient(server.BaseUrl());
  const auto page = client.Get("/");
  // The result is empty if the request failed, so the lines below must not be reached then.
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<html>page</html>");
  EXPECT_EQ(client.Get("/../secret.txt")->status, 404);
  // The backend's calls are answered as before.
  const auto login = client.Post(
      "/Client/LoginWithAndroidDeviceID",
      R"({"TitleId":")" + server.TitleId() + R"(","AndroidDeviceId":"web","CreateAccount":true})", "application/json");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->status, 200);
  EXPECT_NE(login->body.find("SessionTicket"), std::string::npos);
  server.Stop();
}

}  // namespace
