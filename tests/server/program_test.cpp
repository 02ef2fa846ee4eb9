// The exitrow-server program as a child process: its first line, clean stops, and durability
// across a SIGKILL.
#include "server_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>

// POSIX leaves this declaration to the program. Passing it on gives the child the same environment
// as the test.
extern char** environ;

namespace exitrow::server::testing {
namespace {

// The running program, its standard output, and its first line once read.
class ServerProcess {
 public:
  // `launcher` runs the program, as in "prlimit --nofile=256 --"; found on the PATH.
  explicit ServerProcess(std::vector<std::string> args, std::vector<std::string> launcher = {}) {
    // The program goes in front of its arguments and then the launcher in front of both, giving
    // for example: prlimit, --nofile=256, --, the program, --data and so on. Swapping the two
    // steps would break the command.
    args.insert(args.begin(), EXITROW_SERVER_PROGRAM);
    args.insert(args.begin(), launcher.begin(), launcher.end());
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the write end of the pipe. Standard error is left
    // alone and goes where the test's own goes.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    // These pointers lead into the strings of args, which must not change until the spawn is done;
    // the list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its copy of the write end, or read would not report the end of
    // output after the program has exited.
    close(pipe_fds[1]);
    out_ = pipe_fds[0];
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  }
  // A test that leaves early through a failed ASSERT still gets its child killed and reaped here.
  // After Wait pid_ is -1, and there is nothing left to kill.
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    close(out_);
  }

  // Everything the program wrote until it closed its output or `deadline` passed.
  std::string ReadLine(std::chrono::seconds deadline = std::chrono::seconds(30)) {
    // The result is the first line without its newline, and text that arrived behind it in the
    // same read is dropped. If the output ends or the deadline passes first, it is whatever came
    // so far, possibly nothing.
    std::string line;
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd fd{out_, POLLIN, 0};
      // Waits at most a second at a time, so that the deadline is looked at again even when the
      // program stays silent.
      if (poll(&fd, 1, 1000) <= 0) continue;
      char buffer[256];
      const ssize_t got = read(out_, buffer, sizeof buffer);
      // Zero means that the program closed its output, so no further line can come.
      if (got <= 0) break;
      line.append(buffer, static_cast<size_t>(got));
    }
    return line.substr(0, line.find('\n'));
  }

  // Call this before Wait: afterwards pid_ is -1, which kill takes as every process it may signal.
  void Signal(int signal) { kill(pid_, signal); }
  // The exit status, or -signal when a signal ended it.
  int Wait() {
    // Blocks until the child ends, with no time limit. Clearing pid_ keeps the destructor from
    // signalling a process id the system may have reused.
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

// Returns only the URL with its port. The whole line has to match, so extra text or another
// wording gives an empty string, which the tests take as a failed start.
std::string BaseUrlOf(const std::string& first_line) {
  std::smatch match;
  const std::regex pattern(R"(^listening on (http://127\.0\.0\.1:[0-9]+) title ([A-Z0-9]+)$)");
  if (!std::regex_match(first_line, match, pattern)) return {};
  return match[1];
}

// The caller passes the client, and with it the choice of timeouts and of keeping the connection.
// An empty ticket leaves the header out altogether.
Answer Post(httplib::Client& client, const std::string& call, const json& body, const std::string& ticket = "") {
  httplib::Headers headers;
  if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
  return ToAnswer(client.Post(("/Client/" + call).c_str(), headers, body.dump(), "application/json"));
}

class ProgramTest : public ::testing::Test {
 protected:
  // Named after the running test, so tests do not share data, while several servers started within
  // one test do. HOME must be set.
  std::filesystem::path data_ =
      std::filesystem::path(std::getenv("HOME")) /
      ("program-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(ProgramTest, PrintsWhereItListensAndStopsCleanlyOnSigterm) {
  // The second round starts on the folder the first one left, so it also covers opening existing
  // data.
  for (int signal : {SIGTERM, SIGINT}) {
    // Port 0 lets the system pick a free port, so the printed line is the only place to learn it.
    ServerProcess server({"--data", data_.string(), "--port", "0"});
    const std::string line = server.ReadLine();
    const std::string base = BaseUrlOf(line);
    ASSERT_FALSE(base.empty()) << line;
    EXPECT_NE(line.find("title " + LoadTitleConfig(DefaultTitleFile()).titleId), std::string::npos);
    httplib::Client client = NewClient(base);
    // A refusal is enough here: it shows the program answers calls at the printed address.
    EXPECT_EQ(Post(client, "GetTitleData", json::object()).Error(), "NotAuthenticated");
    server.Signal(signal);
    // Zero means the program handled the signal and returned by itself; dying from it would give
    // the negative signal number.
    EXPECT_EQ(server.Wait(), 0);
  }
}

TEST_F(ProgramTest, HelpAndBadArgumentsAreReported) {
  {
    ServerProcess help({"--help"});
    EXPECT_NE(help.ReadLine().find("title server"), std::string::npos);
    EXPECT_EQ(help.Wait(), 0);
  }
  for (const auto& args : std::vector<std::vector<std::string>>{
           {},                                                          // --data is required
           {"--data", data_.string(), "--port", "70000"},               // out of range
           {"--data", data_.string(), "--title", "/nonexistent.json"},  // no such title file
       }) {
    // A port can be 65535 at most, so 70000 has to be refused. Only the exit status counts in
    // these cases, not what the program prints.
    ServerProcess bad(args);
    EXPECT_NE(bad.Wait(), 0);
  }
}

TEST_F(ProgramTest, IdleConnectionsPastTheDescriptorLimitLeaveRoomForCallsAndTheDatabase) {
  constexpr int kLimit = 256;
  // prlimit lowers the limit and then becomes the program through exec, so the limit does not
  // touch the test, and Signal and Wait still reach the server itself.
  ServerProcess server({"--data", data_.string(), "--port", "0"},
                       {"prlimit", "--nofile=" + std::to_string(kLimit), "--"});
  const std::string base = BaseUrlOf(server.ReadLine());
  ASSERT_FALSE(base.empty());
  // Searches from the end because the scheme has a colon too.
  const int port = std::stoi(base.substr(base.rfind(':') + 1));
  std::vector<int> idle;
  // 512 connections against a limit of 256, so the program cannot hold them all open. The test
  // process needs room for them itself.
  for (int i = 0; i < 2 * kLimit; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Succeeds once the system has queued the connection, whether or not the program has accepted
    // it.
    ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    idle.push_back(fd);
  }
  // Each call on a connection of its own, a login and a write among them: each needs descriptors
  // for its connection and the database's.
  httplib::Client client = NewClient(base);
  client.set_keep_alive(false);
  // Shorter than the 30 seconds from NewClient, so a server with no descriptors left fails the
  // test soon.
  client.set_read_timeout(std::chrono::seconds(5));
  const Answer login = Post(client, "LoginWithAndroidDeviceID",
                            {{"TitleId", LoadTitleConfig(DefaultTitleFile()).titleId},
                             {"AndroidDeviceId", "device-crowded"},
                             {"CreateAccount", true}});
  ASSERT_EQ(login.httpStatus, 200) << login.body.dump();
  const std::string ticket = login.Data()["SessionTicket"];
  EXPECT_EQ(Post(client, "AddUserVirtualCurrency", {{"VirtualCurrency", "DM"}, {"Amount", 3}}, ticket).httpStatus, 200);
  // Exactly 3 relies on the shipped title giving new accounts no DM.
  EXPECT_EQ(Post(client, "GetUserInventory", json::object(), ticket).Data()["VirtualCurrency"]["DM"], 3);
  // The idle connections stay open until here so that they crowd all the calls above.
  for (const int fd : idle) close(fd);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
}

// Four writers change one account until the program is killed, then a second run on the same
// folder must show every change that was answered. Unanswered changes may or may not be there.
TEST_F(ProgramTest, NoAnsweredChangeIsLostWhenKilledMidWrite) {
  constexpr int kThreads = 4;
  // Up to 12000 requests against a kill after 400 answers, so the writers should still be busy
  // when it comes.
  constexpr int kMaxPerThread = 3000;
  constexpr int kKillAfter = 400;
  // Declared outside the block because they are compared with the second server's data after the
  // first one is gone.
  std::string ticket;
  std::vector<int> answered_balances;
  std::vector<int> last_answered(kThreads, -1);
  {
    ServerProcess server({"--data", data_.string(), "--port", "0"});
    const std::string base = BaseUrlOf(server.ReadLine());
    ASSERT_FALSE(base.empty());
    httplib::Client client = NewClient(base);
    const Answer login = Post(client, "LoginWithAndroidDeviceID",
                              {{"TitleId", LoadTitleConfig(DefaultTitleFile()).titleId},
                               {"AndroidDeviceId", "device-durable"},
                               {"CreateAccount", true}});
    ASSERT_EQ(login.httpStatus, 200);
    ticket = login.Data()["SessionTicket"];

    // Guards answered, answered_balances and last_answered while the writers run.
    std::mutex mutex;
    std::condition_variable enough;
    int answered = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // t is captured by value since the loop changes it while the threads run; everything else is
      // shared by reference.
      threads.emplace_back([&, t] {
        httplib::Client writer = NewClient(base);
        writer.set_keep_alive(true);
        writer.set_read_timeout(std::chrono::seconds(10));
        for (int i = 0; i < kMaxPerThread; ++i) {
          // Alternate a currency change with a user data write, each recorded once answered.
          httplib::Headers headers = {{"X-Authorization", ticket}};
          // Even rounds add currency and odd ones write user data. Each thread has its own key, t0
          // to t3, with i as the value, so its stored value can only grow.
          const bool currency = i % 2 == 0;
          const auto result =
              currency ? writer.Post("/Client/AddUserVirtualCurrency", headers,
                                     json{{"VirtualCurrency", "DM"}, {"Amount", 1}}.dump(), "application/json")
                       : writer.Post("/Client/UpdateUserData", headers,
                                     json{{"Data", {{"t" + std::to_string(t), std::to_string(i)}}}}.dump(),
                                     "application/json");
          if (!result || result->status != 200) return;  // the server is gone
          std::lock_guard lock(mutex);
          if (currency) {
            answered_balances.push_back(json::parse(result->body)["data"]["Balance"]);
          } else {
            last_answered[t] = i;
          }
          if (++answered >= kKillAfter) enough.notify_all();
        }
      });
    }
    {
      // The lock must be released before the join below, because a writer may still need it to
      // record its last answer.
      std::unique_lock lock(mutex);
      enough.wait_for(lock, std::chrono::seconds(60), [&] { return answered >= kKillAfter; });
    }
    server.Signal(SIGKILL);
    // Once the program is dead the writers' requests fail and their loops return, which is what
    // lets the joins finish.
    EXPECT_EQ(server.Wait(), -SIGKILL);
    for (auto& thread : threads) thread.join();
  }
  // Each writer starts with a currency change, so at least half of 400 answers are balances. The
  // bound, 200 - 4 = 196, leaves a little slack, and it also catches a wait that timed out early.
  ASSERT_GE(answered_balances.size(), size_t{kKillAfter / 2 - kThreads});

  ServerProcess again({"--data", data_.string(), "--port", "0"});
  const std::string base = BaseUrlOf(again.ReadLine());
  ASSERT_FALSE(base.empty());
  httplib::Client client = NewClient(base);
  // Sessions are stored too, so the old ticket still works after the restart.
  const Answer inventory = Post(client, "GetUserInventory", json::object(), ticket);
  ASSERT_EQ(inventory.httpStatus, 200) << inventory.body.dump();
  const int balance = inventory.Data()["VirtualCurrency"]["DM"];
  // Every answered +1 left a distinct balance behind, and each of them must still be counted.
  std::sort(answered_balances.begin(), answered_balances.end());
  // Two equal balances would mean that two additions started from the same amount and one of them
  // was lost.
  EXPECT_EQ(std::adjacent_find(answered_balances.begin(), answered_balances.end()), answered_balances.end());
  EXPECT_GE(balance, answered_balances.back());
  EXPECT_GE(balance, static_cast<int>(answered_balances.size()));
  // Each writer has at most one request under way. With 250 answered additions the balance must
  // lie between 250 and 254.
  EXPECT_LE(balance, static_cast<int>(answered_balances.size()) + kThreads);  // at most the ones in flight
  const json data = Post(client, "GetUserData", json::object(), ticket).Data()["Data"];
  for (int t = 0; t < kThreads; ++t) {
    // This writer got no answer to a user data write, so nothing is promised about its key.
    if (last_answered[t] < 0) continue;
    ASSERT_TRUE(data.contains("t" + std::to_string(t)));
    // May be higher than the last answered value, when the write under way at the kill was stored
    // as well.
    EXPECT_GE(std::stoi(data["t" + std::to_string(t)]["Value"].get<std::string>()), last_answered[t]);
  }
  again.Signal(SIGTERM);
  EXPECT_EQ(again.Wait(), 0);
}

}  // namespace
}  // namespace exitrow::server::testing
