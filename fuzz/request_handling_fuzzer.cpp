// The title server's request handling (call name, headers, body) as its HTTP front hands requests
// over, against a real database. An input is text: the call on the first line, header lines up to
// a blank line, then the body. "@ticket" in a header or the body stands for a live session ticket,
// so the calls behind the login are reached too.
//
// Every answer, whatever the request, must be the backend's envelope: a JSON object with a "code".
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "base/json_text.h"
#include "base/log.h"
#include "fuzz_support.h"
#include "server/title_server.h"

namespace {

using namespace exitrow::server;

// Replaces every "@ticket" with the live ticket.
std::string WithTicket(std::string text, const std::string& ticket) {
  for (size_t at = text.find("@ticket"); at != std::string::npos; at = text.find("@ticket", at + ticket.size())) {
    text.replace(at, 7, ticket);
  }
  return text;
}

class Harness {
 public:
  Harness() {
    // Commits are synced: on a memory-backed folder when there is one, so a run is not disk-bound.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string dir = (base / "exitrow-fuzz-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    dir_ = dir;
    ServerOptions options;
    options.dataDir = dir_;
    options.title = LoadTitleConfig(EXITROW_TITLE_FILE);
    server_ = std::make_unique<TitleServer>(std::move(options));
    HttpRequest login;
    login.method = "POST";
    login.target = "/Client/LoginWithAndroidDeviceID";
    login.headers = {{"Content-Type", "application/json"}};
    login.body = R"({"TitleId":")" + server_->TitleId() + R"(","AndroidDeviceId":"fuzz","CreateAccount":true})";
    const nlohmann::json answer = eng::ParseJsonText(server_->Answer(login).body);
    ticket_ = answer.at("data").at("SessionTicket").get<std::string>();
  }
  ~Harness() {
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void Run(std::string_view input) {
    HttpRequest request;
    request.method = "POST";
    const size_t line_end = input.find('\n');
    request.target = "/Client/" + std::string(input.substr(0, line_end));
    std::string_view rest = line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);
    while (!rest.empty() && rest.front() != '\n') {
      const size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      const size_t colon = line.find(':');
      if (colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        request.headers.emplace_back(std::string(line.substr(0, colon)), WithTicket(std::string(value), ticket_));
      }
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (!rest.empty()) rest.remove_prefix(1);
    request.body = WithTicket(std::string(rest), ticket_);

    const HttpResponse response = server_->Answer(request);
    FUZZ_CHECK(response.status >= 200 && response.status < 600);
    FUZZ_CHECK(eng::IsJsonText(response.body));
    const nlohmann::json envelope = eng::ParseJsonText(response.body);
    FUZZ_CHECK(envelope.is_object());
    const auto code = envelope.find("code");
    FUZZ_CHECK(code != envelope.end() && code->is_number_integer());
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<TitleServer> server_;
  std::string ticket_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SilenceLogs();
  static Harness harness;
  harness.Run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
