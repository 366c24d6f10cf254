/*
 * Tests how the local and public addresses are found. It first covers the plain rules for
 * loopback, for picking an interface and for pulling an address out of a web page. It then runs
 * LinuxAddressLookup against this machine and against a small loopback HTTP server whose reply
 * each test chooses. The server serves one connection on its own thread. The URL fetched comes
 * from the GORVANE_PUBLIC_IP_URL environment variable, which each fetch sets and TearDown removes.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/AddressLookup.h"
#include "platform/linux/LinuxAddressLookup.h"

namespace gv::test {
namespace {

using namespace std::chrono_literals;

TEST(AddressLookupRules, LoopbackIsTheWhole127Network) {
  EXPECT_TRUE(IsLoopbackAddress("127.0.0.1"));
  EXPECT_TRUE(IsLoopbackAddress("127.0.1.1"));
  EXPECT_FALSE(IsLoopbackAddress("10.0.0.127"));
  EXPECT_FALSE(IsLoopbackAddress("192.168.1.20"));
  EXPECT_FALSE(IsLoopbackAddress(""));
}

TEST(AddressLookupRules, TheLocalAddressIsTheFirstInterfaceThatIsUpAndNotLoopback) {
  // Each interface is given as address, up and loopback; the first up, non-loopback address wins,
  // and the third case shows that a 127.x address is skipped even when its flag says it is not
  // loopback.
  const struct {
    std::vector<InterfaceAddress> interfaces;
    const char* chosen;
  } cases[] = {
      {{{"127.0.0.1", true, true}, {"192.168.1.20", true, false}, {"10.0.0.5", true, false}}, "192.168.1.20"},
      {{{"192.168.1.20", false, false}, {"10.0.0.5", true, false}}, "10.0.0.5"},
      {{{"127.0.1.1", true, false}, {"172.17.0.2", true, false}}, "172.17.0.2"},
      {{{"127.0.0.1", true, true}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstNonLoopbackIPv4(c.interfaces), c.chosen);
}

TEST(AddressLookupRules, APageGivesItsAddressBareOrAfterTheMarker) {
  // Only a bare address, trimmed of whitespace, or an address between the quotes after the marker
  // is accepted; an unclosed quote, a missing quote, non-address content, trailing text, an
  // out-of-range octet or an embedded NUL all give the empty string.
  const std::pair<std::string, std::string> cases[] = {
      {"203.0.113.5", "203.0.113.5"},
      {"  203.0.113.5\r\n", "203.0.113.5"},
      {"2001:db8::7\n", "2001:db8::7"},
      {"<html><script>var ip = '198.51.100.23';</script></html>", "198.51.100.23"},
      {"var ip = ' 198.51.100.23 ';", "198.51.100.23"},
      {"var ip = '198.51.100.23", ""},
      {"var ip = 198.51.100.23", ""},
      {"var ip = '<b>owned</b>';", ""},
      {"<html>Your address is 203.0.113.5</html>", ""},
      {"203.0.113.5 and more", ""},
      {"999.1.1.1", ""},
      {"", ""},
      {std::string("203.0.113.5\0", 12), ""},
  };
  for (const auto& [page, address] : cases) EXPECT_EQ(PublicAddressFromPage(page), address) << page;
}

TEST(AddressLookupRules, TheLocalAddressOfThisMachineIsADottedAddressOrNothing) {
  const std::string address = LinuxAddressLookup().LocalIP();
  in_addr parsed{};
  // The result depends on this machine, so only its form is checked: empty, or an IPv4 address
  // that inet_pton accepts.
  EXPECT_TRUE(address.empty() || inet_pton(AF_INET, address.c_str(), &parsed) == 1) << address;
}

// A web server on a free loopback port that answers one request with a canned reply, or holds the
// connection without a word. Everything it does is bounded in time.
class TinyHttpServer {
 public:
  // Binding port 0 lets the kernel choose a free port, read back with getsockname; on any failure
  // the test is marked failed and no thread starts, so the destructor joins only a thread that
  // exists.
  explicit TinyHttpServer(std::string reply, bool answer = true) : reply_(std::move(reply)), answer_(answer) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen on loopback";
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TinyHttpServer() {
    // stop_ is set before the join, so Serve leaves its poll or its silent wait within one 50 ms
    // or 20 ms slice instead of running to its 30 s deadline.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      pollfd watch{fd, POLLIN, 0};
      if (poll(&watch, 1, 50) > 0) return true;
    }
    return false;
  }

  void Serve() {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    if (!WaitReadable(listener_, deadline)) return;
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    std::string request;
    char chunk[1024];
    // Reads until the blank line that ends the request headers; a request body is not read.
    while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(connection, deadline)) {
      const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      request.append(chunk, static_cast<size_t>(got));
    }
    // A silent server holds the connection open with no reply until it is stopped or its deadline
    // passes, which lets the fetch timeout be tested.
    if (answer_) {
      // MSG_NOSIGNAL keeps a client that already hung up from raising SIGPIPE in the test process.
      send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    } else {
      while (!stop_ && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    }
    close(connection);
  }

  std::string reply_;
  bool answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::string HttpReply(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

class PublicAddressFetch : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("GORVANE_PUBLIC_IP_URL"); }
  std::string FetchFrom(const std::string& url, std::chrono::milliseconds timeout = kPublicIpTimeout) {
    setenv("GORVANE_PUBLIC_IP_URL", url.c_str(), 1);
    return LinuxAddressLookup(timeout).PublicIP();
  }
};

TEST_F(PublicAddressFetch, ReadsTheServiceNamedByTheEnvironment) {
  // One fresh server per case; a non-200 status, a body longer than kMaxPublicIpPageBytes and a
  // reply that is not HTTP all give the empty string.
  const std::pair<std::string, std::string> cases[] = {
      {HttpReply("200 OK", "203.0.113.5\n"), "203.0.113.5"},
      {HttpReply("200 OK", "<script>var ip = '198.51.100.23';</script>"), "198.51.100.23"},
      {HttpReply("200 OK", "\x1b[2J<html>garbage</html>"), ""},
      {HttpReply("404 Not Found", "203.0.113.5"), ""},
      {HttpReply("200 OK", std::string(kMaxPublicIpPageBytes + 10, '1')), ""},
      {"this is not HTTP at all\r\n\r\n", ""},
  };
  for (const auto& [reply, address] : cases) {
    TinyHttpServer server(reply);
    EXPECT_EQ(FetchFrom(server.Url()), address) << reply.substr(0, 60);
  }
}

TEST_F(PublicAddressFetch, AServiceThatNeverAnswersGivesNothingAfterTheTimeout) {
  TinyHttpServer silent("", /*answer=*/false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FetchFrom(silent.Url(), 500ms), "");
  // 20 s is well under the server's 30 s deadline, so passing shows that the 500 ms timeout ended
  // the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

TEST_F(PublicAddressFetch, NoServiceOrAnotherSchemeGivesNothing) {
  int port = 0;
  {
    TinyHttpServer closedAgain(HttpReply("200 OK", "203.0.113.5"));
    port = std::stoi(closedAgain.Url().substr(std::string("http://127.0.0.1:").size()));
    // Fetching once lets the server finish its only connection, so after the block nothing listens
    // on that port.
    FetchFrom(closedAgain.Url());  // lets the server finish
  }
  EXPECT_EQ(FetchFrom("http://127.0.0.1:" + std::to_string(port) + "/"), "");
  EXPECT_EQ(FetchFrom("file:///etc/hostname"), "");
}

}  // namespace
}  // namespace gv::test
