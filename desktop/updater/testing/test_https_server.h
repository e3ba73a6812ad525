#pragma once
// A small HTTPS/1.1 server on 127.0.0.1 for tests and benchmarks: each path answers a scripted
// response; requests are recorded. One thread per connection, which ends with its one answer.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_request.h"

namespace desktop::updater::testing {

struct TestResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  /// Sends the body in TLS records of this many bytes (0: one record); each part is its own write.
  std::size_t part_size = 0;
  /// Waits this long before each part after the first (a host that trickles its answer).
  std::chrono::milliseconds part_gap{0};
  /// Announce the body's length; without it the body ends when the connection closes.
  bool send_content_length = true;
  /// The length to announce instead of the body's own (a host that closes before it sent it all).
  std::optional<std::size_t> announced_length;
  /// Leaves "Connection: close" out of the head, as a host that keeps its connections open does (this
  /// one still closes it once the answer is sent, or cut).
  bool keep_alive = false;
  /// Sends the body chunked, a chunk per part, then the last (empty) chunk.
  bool chunked = false;
  /// With `chunked`: the body's last part announces one byte more than it carries, and nothing
  /// follows it (a host that closes within a chunk).
  bool cut_within_chunk = false;
  /// Sends the status line and headers a byte at a time, waiting this long before each byte after
  /// the first (a host that trickles its head).
  std::chrono::milliseconds head_gap{0};
};

using TestRoute = std::function<TestResponse(const TestRequest&)>;

class TestHttpsServer {
 public:
  /// `certificate`: the base name of a key and certificate pair in the test data's tls folder.
  explicit TestHttpsServer(const std::string& certificate = "localhost");
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  unsigned short port() const;
  /// "https://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path) const;
  void route(const std::string& path, TestResponse response);
  void route(const std::string& path, TestRoute route);
  std::vector<TestRequest> requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace desktop::updater::testing
