#pragma once
// A host on 127.0.0.1 that takes every connection and never says a word: it reads and drops what
// the client sends and closes its end only once the client has closed its own. It counts the
// connections open at once.
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace desktop::updater::testing {

class SilentHost {
 public:
  SilentHost();
  ~SilentHost();
  SilentHost(const SilentHost&) = delete;
  SilentHost& operator=(const SilentHost&) = delete;

  /// "https://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path) const;
  /// Connections open now, and the most that were open at once.
  std::size_t open_connections() const;
  std::size_t peak_connections() const;

 private:
  void serve();

  unsigned short port_ = 0;  // set by the listening socket's creation, which comes next
  int socket_ = -1;
  int stop_ = -1;  // an event descriptor that ends the serving thread
  mutable std::mutex mutex_;
  std::size_t open_ = 0;
  std::size_t peak_ = 0;
  std::thread thread_;
};

}  // namespace desktop::updater::testing
