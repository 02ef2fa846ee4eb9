// The HTTP front as a hostile client meets it: slow and idle connections, oversized or malformed
// heads, lengths that lie, pipelined requests.
#include "server/http_front.h"
#include "server/title_server.h"
#include "server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

namespace exitrow::server::testing {
namespace {

// A plain socket on loopback: sends exactly the bytes given and reads what comes back.
class RawConnection {
 public:
  // A failed connect does not throw; the result is kept for Connected. On loopback, connect can
  // succeed while the connection still waits in the listen queue, so it does not prove that the
  // server has accepted it.
  explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address go into the structure in network byte order.
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { ::close(fd_); }
  // The destructor closes the descriptor, so a copy would close it a second time, perhaps after
  // the number had been reused.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return connected_; }
  // False means the connection failed, possibly after part of the bytes had gone out.
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL turns a write to a connection the peer has closed into an error return;
      // otherwise SIGPIPE would end the whole test process. The call may take only part of the
      // bytes, so the loop drops what was sent and goes on.
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }
  // Reads until the peer closes, `until` holds in what was read, or `wait` passes.
  std::string Read(const std::function<bool(const std::string&)>& until = nullptr,
                   std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    // One deadline covers the whole read, so a peer that trickles bytes cannot extend it. The
    // steady clock is unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The condition is tested before any waiting, on everything received so far. If earlier reads
    // already satisfy it, the call returns at once.
    while (!(until && until(received_))) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd fd{fd_, POLLIN, 0};
      // Zero is a timeout and a negative value an error. Both end the read without marking the
      // connection closed.
      if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[4096];
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      // Zero means the peer closed in good order, a negative result that the connection failed,
      // for example by a reset. Both count as closed.
      if (got <= 0) {
        closed_ = true;
        break;
      }
      received_.append(buffer, static_cast<size_t>(got));
    }
    return received_;
  }
  // Only Read notices a close, so a test has to read before it asks.
  bool Closed() const { return closed_; }

 private:
  int fd_;
  bool connected_ = false;
  bool closed_ = false;
  // Grows over the life of the connection and is never cleared. Read therefore returns all answers
  // since the start, and callers count answers in total, not since their last call.
  std::string received_;
};

// The status codes of every answer in a stream, in order.
std::vector<int> Statuses(const std::string& stream) {
  std::vector<int> statuses;
  // The regex is static because building one is costly. It finds status lines anywhere in the
  // text, since a pipelined answer starts right behind the previous body.
  static const std::regex status_line("HTTP/1\\.1 (\\d{3}) ");
  for (auto it = std::sregex_iterator(stream.begin(), stream.end(), status_line); it != std::sregex_iterator(); ++it) {
    statuses.push_back(std::stoi((*it)[1]));
  }
  return statuses;
}

// Counts matches that do not overlap. `part` must not be empty: the search would then stay at the
// same position and never end.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Builds a complete request whose length is the body's size in bytes. There is no Connection
// header, so under HTTP/1.1 the connection stays open and further requests can follow.
std::string Post(const std::string& call, const std::string& body, const std::string& ticket = "") {
  std::string head = "POST /Client/" + call + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  if (!ticket.empty()) head += "X-Authorization: " + ticket + "\r\n";
  return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The parser works on plain bytes here, with no socket or server. The limits are small so that
// short inputs can cross them.
TEST(HttpStream, HeadsAndLengthsAreCheckedBeforeTheBodyIsRead) {
  FrontLimits limits;
  limits.maxHeadBytes = 2048;
  limits.maxHeaderCount = 10;
  limits.maxTargetBytes = 100;
  // The chunk size 7d0 in the table is hexadecimal for 2000, twice this limit, while the declared
  // gigabyte is refused with no body byte present.
  limits.maxBodyBytes = 1000;
  const std::string start = "POST /Client/GetTitleData HTTP/1.1\r\nHost: h\r\n";
  std::string many_headers = start;
  // Eleven of these with Host and Content-Length make 13 header lines, over the limit of 10.
  for (int i = 0; i < 11; ++i) many_headers += "X-" + std::to_string(i) + ": v\r\n";
  const struct {
    const char* what;
    std::string bytes;
    // The status the stream is refused with, or 0 if it is accepted. A coding list that ends in
    // chunked can still be framed, so an unsupported coding before it is 501; with chunked not
    // last the end of the body is unknown, which is 400.
    int refusal;
  } cases[] = {
      {"a plain request", start + "Content-Length: 2\r\n\r\n{}", 0},
      {"a chunked body", start + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 0},
      {"the same length twice", start + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", 0},
      {"two different lengths", start + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}x", 400},
      {"a negative length", start + "Content-Length: -1\r\n\r\n", 400},
      {"a length that is no number", start + "Content-Length: 2x\r\n\r\n{}", 400},
      {"a length and chunks", start + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
      {"a declared gigabyte, no body", start + "Content-Length: 1073741824\r\n\r\n", 413},
      {"a chunked body past the limit", start + "Transfer-Encoding: chunked\r\n\r\n7d0\r\n" + std::string(2000, ' '),
       413},
      {"a POST without a length", start + "\r\n{}", 411},
      {"too many header lines", many_headers + "Content-Length: 0\r\n\r\n", 431},
      {"one header too large", start + "X-Big: " + std::string(3000, 'b') + "\r\n\r\n", 431},
      {"a head that never ends", start + std::string(5000, 'h'), 431},
      {"a long URL", "POST /Client/" + std::string(200, 'a') + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 414},
      {"a URL past the head limit", "POST /" + std::string(5000, 'a'), 414},
      {"not HTTP", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 400},
      {"a blank line first", "\r\n" + start + "Content-Length: 2\r\n\r\n{}", 0},
      {"a bare line feed first", "\n" + start + "Content-Length: 2\r\n\r\n{}", 0},
      {"two blank lines first", "\r\n\r\n" + start + "Content-Length: 2\r\n\r\n{}", 400},
      {"a compressed chunked body", start + "Transfer-Encoding: gzip, chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 501},
      {"codings over two fields",
       start + "Transfer-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 501},
      {"chunked in capitals", start + "Transfer-Encoding: CHUNKED\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 0},
      {"chunks not last", start + "Transfer-Encoding: chunked, gzip\r\n\r\n", 400},
  };
  for (const auto& c : cases) {
    const ParsedStream parsed = ParseHttpStream(c.bytes, limits);
    EXPECT_EQ(parsed.refusal, c.refusal) << c.what;
    // A refused stream hands over no request at all, not even a partial one.
    EXPECT_EQ(parsed.requests.size(), c.refusal == 0 ? 1u : 0u) << c.what;
  }
}

TEST(HttpStream, PipelinedRequestsComeOutWholeAndInOrder) {
  // A client may end a body with a line break of its own.
  const std::string stream = Post("A", "{\"n\":1}") + "\r\n" + Post("B", "{\"n\":2}") + Post("C", "{\"n\":3}");
  const ParsedStream parsed = ParseHttpStream(stream, FrontLimits{});
  ASSERT_EQ(parsed.requests.size(), 3u);
  EXPECT_EQ(parsed.refusal, 0);
  for (size_t i = 0; i < 3; ++i) {
    // Targets A, B and C show the order, and the bodies show that each request ended at its own
    // length, including the first with its extra line break.
    EXPECT_EQ(parsed.requests[i].target, std::string("/Client/") + static_cast<char>('A' + i));
    EXPECT_EQ(parsed.requests[i].body, "{\"n\":" + std::to_string(i + 1) + "}");
    // The lookup ignores case: the header was sent as Content-Type.
    EXPECT_EQ(parsed.requests[i].Header("content-type"), "application/json");
  }
}

// A title server whose front has short deadlines and a small connection cap.
class FrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shared by all tests in the process, so each server gets a data directory of its own,
    // front-1, front-2 and so on, and no balance carries over. HOME has to be set.
    static std::atomic<int> counter{0};
    ServerOptions options;
    options.dataDir = std::filesystem::path(std::getenv("HOME")) / ("front-" + std::to_string(++counter));
    options.title = LoadTitleConfig(DefaultTitleFile());
    options.limits.maxConnections = 64;
    options.limits.idleTimeout = std::chrono::milliseconds(5000);
    options.limits.headTimeout = std::chrono::milliseconds(300);
    options.limits.bodyTimeout = std::chrono::milliseconds(300);
    // Runs after the defaults, so a derived fixture can replace any of them, and before the server
    // is built from the options. SetUp can reach the override, which a call from the base
    // constructor could not.
    Configure(options);
    server_ = std::make_unique<TitleServer>(options);
    port_ = server_->Bind();
    server_->Start();
    const Answer login = ToAnswer(
        NewClient(server_->BaseUrl())
            .Post("/Client/LoginWithAndroidDeviceID",
                  json{{"TitleId", server_->TitleId()}, {"AndroidDeviceId", "front-device"}, {"CreateAccount", true}}
                      .dump(),
                  "application/json"));
    // at() throws if the login gave no ticket, which fails the test here rather than in a later
    // call.
    ticket_ = login.Data().at("SessionTicket");
  }
  virtual void Configure(ServerOptions&) {}
  // The DM balance, read over a connection of its own so that it works even when the connection
  // under test has been refused or closed.
  int Stars() {
    httplib::Client client = NewClient(server_->BaseUrl());
    return ToAnswer(client.Post("/Client/GetUserInventory", {{"X-Authorization", ticket_}}, "{}", "application/json"))
        .Data()["VirtualCurrency"]["DM"];
  }
  // A normal call on a fresh connection, with a client that gives up after two seconds.
  bool Answers() {
    httplib::Client client = NewClient(server_->BaseUrl());
    client.set_read_timeout(std::chrono::seconds(2));
    const auto result = client.Post("/Client/GetTitleData", {{"X-Authorization", ticket_}}, "{}", "application/json");
    // The result is empty when no response came, so it is tested before the status is read.
    return result && result->status == 200;
  }

  std::unique_ptr<TitleServer> server_;
  int port_ = 0;
  std::string ticket_;
};

TEST_F(FrontTest, SlowHeadsHoldNoWorkerAndMissTheirDeadline) {
  // More half-sent heads than the server has workers.
  std::vector<std::unique_ptr<RawConnection>> slow;
  // 48 stays below the cap of 64 with room for the normal call, so no connection has to be evicted
  // and only the deadline can end these.
  for (int i = 0; i < 48; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port_));
    // The blank line that would end the head is left out, so the server keeps waiting for more.
    ASSERT_TRUE(slow.back()->Send("POST /Client/GetTitleData HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  }
  EXPECT_TRUE(Answers());
  // Their head deadline passes: each hears 408 and is closed.
  const std::string answer = slow.front()->Read();
  // Read is given no condition and returns when the server closes, well within its ten seconds
  // since the head deadline is 300 ms.
  EXPECT_EQ(Statuses(answer), std::vector<int>{408}) << answer;
  EXPECT_TRUE(slow.front()->Closed());
  EXPECT_NE(answer.find("\"code\":408"), std::string::npos) << answer;
}

// With a ticket of 43 characters the request is 214 bytes, 179 of head and 35 of body, so sending
// 200 stops 14 short of the end. A longer ticket leaves more unsent.
TEST_F(FrontTest, ABodyThatDoesNotArriveInTimeIs408) {
  RawConnection body(port_);
  ASSERT_TRUE(
      body.Send(Post("AddUserVirtualCurrency", "{\"VirtualCurrency\":\"DM\",\"Amount\":5}", ticket_).substr(0, 200)));
  EXPECT_EQ(Statuses(body.Read()), std::vector<int>{408});
  // The amount never arrived whole, so nothing may have been added.
  EXPECT_EQ(Stars(), 0);
}

TEST_F(FrontTest, LyingLengthsAreRefusedAtOnce) {
  const struct {
    const char* what;
    std::string head;
    int status;
  } cases[] = {
      {"two lengths", "Content-Length: 36\r\nContent-Length: 5\r\n", 400},
      {"negative", "Content-Length: -1\r\n", 400},
      {"a gigabyte", "Content-Length: 1073741824\r\n", 413},
      {"none", "", 411},
      {"compressed, then chunked", "Transfer-Encoding: gzip, chunked\r\n", 501},
  };
  for (const auto& c : cases) {
    RawConnection connection(port_);
    ASSERT_TRUE(connection.Send("POST /Client/AddUserVirtualCurrency HTTP/1.1\r\nHost: h\r\nX-Authorization: " +
                                ticket_ + "\r\nContent-Type: application/json\r\n" + c.head + "\r\n"));
    // Well before any deadline: the answer needs no body.
    const std::string answer = connection.Read(
        [](const std::string& got) { return got.find("}") != std::string::npos; }, std::chrono::milliseconds(250));
    // The read above waits at most 250 ms, less than the 300 ms deadlines, so an answer brought on
    // by a timeout would come too late to pass.
    EXPECT_EQ(Statuses(answer), std::vector<int>{c.status}) << c.what << ": " << answer;
    // When the length of a body is in doubt, the start of the next request is too, so the
    // connection cannot be reused.
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
  }
  EXPECT_EQ(Stars(), 0);
}

TEST_F(FrontTest, PipelinedWritesAreAllAppliedAndAnsweredInOrder) {
  RawConnection connection(port_);
  std::string three;
  // From a balance of 0 these give running totals of 1, 3 and 7, so each answer shows its place in
  // the order and a lost write would change the final sum.
  for (int amount : {1, 2, 4}) {
    three += Post("AddUserVirtualCurrency", json{{"VirtualCurrency", "DM"}, {"Amount", amount}}.dump(), ticket_);
  }
  ASSERT_TRUE(connection.Send(three));
  // The closing quote is part of the search text, so "BalanceChange" is not counted as a balance.
  const std::string answers = connection.Read([](const std::string& got) { return Count(got, "\"Balance\"") == 3; });
  EXPECT_EQ(Statuses(answers), (std::vector<int>{200, 200, 200})) << answers;
  const auto first = answers.find("\"Balance\":1");
  const auto second = answers.find("\"Balance\":3");
  const auto third = answers.find("\"Balance\":7");
  // A missing first or second balance needs no check of its own: npos is the largest value, so the
  // comparisons below would fail.
  ASSERT_NE(third, std::string::npos) << answers;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_EQ(Stars(), 7);
}

TEST_F(FrontTest, StreamedHeadersAreRefusedWithoutGrowingTheServer) {
  RawConnection connection(port_);
  ASSERT_TRUE(connection.Send("POST /Client/GetTitleData HTTP/1.1\r\nHost: h\r\n"));
  const std::string line = "X-Drip: " + std::string(1000, 'd') + "\r\n";
  // Far past the head limit; the server answers and closes long before all of it is sent.
  for (int i = 0; i < 4096 && connection.Send(line); ++i) {
  }
  const std::string answer = connection.Read([](const std::string& got) { return got.find("}") != std::string::npos; });
  EXPECT_EQ(Statuses(answer), std::vector<int>{431}) << answer.substr(0, 200);
  // A new client is still served after the flood.
  EXPECT_TRUE(Answers());
}

// One network thread, so which connection goes first is exactly known, and deadlines far longer
// than the test: only eviction can make room.
class DoorTest : public FrontTest {
 protected:
  static constexpr int kCap = 16;
  void Configure(ServerOptions& options) override {
    options.workerThreads = 1;
    options.limits.maxConnections = kCap;
    options.limits.idleTimeout = std::chrono::seconds(60);
    options.limits.headTimeout = std::chrono::seconds(60);
    options.limits.bodyTimeout = std::chrono::seconds(60);
  }
  // A connection that has sent part of a head, or a whole head and part of its body.
  std::unique_ptr<RawConnection> Slow(bool in_body) {
    auto connection = std::make_unique<RawConnection>(port_);
    const std::string head = "POST /Client/GetTitleData HTTP/1.1\r\nHost: h\r\nX-Authorization: " + ticket_ + "\r\n";
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void. The body variant declares 1000 bytes and sends one, so the server goes on
    // waiting for 999.
    EXPECT_TRUE(
        connection->Send(in_body ? head + "Content-Type: application/json\r\nContent-Length: 1000\r\n\r\n{" : head));
    return connection;
  }
  // Whether the connection's answers so far, read whole, are `answers` 200s.
  static bool Answered(RawConnection& connection, size_t answers) {
    // `answers` must be at least 1: the count is tested first, so back() is not reached on an
    // empty string. The closing brace shows that the last JSON body has arrived.
    const std::string got = connection.Read(
        [answers](const std::string& read) { return Count(read, "HTTP/1.1 ") >= answers && read.back() == '}'; });
    // The full list is compared, so an error status or a surplus answer also gives false.
    return Statuses(got) == std::vector<int>(answers, 200);
  }
};

TEST_F(DoorTest, SlowHeadsAndBodiesGoBeforeANewOrKeptAliveClient) {
  // Kept alive between two calls, and idle for longer than any slow exchange below has lasted.
  RawConnection kept(port_);
  ASSERT_TRUE(kept.Send(Post("GetTitleData", "{}", ticket_)));
  ASSERT_TRUE(Answered(kept, 1));
  std::vector<std::unique_ptr<RawConnection>> slow;
  // Even ones stop inside the head and odd ones inside the body, so both kinds are among the
  // oldest.
  for (int i = 0; i < kCap; ++i) slow.push_back(Slow(i % 2 == 1));
  // Connected, nothing sent yet: newer than these slow exchanges.
  RawConnection fresh(port_);
  // Half as many slow ones again, each needing a slot: the oldest slow ones make room.
  for (int i = 0; i < kCap / 2; ++i) slow.push_back(Slow(i % 2 == 1));
  for (int i = 0; i < kCap / 2; ++i) {
    slow[static_cast<size_t>(i)]->Read(nullptr, std::chrono::seconds(5));
    EXPECT_TRUE(slow[static_cast<size_t>(i)]->Closed()) << "slow connection " << i;
  }
  // The same connection is used again, which shows that it was kept although it is older than
  // every slow one.
  ASSERT_TRUE(kept.Send(Post("GetTitleData", "{}", ticket_)));
  EXPECT_TRUE(Answered(kept, 2));
  ASSERT_TRUE(fresh.Send(Post("GetTitleData", "{}", ticket_)));
  EXPECT_TRUE(Answered(fresh, 1));
  for (size_t i = kCap / 2; i < slow.size(); ++i) {
    slow[i]->Read(nullptr, std::chrono::milliseconds(1));
    EXPECT_FALSE(slow[i]->Closed()) << "slow connection " << i;
  }
}

TEST_F(DoorTest, PastTheCapTheConnectionIdleLongestGoes) {
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < kCap; ++i) idle.push_back(std::make_unique<RawConnection>(port_));
  // Each was accepted once it has been answered.
  for (auto& connection : idle) {
    // Answering them one after another fixes the order in which they fall idle, so the front one
    // has been idle longest.
    ASSERT_TRUE(connection->Send(Post("GetTitleData", "{}", ticket_)));
    ASSERT_TRUE(Answered(*connection, 1));
  }
  // This opens one connection more than the cap of 16. With deadlines of 60 seconds none of the
  // others has expired, so one has to be closed to make room.
  EXPECT_TRUE(Answers());
  idle.front()->Read(nullptr, std::chrono::seconds(5));
  // The Read before this is needed for the close to be noticed; it returns as soon as the server
  // hangs up and waits five seconds at most.
  EXPECT_TRUE(idle.front()->Closed());
  // The most recent ones are still open and still served.
  ASSERT_TRUE(idle.back()->Send(Post("GetTitleData", "{}", ticket_)));
  // Two answers in total, as the first is still in the connection's received text.
  EXPECT_TRUE(Answered(*idle.back(), 2));
}

}  // namespace
}  // namespace exitrow::server::testing
